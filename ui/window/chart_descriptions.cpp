// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_descriptions.h"

#include "wave_sampling.h"
#include "window/curves.h"

#include <QStringList>

namespace kymalo {

namespace {

QString alongTheAxis(int range)
{
    return QStringLiteral("Élongation de -%1 à %1 u le long de x, de 0 à %2 m.")
        .arg(range)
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
    if (changes.isEmpty())
        return QString();
    return QStringLiteral(" En attente du prochain démarrage : %1.")
        .arg(changes.join(QStringLiteral(", ")));
}

// With equal wavelengths and speeds, the sum is 2 A sin(2 pi x / lambda) cos(2 pi c t / lambda): it
// stays at zero every half wavelength and swings fully half-way between.
QString sumText(int leftWaveLength)
{
    if (leftWaveLength != RightWaveLength) {
        return QStringLiteral("La somme n'est pas une onde stationnaire : les longueurs d'onde "
                              "diffèrent (%1 m "
                              "et %2 m), elle n'a pas de nœuds fixes.")
            .arg(RightWaveLength)
            .arg(leftWaveLength);
    }
    const int half = RightWaveLength / 2;
    const int quarter = RightWaveLength / 4;
    return QStringLiteral(
               "La somme est une onde stationnaire : elle reste nulle aux nœuds, fixes tous les %1 "
               "m "
               "(x = 0, %1, %2 … %3 m), et oscille entre -%4 et %4 u aux ventres, à mi-chemin "
               "(x = %5, %6 … %7 m).")
        .arg(half)
        .arg(2 * half)
        .arg(LastX)
        .arg(2 * PairAmplitude)
        .arg(quarter)
        .arg(quarter + half)
        .arg(LastX - quarter);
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
        + alongTheAxis(extent);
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
    return text;
}

QString sourcePointDescription(const std::optional<SingleWaveSettings>& drawn,
                               const SingleWaveSettings& set, bool running)
{
    if (!running && !drawn)
        return notDrawnYet(QStringLiteral("Aucun point tracé"));
    const int amplitude = running ? set.amplitude : drawn->amplitude;
    QString text = amplitude == 0
        ? QStringLiteral("La source de l'onde, en x = 0 : %1 immobile en 0 u, l'amplitude étant "
                         "nulle")
              .arg(SourcePoint.name)
        : QStringLiteral("La source de l'onde, en x = 0 : %1 qui monte et descend entre -%2 et "
                         "%2 u, %3")
              .arg(SourcePoint.name)
              .arg(amplitude)
              .arg(running ? QStringLiteral("en mouvement") : QStringLiteral("arrêté"));
    text += QLatin1Char('.');
    if (!running && set.amplitude != amplitude)
        text += waitingForStart({QStringLiteral("amplitude %1 u").arg(set.amplitude)});
    return text;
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
        text = QStringLiteral("Courbes affichées, %1 : %2. ")
                   .arg(running ? QStringLiteral("en mouvement") : QStringLiteral("arrêtées"),
                        curves.join(QStringLiteral(" ; ")));
        if (shown.sum)
            text += sumText(left) + QLatin1Char(' ');
    }
    text += alongTheAxis(extent);
    if (!running && leftWaveLength != left)
        text += waitingForStart({QStringLiteral("longueur d'onde de %1 %2 m")
                                     .arg(PairCurves[LeftWave].curve.name)
                                     .arg(leftWaveLength)});
    return text;
}

}  // namespace kymalo
