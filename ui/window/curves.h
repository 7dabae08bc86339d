// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every curve the window draws, each in one row: the series that holds it, its colour, and the
// words that name it; on the two-wave page also the box that shows it and its lines of the legend.
// The pages make their series, boxes, labels and legend from these rows, and what a screen reader
// hears of them, so that each is written here once.
#include "widgets/page_controls.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>

namespace kymalo {

struct Curve {
    const char* series;  // its name in the code
    QColor colour;
    QString colourWord;  // as the legend says it: "-En rouge:"
    QString name;        // as a description says it: "l'onde rouge"
};

struct PairCurve {
    Curve curve;
    const char* box;  // the check box that shows it, with its caption in its own colour
    QString boxCaption;
    QColor boxColour;
    QString boxDescription;
    QStringList legend;  // its lines of the legend, after "-En <colour>: "
};

// The single-wave page: the wave, and the point that shows its source.
inline const Curve TravellingWave{"Series3", Red, QStringLiteral("rouge"),
                                  QStringLiteral("l'onde")};
inline const Curve SourcePoint{"Series4", Red, QStringLiteral("rouge"),
                               QStringLiteral("un point rouge")};

// The two-wave page, in the order the curves are drawn: the sum over the green wave, the green
// over the red.
enum PairCurveIndex { RightWave, LeftWave, WaveSum };
inline const std::array<PairCurve, 3> PairCurves{{
    {{"Series1", Red, QStringLiteral("rouge"), QStringLiteral("l'onde rouge")},
     "chw1",
     QStringLiteral("Onde  rouge"),
     Red,
     QStringLiteral("L'onde qui va vers la droite."),
     {QStringLiteral("une onde va "), QStringLiteral("vers la droite")}},
    {{"Series2", Green, QStringLiteral("vert"), QStringLiteral("l'onde verte")},
     "chw2",
     QStringLiteral("Onde verte"),
     Green,
     QStringLiteral("L'onde qui va vers la gauche."),
     {QStringLiteral("une onde va vers "), QStringLiteral("la gauche")}},
    {{"Series5", Blue, QStringLiteral("bleu"), QStringLiteral("la somme")},
     "chw3",
     QStringLiteral("Somme"),
     Navy,
     QStringLiteral("La courbe bleue, somme des deux ondes."),
     {QStringLiteral("la somme "), QStringLiteral("(superposition) des deux "),
      QStringLiteral("ondes")}},
}};
// The legend names the green wave first.
inline constexpr std::array<PairCurveIndex, 3> LegendOrder{LeftWave, RightWave, WaveSum};

}  // namespace kymalo
