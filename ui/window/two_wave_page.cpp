// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Deux ondes". Its controls are built in their stored state, its handlers connected only
// once all of them exist, so that none runs while the page is put together.
#include "window/two_wave_page.h"

#include "wave_sampling.h"
#include "widgets/chart.h"
#include "widgets/error_box.h"
#include "widgets/page_controls.h"
#include "widgets/screen_reader.h"
#include "window/chart_descriptions.h"
#include "window/curves.h"
#include "window/series_sink.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace kymalo {

namespace {

// The vertical axis reaches this far on either side of 0: the sum of the two waves at its largest,
// and a margin.
constexpr int AxisExtent = 50;
constexpr QMargins PairPlotMargins{30, 8, 18, 22};

// The legend, a title and each curve's lines under its colour.
QString legendText()
{
    QStringList lines{QStringLiteral("Légende:")};
    for (const PairCurveIndex index : LegendOrder) {
        const PairCurve& row = PairCurves[index];
        lines << QString()
              << QStringLiteral("-En %1: %2").arg(row.curve.colourWord, row.legend.first());
        lines << row.legend.mid(1);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

TwoWavePage::TwoWavePage(WaveState& state)
    : AnimationPage(state, "TabSheet2", QStringLiteral("Deux ondes"),
                    QStringLiteral("Deux ondes de sens contraires et leur somme.")),
      mSampling([this](const WaveState& tick) { sample(tick); })
{
    // The page's own font is the window's, in black whatever the desktop's text colour.
    setTextColor(this, Qt::black);
    build();
    describeControls();
    connectHandlers();
    followForScreenReaders();
}

// The chart outlives this part of the page: nothing it does on its way out may fill it.
TwoWavePage::~TwoWavePage() { Chart1->setPendingFill(nullptr); }

void TwoWavePage::build()
{
    btn2 = makeStartStopButton(
        "btn2", {208, 376, 65, 40},
        QStringLiteral("Démarrer ou arrêter l'animation des deux ondes et de leur somme"));
    // Each wave's wavelength in the wave's colour.
    Label12 = makeLabel(this, "Label12", 400, 408, QStringLiteral("Lambda = 100 m"));
    setTextColor(Label12, PairCurves[LeftWave].curve.colour);
    Label13 = makeLabel(this, "Label13", 512, 408, QStringLiteral("Lambda = 100 m"));
    setTextColor(Label13, PairCurves[RightWave].curve.colour);

    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(168, 28, 793, 329);
    Chart1->setPanelColor(Qt::white);
    Chart1->setVerticalRange(-AxisExtent, AxisExtent);
    Chart1->setIdleHorizontalRange(0, LastX);
    Chart1->setPlotMargins(PairPlotMargins);
    // Drawn in the order of the rows, so that the sum lies over the green wave and the green over
    // the red.
    for (std::size_t i = 0; i < PairCurves.size(); ++i) {
        const Curve& curve = PairCurves[i].curve;
        mSeries[i] = Chart1->addLineSeries(QLatin1String(curve.series), curve.colour);
    }
    Series1 = mSeries[RightWave];
    Series2 = mSeries[LeftWave];
    Series5 = mSeries[WaveSum];
    Chart1->setPendingFill([this] { mSampling.fill(); });

    scrolllb = makeScrollBar(this, "scrolllb", Qt::Horizontal, {360, 384, 153, 17}, 20, 200, 100);

    Memo1 = makeFixedTextBox(this, "Memo1", {8, 56, 145, 145}, legendText());
    // Eleven lines of 13 pixels fill the box: the usual text margin would cut off the last one.
    Memo1->document()->setDocumentMargin(1);

    const std::array<QRect, 3> boxPlaces{{{24, 216, 97, 17}, {24, 240, 81, 17}, {24, 264, 89, 17}}};
    for (std::size_t i = 0; i < PairCurves.size(); ++i) {
        const PairCurve& row = PairCurves[i];
        mBoxes[i] = makeCheckBox(this, row.box, boxPlaces[i], row.boxCaption, row.boxColour);
    }
    chw1 = mBoxes[RightWave];
    chw2 = mBoxes[LeftWave];
    chw3 = mBoxes[WaveSum];

    Timer1 = makeTimer("Timer1");

    setTabOrder(scrolllb, Memo1);
    setTabOrder(Memo1, chw1);
    setTabOrder(chw1, chw2);
    setTabOrder(chw2, chw3);
}

void TwoWavePage::connectHandlers()
{
    route(btn2, &QToolButton::clicked, this, &TwoWavePage::btn2Click);
    route(scrolllb, &QScrollBar::valueChanged, this, &TwoWavePage::scrolllbChange);
    route(chw1, &QCheckBox::clicked, this, &TwoWavePage::chw1Click);
    route(chw2, &QCheckBox::clicked, this, &TwoWavePage::chw2Click);
    route(chw3, &QCheckBox::clicked, this, &TwoWavePage::chw3Click);
    route(Timer1, &QTimer::timeout, this, &TwoWavePage::Timer1Timer);
}

void TwoWavePage::btn2Click() { startOrStop(); }

void TwoWavePage::scrolllbChange()
{
    mState.LeftWaveLength = scrolllb->value();
    setLabelText(Label12, QStringLiteral("lambda = %1 m").arg(scrolllb->value()));
}

void TwoWavePage::chw1Click() { showCheckedCurves(); }
void TwoWavePage::chw2Click() { showCheckedCurves(); }
void TwoWavePage::chw3Click() { showCheckedCurves(); }

// Whichever box was clicked, all three are applied, in the order of the rows: what is drawn
// depends only on their states.
void TwoWavePage::showCheckedCurves()
{
    for (std::size_t i = 0; i < mSeries.size(); ++i)
        mSeries[i]->setLineVisible(mBoxes[i]->isChecked());
}

void TwoWavePage::Timer1Timer()
{
    mState.AdvanceClock();
    mSampling.tick(mState, Chart1->isVisible());
}

// The sum first, then the red and the green wave: emptied in that order and filled again together.
void TwoWavePage::sample(const WaveState& tick)
{
    SeriesSink right(*Series1);
    SeriesSink left(*Series2);
    SeriesSink sum(*Series5);
    sum.Clear();
    right.Clear();
    left.Clear();
    interf(tick, right, left, sum);
}

void TwoWavePage::describeControls()
{
    describe(scrolllb,
             QStringLiteral("Longueur d'onde de %1").arg(PairCurves[LeftWave].curve.name));
    readAsBar(scrolllb);
    readAsReading(Label12,
                  QStringLiteral("Longueur d'onde de %1").arg(PairCurves[LeftWave].curve.name));
    readAsReading(Label13,
                  QStringLiteral("Longueur d'onde de %1").arg(PairCurves[RightWave].curve.name));

    describe(Chart1, QStringLiteral("Deux ondes et leur somme"));
    readAsChart(Chart1);

    describe(Memo1, QStringLiteral("Légende des couleurs"));
    // The parts the text box is made of: the surface its text is drawn on, and the scroll bars it
    // keeps hidden.
    describe(Memo1->viewport(), QStringLiteral("Texte de la légende"));
    const QString vertical = QStringLiteral("Défilement vertical de la légende, jamais affiché");
    const QString horizontal =
        QStringLiteral("Défilement horizontal de la légende, jamais affiché");
    for (QScrollBar* bar : {Memo1->verticalScrollBar(), Memo1->horizontalScrollBar()}) {
        const QString& name = bar->orientation() == Qt::Vertical ? vertical : horizontal;
        describe(bar, name);
        if (bar->parentWidget() != Memo1)
            describe(bar->parentWidget(), name);
    }
    for (std::size_t i = 0; i < PairCurves.size(); ++i) {
        const PairCurve& row = PairCurves[i];
        describe(mBoxes[i], QStringLiteral("Afficher %1").arg(row.curve.name), row.boxDescription);
    }

    describeState();
}

// After the handlers of the same signals, which were connected first: what is told is what they
// have just shown.
void TwoWavePage::followForScreenReaders()
{
    // Each move is said once, wherever the focus is: the value with its unit, and what the sum
    // now shows of another kind while it is drawn and moving.
    connect(scrolllb, &QScrollBar::valueChanged, this, [this] {
        const int before = mDescribedLeftWaveLength;
        describeState();
        announceMove(*scrolllb,
                     animates() && chw3->isChecked()
                         ? twoWaveChange(before, mDescribedLeftWaveLength)
                         : QString());
    });
    for (QCheckBox* box : mBoxes)
        connect(box, &QCheckBox::clicked, this, &TwoWavePage::describeState);
    connect(btn2, &QToolButton::clicked, this, [this] {
        describeState();
        announceAnimation();
    });
    // A stopped chart shows the curves of its last tick: what they were drawn with is kept, and
    // nothing is told.
    connect(Timer1, &QTimer::timeout, this, [this] { mDrawnLeftWaveLength = scrolllb->value(); });
}

void TwoWavePage::describeState()
{
    setBarReading(scrolllb, QStringLiteral("%1 m").arg(scrolllb->value()),
                  rangeText(*scrolllb, QStringLiteral("m")) + QLatin1Char('.'));
    setDescription(Chart1,
                   twoWaveDescription(mDrawnLeftWaveLength, scrolllb->value(),
                                      {chw1->isChecked(), chw2->isChecked(), chw3->isChecked()},
                                      animates(), AxisExtent));
    mDescribedLeftWaveLength = scrolllb->value();
}

QList<QWidget*> TwoWavePage::charts() const { return {Chart1}; }

}  // namespace kymalo
