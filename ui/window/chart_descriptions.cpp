// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_descriptions.h"

#include "wave_sampling.h"
#include "widgets/screen_reader.h"
#include "window/curves.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace kymalo {

namespace {

// The texts are written with the symbols the window shows, and handed out with their units in
// words, as a voice should say them.
QString axesText(int extent)
{
    return QStringLiteral("Axe vertical : l'élongation, de -%1 à %1 u ; axe horizontal : la "
                          "position x, de 0 à %2 m.")
        .arg(extent)
        .arg(LastX);
}

QString notDrawnYet(const QString& what)
{
    return QStringLiteral("%1 : l'animation n'a pas encore été démarrée.").arg(what);
}

QString amplitudeText(int amplitude)
{
    if (amplitude == 0)
        return QStringLiteral("amplitude 0 u, l'onde est plate, sur l'axe");
    return QStringLiteral("amplitude %1 u").arg(amplitude);
}

// The settings changed since the last tick, which a stopped chart does not show yet.
QString waitingForStart(const QStringList& changes)
{
    // An empty result lets callers append it unconditionally.
    if (changes.isEmpty())
        return QString();
    return QStringLiteral(" En attente du prochain démarrage : %1.")
        .arg(changes.join(QStringLiteral(", ")));
}

// A length in metres that may not be whole: rounded, and said to be.
QString metres(double length)
{
    const long rounded = std::lround(length);
    if (static_cast<double>(rounded) == length)
        return QStringLiteral("%1 m").arg(rounded);
    return QStringLiteral("environ %1 m").arg(rounded);
}

// The same after "de": "de 9900 m", "d'environ 3433 m".
QString ofMetres(double length)
{
    const QString said = metres(length);
    return said.startsWith(QLatin1String("environ")) ? QStringLiteral("d'") + said
                                                     : QStringLiteral("de ") + said;
}

// What the sum of the two waves looks like. Both travel at the same speed, so that
//   y1 + y2 = 2 A sin((k1 + k2) x / 2 + (w2 - w1) t / 2) cos((k1 - k2) x / 2 - (w1 + w2) t / 2):
// with equal wavelengths the first factor stands still and the sum is a standing wave; with near
// ones the second factor is an envelope that varies slowly along x, its zeros one beat length
// lambda1 lambda2 / |lambda1 - lambda2| apart, and the sum is seen as beats. Beats are what a
// pupil sees while a beat holds at least four of the waves' mean wavelength, 2 lambda1 lambda2 /
// (lambda1 + lambda2); further apart the envelope is no slower than the waves under it.
struct Sum {
    enum Kind { Standing, Beats, Irregular } kind;
    double beatLength = 0;
};

constexpr int LeastWavesPerBeat = 4;

Sum sumOf(int leftWaveLength)
{
    const int difference = std::abs(leftWaveLength - RightWaveLength);
    if (difference == 0)
        return {Sum::Standing};
    if (2 * LeastWavesPerBeat * difference > leftWaveLength + RightWaveLength)
        return {Sum::Irregular};
    return {Sum::Beats,
            static_cast<double>(leftWaveLength) * RightWaveLength
                / static_cast<double>(difference)};
}

// With equal wavelengths and speeds, the sum is 2 A sin(2 pi x / lambda) cos(2 pi c t / lambda): it
// stays at zero every half wavelength and swings fully half-way between.
QString standingText()
{
    const int half = RightWaveLength / 2;
    const int quarter = RightWaveLength / 4;
    return QStringLiteral(
               "La somme est une onde stationnaire : elle reste nulle aux nœuds, fixes tous les %1 "
               "m (x = 0, %1, %2 … %3 m), et oscille entre -%4 et %4 u aux ventres, à mi-chemin "
               "(x = %5, %6 … %7 m).")
        .arg(half)
        .arg(2 * half)
        .arg(LastX)
        .arg(2 * PairAmplitude)
        .arg(quarter)
        .arg(quarter + half)
        .arg(LastX - quarter);
}

QString sumText(int leftWaveLength)
{
    const Sum sum = sumOf(leftWaveLength);
    if (sum.kind == Sum::Standing)
        return standingText();
    if (sum.kind == Sum::Irregular) {
        return QStringLiteral("La somme n'est pas une onde stationnaire : les longueurs d'onde "
                              "diffèrent (%1 m et %2 m), elle n'a pas de nœuds fixes.")
            .arg(RightWaveLength)
            .arg(leftWaveLength);
    }
    QString text = QStringLiteral("La somme forme des battements : les longueurs d'onde sont "
                                  "proches (%1 m et %2 m), et elle oscille sous une enveloppe qui "
                                  "varie lentement le long de x ; un battement, d'un nœud de "
                                  "l'enveloppe au suivant, mesure %3 (le produit des deux "
                                  "longueurs d'onde divisé par leur différence)")
                       .arg(RightWaveLength)
                       .arg(leftWaveLength)
                       .arg(metres(sum.beatLength));
    if (sum.beatLength > LastX)
        text += QStringLiteral(", plus que les %1 m du graphique").arg(LastX);
    return text + QStringLiteral(". Elle n'a pas de nœuds fixes.");
}

}  // namespace

QString singleWaveDescription(const std::optional<SingleWaveSettings>& drawn,
                              const SingleWaveSettings& set, bool running, int extent)
{
    if (!running && !drawn)
        return notDrawnYet(QStringLiteral("Aucune onde tracée"));
    const SingleWaveSettings& shown = running ? set : *drawn;
    QString text =
        QStringLiteral("Onde progressive vers la droite, %1 : %2, longueur d'onde %3 m, vitesse "
                       "%4 m/s. ")
            .arg(running ? QStringLiteral("en mouvement") : QStringLiteral("arrêtée"),
                 amplitudeText(shown.amplitude))
            .arg(shown.waveLength)
            .arg(shown.speed)
        + axesText(extent);
    if (!running) {
        QStringList changes;
        if (set.amplitude != shown.amplitude)
            changes << QStringLiteral("amplitude %1 u").arg(set.amplitude);
        if (set.waveLength != shown.waveLength)
            changes << QStringLiteral("longueur d'onde %1 m").arg(set.waveLength);
        if (set.speed != shown.speed)
            changes << QStringLiteral("vitesse %1 m/s").arg(set.speed);
        text += waitingForStart(changes);
    }
    return unitsInWords(text);
}

QString sourcePointDescription(const std::optional<SingleWaveSettings>& drawn,
                               const SingleWaveSettings& set, bool running, double drawnElongation)
{
    if (!running && !drawn)
        return notDrawnYet(QStringLiteral("Aucun point tracé"));
    const int amplitude = running ? set.amplitude : drawn->amplitude;
    QString text = QStringLiteral("La source de l'onde, en x = 0 : %1 ").arg(SourcePoint.name);
    if (amplitude == 0) {
        text += QStringLiteral("immobile en 0 u, l'amplitude étant nulle");
    } else if (running) {
        text +=
            QStringLiteral("qui monte et descend entre -%1 et %1 u, en mouvement").arg(amplitude);
    } else {
        // Where it stands, to the unit, as a pupil reads it off the projection.
        const int at = static_cast<int>(std::lround(drawnElongation));
        text += QStringLiteral("arrêté à l'élongation %1 u ; l'animation le fait monter et "
                               "descendre entre -%2 et %2 u")
                    .arg(at)
                    .arg(amplitude);
    }
    text += QLatin1Char('.');
    if (!running && set.amplitude != amplitude)
        text += waitingForStart({QStringLiteral("amplitude %1 u").arg(set.amplitude)});
    return unitsInWords(text);
}

QString twoWaveDescription(std::optional<int> drawnLeftWaveLength, int leftWaveLength,
                           const ShownCurves& shown, bool running, int extent)
{
    if (!running && !drawnLeftWaveLength)
        return notDrawnYet(QStringLiteral("Aucune courbe tracée"));
    const int left = running ? leftWaveLength : *drawnLeftWaveLength;
    QStringList curves;
    if (shown.right) {
        curves << QStringLiteral("%1, vers la droite, longueur d'onde %2 m")
                      .arg(PairCurves[RightWave].curve.name)
                      .arg(RightWaveLength);
    }
    if (shown.left) {
        curves << QStringLiteral("%1, vers la gauche, longueur d'onde %2 m")
                      .arg(PairCurves[LeftWave].curve.name)
                      .arg(left);
    }
    if (shown.sum) {
        curves << QStringLiteral("%1 des deux, en %2")
                      .arg(PairCurves[WaveSum].curve.name, PairCurves[WaveSum].curve.colourWord);
    }

    QString text;
    if (curves.isEmpty()) {
        text = QStringLiteral("Aucune courbe affichée : les trois cases sont décochées. ");
    } else {
        const bool one = curves.size() == 1;
        const QString motion = running ? QStringLiteral("en mouvement")
            : one                      ? QStringLiteral("arrêtée")
                                       : QStringLiteral("arrêtées");
        text =
            QStringLiteral("%1, %2 : %3. ")
                .arg(one ? QStringLiteral("Courbe affichée") : QStringLiteral("Courbes affichées"),
                     motion, curves.join(QStringLiteral(" ; ")));
        if (shown.sum)
            text += sumText(left) + QLatin1Char(' ');
    }
    text += axesText(extent);
    if (!running && leftWaveLength != left)
        text += waitingForStart({QStringLiteral("longueur d'onde de %1 %2 m")
                                     .arg(PairCurves[LeftWave].curve.name)
                                     .arg(leftWaveLength)});
    return unitsInWords(text);
}

QString singleWaveChange(const SingleWaveSettings& before, const SingleWaveSettings& after)
{
    if ((before.amplitude == 0) == (after.amplitude == 0))
        return QString();
    return after.amplitude == 0 ? QStringLiteral("l'onde devient plate, sur l'axe")
                                : QStringLiteral("l'onde n'est plus plate");
}

QString twoWaveChange(int leftWaveLengthBefore, int leftWaveLengthAfter)
{
    const Sum before = sumOf(leftWaveLengthBefore);
    const Sum after = sumOf(leftWaveLengthAfter);
    QString change;
    if (after.kind == Sum::Standing) {
        if (before.kind != Sum::Standing)
            change = QStringLiteral("la somme devient une onde stationnaire, nœuds fixes tous les "
                                    "%1 m")
                         .arg(RightWaveLength / 2);
    } else if (before.kind == Sum::Standing) {
        change = QStringLiteral("la somme n'est plus une onde stationnaire");
        if (after.kind == Sum::Beats)
            change +=
                QStringLiteral(" : elle forme des battements %1").arg(ofMetres(after.beatLength));
    } else if (after.kind == Sum::Beats) {
        change = before.kind == Sum::Beats
            ? QStringLiteral("les battements mesurent maintenant %1").arg(metres(after.beatLength))
            : QStringLiteral("la somme forme des battements %1").arg(ofMetres(after.beatLength));
    } else if (before.kind == Sum::Beats) {
        change = QStringLiteral("la somme ne forme plus de battements");
    }
    return unitsInWords(change);
}

}  // namespace kymalo
