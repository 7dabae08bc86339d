/*
 * Builds the French text for the single wave, its source point and the two-wave chart purely from
 * the values passed in, with no state kept between calls. Each public function first settles which
 * settings count: the current ones while running, the last drawn ones while stopped, or a short
 * notice when stopped with nothing drawn yet. It then words the picture from those settings, and a
 * stopped chart ends with the changes that wait for the next start. The helpers in the unnamed
 * namespace supply the phrases and the reasoning about the sum's nodes.
 */
#include "window/chart_descriptions.h"

#include <QStringList>

namespace {

// The two-wave page's fixed right-going wave, as its sampler draws it, and the axes of the charts.
constexpr int RightWaveLength = 100;
constexpr int PairAmplitude = 20;
constexpr int LastX = 1000;
// These two ranges repeat the vertical ranges the pages give their charts, -100 to 100 and -50 to
// 50, so a change there must be made here too.
constexpr int SingleWaveRange = 100;
constexpr int PairRange = 50;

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
    // An empty result lets callers append it unconditionally.
    if (changes.isEmpty())
        return QString();
    return QStringLiteral(" En attente du prochain démarrage : %1.")
        .arg(changes.join(QStringLiteral(", ")));
}

// With equal wavelengths and speeds, the sum is 2 A sin(2 pi x / lambda) cos(2 pi c t / lambda): it
// stays at zero every half wavelength and swings fully half-way between.
QString sumText(int leftWaveLength)
{
    // The comparison is exact: a left wave of 99 m already counts as having no fixed nodes.
    if (leftWaveLength != RightWaveLength) {
        return QStringLiteral("La somme n'est pas une onde stationnaire : les longueurs d'onde "
                              "diffèrent (%1 m "
                              "et %2 m), elle n'a pas de nœuds fixes.")
            .arg(RightWaveLength)
            .arg(leftWaveLength);
    }
    // With 100 m, half is 50 and quarter is 25: nodes at 0, 50, 100 … 1000 and antinodes at 25, 75
    // … 975. The integer divisions need a wavelength divisible by 4, and the last positions hold
    // only while LastX is a multiple of half.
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
                              const SingleWaveSettings& set, bool running)
{
    // Past this check a stopped chart has drawn settings, which the dereference below relies on.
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
        + alongTheAxis(SingleWaveRange);
    if (!running) {
        QStringList changes;
        // Drawn with 50 u, 100 m and 30 m/s and now set to 50 u, 120 m and 30 m/s, only "longueur
        // d'onde 120 m" is listed.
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
    // Only the amplitude is used here, so a changed wavelength or speed adds nothing to this text.
    const int amplitude = running ? set.amplitude : drawn->amplitude;
    QString text = amplitude == 0
        ? QStringLiteral("La source de l'onde, en x = 0 : un point rouge immobile en 0 u, "
                         "l'amplitude étant nulle")
        : QStringLiteral("La source de l'onde, en x = 0 : un point rouge qui monte et descend "
                         "entre -%1 et %1 u, %2")
              .arg(amplitude)
              .arg(running ? QStringLiteral("en mouvement") : QStringLiteral("arrêté"));
    text += QLatin1Char('.');
    if (!running && set.amplitude != amplitude)
        text += waitingForStart({QStringLiteral("amplitude %1 u").arg(set.amplitude)});
    return text;
}

QString twoWaveDescription(std::optional<int> drawnLeftWaveLength, int leftWaveLength,
                           const ShownCurves& shown, bool running)
{
    if (!running && !drawnLeftWaveLength)
        return notDrawnYet(QStringLiteral("Aucune courbe tracée"));
    const int left = running ? leftWaveLength : *drawnLeftWaveLength;
    QStringList curves;
    if (shown.right) {
        curves << QStringLiteral("l'onde rouge, vers la droite, longueur d'onde %1 m")
                      .arg(RightWaveLength);
    }
    if (shown.left)
        curves << QStringLiteral("l'onde verte, vers la gauche, longueur d'onde %1 m").arg(left);
    if (shown.sum)
        curves << QStringLiteral("la somme des deux, en bleu");

    QString text;
    if (curves.isEmpty()) {
        text = QStringLiteral("Aucune courbe affichée : les trois cases sont décochées. ");
    } else {
        // The two-argument arg fills both markers in one pass, so the inserted curve list is not
        // itself searched for markers.
        text = QStringLiteral("Courbes affichées, %1 : %2. ")
                   .arg(running ? QStringLiteral("en mouvement") : QStringLiteral("arrêtées"),
                        curves.join(QStringLiteral(" ; ")));
        // Judged by the drawn wavelength: stopped at 100 m with the bar now at 120 m, the sum is
        // still described as standing, and 120 m is named as waiting.
        if (shown.sum)
            text += sumText(left) + QLatin1Char(' ');
    }
    text += alongTheAxis(PairRange);
    if (!running && leftWaveLength != left)
        text += waitingForStart(
            {QStringLiteral("longueur d'onde de l'onde verte %1 m").arg(leftWaveLength)});
    return text;
}
