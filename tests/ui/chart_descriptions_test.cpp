// SPDX-License-Identifier: GPL-3.0-or-later
// What a pupil who cannot see the charts is told they show: each text spelled out in full, as a
// voice says it (units in words), for the states a lesson goes through; and what a bar's move is
// said to change in kind.
#include "window/chart_descriptions.h"

#include "widgets/screen_reader.h"

#include <QtTest>

#include <optional>

using namespace kymalo;

using SingleWave = std::optional<SingleWaveSettings>;
// QTest keeps table cells as typed variants, so a type used in addColumn and QFETCH has to be
// known to Qt's meta-type system. The macro belongs at global scope, outside any namespace, which
// is why these lines stand before the anonymous one.
Q_DECLARE_METATYPE(SingleWave)
Q_DECLARE_METATYPE(SingleWaveSettings)
Q_DECLARE_METATYPE(ShownCurves)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The fields are, in order, amplitude in units, wavelength in metres and speed in metres per
// second: {50, 100, 30} is read out as 50 unités, 100 mètres, 30 mètres par seconde. Many expected
// texts spell these numbers out, so changing one here means rewriting those texts.
const SingleWaveSettings Defaults{50, 100, 30};
// The flags stand for the red wave, the green wave and their sum, in that order; {true, true,
// false} in a row below hides the sum.
const ShownCurves AllShown{true, true, true};

// The bounds of -100 and 100 follow from the 100 that singleWave() passes as last argument, so the
// two must change together. There is no space at the end: a row that adds a waiting sentence
// begins it with one.
const QString SingleAxes = QStringLiteral(
    "Axe vertical : l'élongation, de -100 à 100 unités ; axe horizontal : la position x, de 0 à "
    "1000 mètres.");

// The columns of a table of the first page's descriptions: what was drawn, the bars as they are
// set, whether the animation runs, and the description.
void addSingleWaveColumns()
{
    // The column is optional because nothing is drawn before the first tick. QTest checks a cell's
    // type against its column, so rows wrap the value as SingleWave(Defaults); a bare Defaults
    // would be a SingleWaveSettings and be refused.
    QTest::addColumn<SingleWave>("drawn");
    QTest::addColumn<SingleWaveSettings>("set");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("description");
}

}  // namespace

class ChartDescriptionsTest : public QObject {
    Q_OBJECT

private slots:
    void singleWave_data();
    void singleWave();
    void sourcePoint_data();
    void sourcePoint();
    void twoWaves_data();
    void twoWaves();
    void singleWaveChangesInKind_data();
    void singleWaveChangesInKind();
    void sumChangesInKind_data();
    void sumChangesInKind();
    void unitsAreSaidInWords_data();
    void unitsAreSaidInWords();
};

void ChartDescriptionsTest::singleWave_data()
{
    addSingleWaveColumns();

    QTest::newRow("before the first start")
        << SingleWave() << Defaults << false
        << "Aucune onde tracée : l'animation n'a pas encore été démarrée.";
    // Started: the first tick comes 100 ms later, with the settings of the bars.
    QTest::newRow("started, before its first tick")
        << SingleWave() << SingleWaveSettings{50, 120, 45} << true
        << "Onde progressive vers la droite, en mouvement : amplitude 50 unités, longueur d'onde "
           "120 mètres, vitesse 45 mètres par seconde. "
            + SingleAxes;
    // While running, the bars win over what was last drawn: the text says 80, not the 50 of the
    // last tick, and nothing is announced as waiting.
    QTest::newRow("running, a bar moved since the last tick")
        << SingleWave(Defaults) << SingleWaveSettings{80, 100, 30} << true
        << "Onde progressive vers la droite, en mouvement : amplitude 80 unités, longueur d'onde "
           "100 mètres, vitesse 30 mètres par seconde. "
            + SingleAxes;
    // With the bars equal to the drawn settings, the text ends at the axes, with no waiting
    // sentence.
    QTest::newRow("stopped as drawn")
        << SingleWave(Defaults) << Defaults << false
        << "Onde progressive vers la droite, arrêtée : amplitude 50 unités, longueur d'onde 100 "
           "mètres, vitesse 30 mètres par seconde. "
            + SingleAxes;
    // Once stopped, the text describes the drawn wave, and the bars that differ from it are listed
    // after the axes. The amplitude is 50 on both sides, so only the wavelength and the speed are
    // listed.
    QTest::newRow("stopped, two bars moved since")
        << SingleWave(Defaults) << SingleWaveSettings{50, 120, 45} << false
        << "Onde progressive vers la droite, arrêtée : amplitude 50 unités, longueur d'onde 100 "
           "mètres, vitesse 30 mètres par seconde. "
            + SingleAxes
            + " En attente du prochain démarrage : longueur d'onde 120 mètres, vitesse 45 mètres "
              "par seconde.";
    // Below 2 a unit is singular.
    QTest::newRow("a flat wave, one unit waiting")
        << SingleWave(SingleWaveSettings{0, 40, 100}) << SingleWaveSettings{1, 40, 100} << false
        << "Onde progressive vers la droite, arrêtée : amplitude 0 unité, l'onde est plate, sur "
           "l'axe, longueur d'onde 40 mètres, vitesse 100 mètres par seconde. "
            + SingleAxes + " En attente du prochain démarrage : amplitude 1 unité.";
}

void ChartDescriptionsTest::singleWave()
{
    QFETCH(SingleWave, drawn);
    QFETCH(SingleWaveSettings, set);
    QFETCH(bool, running);
    QFETCH(QString, description);
    // The final 100 is the bound of the vertical axis, which SingleAxes spells out as -100 to 100.
    QCOMPARE(singleWaveDescription(drawn, set, running, 100), description);
}

void ChartDescriptionsTest::sourcePoint_data()
{
    addSingleWaveColumns();
    // Added after the shared columns, so each row gives its elongation last, after the
    // description. The cells must be doubles, hence 0.0 and not 0.
    QTest::addColumn<double>("elongation");  // where the last tick left the point

    QTest::newRow("before the first start")
        << SingleWave() << Defaults << false
        << "Aucun point tracé : l'animation n'a pas encore été démarrée." << 0.0;
    // A moving point is described by its range alone: the elongation of 12.0 must not show up in
    // the text, as it would be out of date at the next tick.
    QTest::newRow("running") << SingleWave(Defaults) << Defaults << true
                             << "La source de l'onde, en x = 0 : un point rouge qui monte et "
                                "descend entre -50 et 50 unités, en mouvement."
                             << 12.0;
    // Stopped, the point is where it stands, to the unit; a new wavelength waits for nothing on
    // the strip.
    QTest::newRow("stopped, the wavelength moved since")
        << SingleWave(Defaults) << SingleWaveSettings{50, 150, 30} << false
        << "La source de l'onde, en x = 0 : un point rouge arrêté à l'élongation -29 unités ; "
           "l'animation le fait monter et descendre entre -50 et 50 unités."
        << -29.389;
    // The elongation lies just above the half, so rounding to the nearest unit gives 25 without
    // depending on how an exact tie is rounded. The range stays at the drawn amplitude of 50,
    // while the 100 on the bar is only announced as waiting.
    QTest::newRow("stopped half-way up, the amplitude moved since")
        << SingleWave(Defaults) << SingleWaveSettings{100, 100, 30} << false
        << "La source de l'onde, en x = 0 : un point rouge arrêté à l'élongation 25 unités ; "
           "l'animation le fait monter et descendre entre -50 et 50 unités. En attente du "
           "prochain démarrage : amplitude 100 unités."
        << 24.5001;
    // -0.2 rounds to zero and must be said as "0", without the minus sign that formatting a
    // rounded negative double can leave. Zero also takes the singular "unité".
    QTest::newRow("stopped on the axis")
        << SingleWave(Defaults) << Defaults << false
        << "La source de l'onde, en x = 0 : un point rouge arrêté à l'élongation 0 unité ; "
           "l'animation le fait monter et descendre entre -50 et 50 unités."
        << -0.2;
    // Running again follows the bar: its amplitude of 0 makes the point motionless, although the
    // last tick was drawn with 50.
    QTest::newRow("no amplitude")
        << SingleWave(Defaults) << SingleWaveSettings{0, 100, 30} << true
        << "La source de l'onde, en x = 0 : un point rouge immobile en 0 unité, l'amplitude étant "
           "nulle."
        << 0.0;
}

void ChartDescriptionsTest::sourcePoint()
{
    QFETCH(SingleWave, drawn);
    QFETCH(SingleWaveSettings, set);
    QFETCH(bool, running);
    QFETCH(QString, description);
    QFETCH(double, elongation);
    QCOMPARE(sourcePointDescription(drawn, set, running, elongation), description);
}

void ChartDescriptionsTest::twoWaves_data()
{
    // Only the green wave's wavelength varies here, so "drawn" and "set" are single numbers: the
    // one of the last tick, empty before the first, and the one on the bar. The red wave is 100
    // metres long in all the texts.
    QTest::addColumn<std::optional<int>>("drawn");
    QTest::addColumn<int>("set");
    QTest::addColumn<ShownCurves>("shown");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("description");

    // The bounds here match the 50 that twoWaves() passes as last argument.
    const QString axes = QStringLiteral("Axe vertical : l'élongation, de -50 à 50 unités ; axe "
                                        "horizontal : la position x, de 0 à 1000 mètres.");
    // Holds for two waves of 100 metres only. Nodes lie half a wavelength apart, 100 / 2 = 50, and
    // the antinodes midway between them, from 25 to 975. The sum swings to 40 at an antinode,
    // twice the amplitude of either wave, which is therefore 20.
    const QString standing = QStringLiteral(
        "La somme est une onde stationnaire : elle reste nulle aux nœuds, fixes tous les 50 "
        "mètres (x = 0, 50, 100 … 1000 mètres), et oscille entre -40 et 40 unités aux ventres, à "
        "mi-chemin (x = 25, 75 … 975 mètres). ");
    // The %1 is left open for each row to fill with the green wavelength through arg().
    const QString allThree = QStringLiteral(
        "Courbes affichées, en mouvement : l'onde rouge, vers la droite, longueur d'onde 100 "
        "mètres ; l'onde verte, vers la gauche, longueur d'onde %1 mètres ; la somme des deux, "
        "en bleu. ");
    // The second argument is the whole phrase for the beat's length: number, unit, formula and,
    // where needed, the remark that it exceeds the chart. Both go into a single arg() call, which
    // replaces the two markers in one pass.
    const auto beats = [](const QString& waveLengths, const QString& beat) {
        return QStringLiteral("La somme forme des battements : les longueurs d'onde sont proches "
                              "(%1), et elle oscille sous une enveloppe qui varie lentement le "
                              "long de x ; un battement, d'un nœud de l'enveloppe au suivant, "
                              "mesure %2. Elle n'a pas de nœuds fixes. ")
            .arg(waveLengths, beat);
    };
    // For wavelengths too far apart to beat: the text gives both of them and no beat length.
    const auto irregular = [](int left) {
        return QStringLiteral("La somme n'est pas une onde stationnaire : les longueurs d'onde "
                              "diffèrent (100 mètres et %1 mètres), elle n'a pas de nœuds "
                              "fixes. ")
            .arg(left);
    };
    // The product over the difference, for example 100 × 120 / 20 = 600 metres. Equal wavelengths
    // would divide by zero, so the standing wave has to be told apart before this is computed.
    const QString formula =
        QStringLiteral(" (le produit des deux longueurs d'onde divisé par leur différence)");

    // With no drawn wavelength and the animation stopped, neither the checked boxes nor the axes
    // are mentioned.
    QTest::newRow("before the first start")
        << std::optional<int>() << 100 << AllShown << false
        << "Aucune courbe tracée : l'animation n'a pas encore été démarrée.";
    QTest::newRow("equal wavelengths: a standing wave")
        << std::optional<int>(100) << 100 << AllShown << true
        << allThree.arg(100) + standing + axes;
    // Near-equal wavelengths beat: the envelope's nodes lie a beat length apart, which may be
    // more than the chart shows, and a whole number of metres or not.
    QTest::newRow("99 m: beats longer than the chart")
        << std::optional<int>(100) << 99 << AllShown << true
        << allThree.arg(99)
            + beats(QStringLiteral("100 mètres et 99 mètres"),
                    QStringLiteral("9900 mètres") + formula
                        + QStringLiteral(", plus que les 1000 mètres du graphique"))
            + axes;
    // 100 × 103 / 3 = 3433.33, rounded to the metre and therefore introduced by "environ".
    QTest::newRow("103 m: beats of a fraction of a metre more")
        << std::optional<int>(100) << 103 << AllShown << true
        << allThree.arg(103)
            + beats(QStringLiteral("100 mètres et 103 mètres"),
                    QStringLiteral("environ 3433 mètres") + formula
                        + QStringLiteral(", plus que les 1000 mètres du graphique"))
            + axes;
    QTest::newRow("120 m: beats within the chart")
        << std::optional<int>(100) << 120 << AllShown << true
        << allThree.arg(120)
            + beats(QStringLiteral("100 mètres et 120 mètres"),
                    QStringLiteral("600 mètres") + formula)
            + axes;
    // Beats last while one holds four mean wavelengths: 78 and 128 m do, 77 and 129 m do not.
    QTest::newRow("78 m: the shortest beats") << std::optional<int>(100) << 78 << AllShown << true
                                              << allThree.arg(78)
            + beats(QStringLiteral("100 mètres et 78 mètres"),
                    QStringLiteral("environ 355 mètres") + formula)
            + axes;
    QTest::newRow("77 m: no beats") << std::optional<int>(100) << 77 << AllShown << true
                                    << allThree.arg(77) + irregular(77) + axes;
    // On the longer side, 100 × 128 / 28 = 457.1 still holds four harmonic means of 112.3, or
    // 449.1. At 129 the beat is 444.8 against 450.7, so it no longer does.
    QTest::newRow("128 m: beats") << std::optional<int>(100) << 128 << AllShown << true
                                  << allThree.arg(128)
            + beats(QStringLiteral("100 mètres et 128 mètres"),
                    QStringLiteral("environ 457 mètres") + formula)
            + axes;
    QTest::newRow("129 m: no beats") << std::optional<int>(100) << 129 << AllShown << true
                                     << allThree.arg(129) + irregular(129) + axes;
    // With the sum unchecked, nothing is said of its nature, neither standing wave nor beats nor
    // their absence; the axes follow the list of curves directly.
    QTest::newRow("the sum hidden")
        << std::optional<int>(20) << 20 << ShownCurves{true, true, false} << true
        << "Courbes affichées, en mouvement : l'onde rouge, vers la droite, longueur d'onde 100 "
           "mètres ; l'onde verte, vers la gauche, longueur d'onde 20 mètres. "
            + axes;
    // One curve is one "courbe", stopped as it is.
    QTest::newRow("the sum alone, stopped")
        << std::optional<int>(100) << 100 << ShownCurves{false, false, true} << false
        << "Courbe affichée, arrêtée : la somme des deux, en bleu. " + standing + axes;
    QTest::newRow("the green wave alone, running")
        << std::optional<int>(100) << 120 << ShownCurves{false, true, false} << true
        << "Courbe affichée, en mouvement : l'onde verte, vers la gauche, longueur d'onde 120 "
           "mètres. "
            + axes;
    QTest::newRow("two curves, stopped")
        << std::optional<int>(100) << 100 << ShownCurves{true, true, false} << false
        << "Courbes affichées, arrêtées : l'onde rouge, vers la droite, longueur d'onde 100 "
           "mètres ; l'onde verte, vers la gauche, longueur d'onde 100 mètres. "
            + axes;
    // With nothing shown, the text does not say whether the animation moves, though it runs, but
    // it still gives the axes.
    QTest::newRow("every box unchecked")
        << std::optional<int>(100) << 100 << ShownCurves{false, false, false} << true
        << "Aucune courbe affichée : les trois cases sont décochées. " + axes;
    // Stopped, the curves keep their last tick's wavelength: the standing wave is still drawn.
    QTest::newRow("stopped, the green wavelength moved since")
        << std::optional<int>(100) << 150 << AllShown << false
        << "Courbes affichées, arrêtées : l'onde rouge, vers la droite, longueur d'onde 100 "
           "mètres ; l'onde verte, vers la gauche, longueur d'onde 100 mètres ; la somme des "
           "deux, en bleu. "
            + standing + axes
            + " En attente du prochain démarrage : longueur d'onde de l'onde verte 150 mètres.";
}

void ChartDescriptionsTest::twoWaves()
{
    QFETCH(std::optional<int>, drawn);
    QFETCH(int, set);
    QFETCH(ShownCurves, shown);
    QFETCH(bool, running);
    QFETCH(QString, description);
    // The final 50 is the vertical bound that the axes text of the table repeats.
    QCOMPARE(twoWaveDescription(drawn, set, shown, running, 50), description);
}

void ChartDescriptionsTest::singleWaveChangesInKind_data()
{
    QTest::addColumn<SingleWaveSettings>("before");
    QTest::addColumn<SingleWaveSettings>("after");
    QTest::addColumn<QString>("change");

    // Amplitude 0 is the boundary between the two kinds of single wave, flat or not. This row and
    // the next cross it in each direction, the second with the smallest step, from 0 to 1.
    QTest::newRow("the amplitude to 0")
        << Defaults << SingleWaveSettings{0, 100, 30} << "l'onde devient plate, sur l'axe";
    QTest::newRow("the amplitude from 0")
        << SingleWaveSettings{0, 100, 30} << SingleWaveSettings{1, 100, 30}
        << "l'onde n'est plus plate";
    QTest::newRow("another amplitude") << Defaults << SingleWaveSettings{51, 100, 30} << "";
    QTest::newRow("another wavelength") << Defaults << SingleWaveSettings{50, 101, 30} << "";
    QTest::newRow("another speed, flat")
        << SingleWaveSettings{0, 100, 30} << SingleWaveSettings{0, 100, 31} << "";
}

void ChartDescriptionsTest::singleWaveChangesInKind()
{
    QFETCH(SingleWaveSettings, before);
    QFETCH(SingleWaveSettings, after);
    QFETCH(QString, change);
    QCOMPARE(singleWaveChange(before, after), change);
}

void ChartDescriptionsTest::sumChangesInKind_data()
{
    // Both columns hold the green wavelength, before and after the bar's move; the red one stays
    // at 100, so 100 is the value that gives a standing wave.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("change");

    QTest::newRow("a standing wave appears, from beats")
        << 99 << 100 << "la somme devient une onde stationnaire, nœuds fixes tous les 50 mètres";
    QTest::newRow("a standing wave appears, at once from afar")
        << 20 << 100 << "la somme devient une onde stationnaire, nœuds fixes tous les 50 mètres";
    // Leaving the standing wave for beats takes one message that tells both, with the new length:
    // 100 × 101 / 1 = 10100.
    QTest::newRow("the standing wave goes, to beats")
        << 100 << 101
        << "la somme n'est plus une onde stationnaire : elle forme des battements de 10100 mètres";
    QTest::newRow("the standing wave goes, far")
        << 100 << 200 << "la somme n'est plus une onde stationnaire";
    // Beats on both sides, but of another length: from 10100 to 100 × 102 / 2 = 5100, and only the
    // new one is said.
    QTest::newRow("the beats' length changes")
        << 101 << 102 << "les battements mesurent maintenant 5100 mètres";
    QTest::newRow("the beats' length changes, not whole")
        << 104 << 103 << "les battements mesurent maintenant environ 3433 mètres";
    // From 77 to 78 the wavelengths come just near enough to beat. The rounded length needs
    // "environ", which turns "de" into "d'", unlike the whole 10100 above.
    QTest::newRow("beats appear") << 77 << 78
                                  << "la somme forme des battements d'environ 355 mètres";
    QTest::newRow("beats go") << 128 << 129 << "la somme ne forme plus de battements";
    QTest::newRow("no beats either side") << 150 << 151 << "";
    QTest::newRow("no beats far below") << 20 << 21 << "";
}

void ChartDescriptionsTest::sumChangesInKind()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, change);
    QCOMPARE(twoWaveChange(before, after), change);
}

void ChartDescriptionsTest::unitsAreSaidInWords_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("said");

    QTest::newRow("a length") << "100 m"
                              << "100 mètres";
    // The longer symbol has to be recognised before the plain "m", or the text would become "30
    // mètres/s". Only "mètre" takes the plural; "seconde" after "par" stays singular.
    QTest::newRow("a speed, not a length") << "c: 30 m/s"
                                           << "c: 30 mètres par seconde";
    QTest::newRow("a period") << "3.333 s"
                              << "3.333 secondes";
    // The decimal mark may be a comma or, as in the period above, a point; the number itself is
    // left as written.
    QTest::newRow("a frequency, with a comma") << "0,3 Hz"
                                               << "0,3 hertz";
    QTest::newRow("units of amplitude") << "Amplitude: 50 u"
                                        << "Amplitude: 50 unités";
    // French puts a unit in the plural from 2 on.
    QTest::newRow("just below 2") << "1,999 s"
                                  << "1,999 seconde";
    QTest::newRow("2") << "2 s"
                       << "2 secondes";
    // The value decides, not the way it is written: 2.000 is plural like 2, while 1,999 just above
    // stays singular.
    QTest::newRow("2.000") << "2.000 s"
                           << "2.000 secondes";
    QTest::newRow("1") << "1 u"
                       << "1 unité";
    QTest::newRow("0") << "0 m/s"
                       << "0 mètre par seconde";
    // The number right before the symbol settles the form: here 40, hence the plural, and -40 is
    // left untouched.
    QTest::newRow("negative, by its size") << "de -40 à 40 u"
                                           << "de -40 à 40 unités";
    QTest::newRow("negative 1") << "-1 u"
                                << "-1 unité";
    QTest::newRow("several in a sentence")
        << "100 m ; période 3.367 s ; fréquence 0.297 Hz"
        << "100 mètres ; période 3.367 secondes ; fréquence 0.297 hertz";
    // Only the last number carries a symbol, so the others in the list stay bare.
    QTest::newRow("a list of numbers") << "x = 0, 50, 100 … 1000 m"
                                       << "x = 0, 50, 100 … 1000 mètres";
    // Words and other symbols stay as they are, so that a text goes through twice unchanged.
    QTest::newRow("already in words") << "3 mètres, 2 secondes"
                                      << "3 mètres, 2 secondes";
    // Each of these holds a known letter, but "ms" goes on after the "m" or ends in "s" behind it,
    // and "km" and "mm" put another letter before the "m"; a symbol counts only when it stands
    // whole after the number.
    QTest::newRow("another symbol") << "10 ms, 5 km, 4 mm"
                                    << "10 ms, 5 km, 4 mm";
    // The 2 belongs to the name "T2" and so is no number for the "s" after it, and "uns" merely
    // begins with "u".
    QTest::newRow("a symbol inside a word") << "T2 s, 3 uns"
                                            << "T2 s, 3 uns";
    // A full stop ends the symbol as a space would, and it is kept after the word.
    QTest::newRow("at the end of a sentence") << "De 40 à 200 m."
                                              << "De 40 à 200 mètres.";
    QTest::newRow("no number") << "lambda = c · T"
                               << "lambda = c · T";
}

void ChartDescriptionsTest::unitsAreSaidInWords()
{
    QFETCH(QString, shown);
    QFETCH(QString, said);
    QCOMPARE(unitsInWords(shown), said);
    // Putting the result through again must change nothing, in each row, so a caller may convert a
    // text that already holds converted parts.
    QCOMPARE(unitsInWords(said), said);
}

// This main creates no application object, which is enough as long as the tests only call
// functions on plain values and strings; a test that built a widget would need a QApplication.
QTEST_APPLESS_MAIN(ChartDescriptionsTest)
#include "chart_descriptions_test.moc"
