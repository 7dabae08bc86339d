// SPDX-License-Identifier: GPL-3.0-or-later
// What a pupil who cannot see the charts is told they show: each text spelled out in full, for the
// states a lesson goes through.
#include "window/chart_descriptions.h"

#include <QtTest>

#include <optional>

using namespace kymalo;

using SingleWave = std::optional<SingleWaveSettings>;
Q_DECLARE_METATYPE(SingleWave)
Q_DECLARE_METATYPE(SingleWaveSettings)
Q_DECLARE_METATYPE(ShownCurves)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const SingleWaveSettings Defaults{50, 100, 30};
const ShownCurves AllShown{true, true, true};

// The columns of a table of the first page's descriptions: what was drawn, the bars as they are
// set, whether the animation runs, and the description.
void addSingleWaveColumns()
{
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
        << "Onde progressive vers la droite, en mouvement : amplitude 50 u, longueur d'onde 120 m, "
           "vitesse 45 m/s. Élongation de -100 à 100 u le long de x, de 0 à 1000 m.";
    QTest::newRow("running, a bar moved since the last tick")
        << SingleWave(Defaults) << SingleWaveSettings{80, 100, 30} << true
        << "Onde progressive vers la droite, en mouvement : amplitude 80 u, longueur d'onde 100 m, "
           "vitesse 30 m/s. Élongation de -100 à 100 u le long de x, de 0 à 1000 m.";
    QTest::newRow("stopped as drawn")
        << SingleWave(Defaults) << Defaults << false
        << "Onde progressive vers la droite, arrêtée : amplitude 50 u, longueur d'onde 100 m, "
           "vitesse 30 m/s. Élongation de -100 à 100 u le long de x, de 0 à 1000 m.";
    QTest::newRow("stopped, two bars moved since")
        << SingleWave(Defaults) << SingleWaveSettings{50, 120, 45} << false
        << "Onde progressive vers la droite, arrêtée : amplitude 50 u, longueur d'onde 100 m, "
           "vitesse 30 m/s. Élongation de -100 à 100 u le long de x, de 0 à 1000 m. En attente du "
           "prochain démarrage : longueur d'onde 120 m, vitesse 45 m/s.";
    QTest::newRow("a flat wave")
        << SingleWave(SingleWaveSettings{0, 40, 100}) << SingleWaveSettings{0, 40, 100} << false
        << "Onde progressive vers la droite, arrêtée : amplitude 0 u, l'onde est plate, sur "
           "l'axe, longueur d'onde 40 m, vitesse 100 m/s. Élongation de -100 à 100 u le long de "
           "x, de 0 à 1000 m.";
}

void ChartDescriptionsTest::singleWave()
{
    QFETCH(SingleWave, drawn);
    QFETCH(SingleWaveSettings, set);
    QFETCH(bool, running);
    QFETCH(QString, description);
    QCOMPARE(singleWaveDescription(drawn, set, running, 100), description);
}

void ChartDescriptionsTest::sourcePoint_data()
{
    addSingleWaveColumns();

    QTest::newRow("before the first start")
        << SingleWave() << Defaults << false
        << "Aucun point tracé : l'animation n'a pas encore été démarrée.";
    QTest::newRow("running") << SingleWave(Defaults) << Defaults << true
                             << "La source de l'onde, en x = 0 : un point rouge qui monte et "
                                "descend entre -50 et 50 u, en mouvement.";
    // Only the amplitude shows on the strip: a new wavelength waits for nothing there.
    QTest::newRow("stopped, the wavelength moved since")
        << SingleWave(Defaults) << SingleWaveSettings{50, 150, 30} << false
        << "La source de l'onde, en x = 0 : un point rouge qui monte et descend entre -50 et "
           "50 u, arrêté.";
    QTest::newRow("stopped, the amplitude moved since")
        << SingleWave(Defaults) << SingleWaveSettings{100, 100, 30} << false
        << "La source de l'onde, en x = 0 : un point rouge qui monte et descend entre -50 et "
           "50 u, arrêté. En attente du prochain démarrage : amplitude 100 u.";
    QTest::newRow("no amplitude")
        << SingleWave(Defaults) << SingleWaveSettings{0, 100, 30} << true
        << "La source de l'onde, en x = 0 : un point rouge immobile en 0 u, l'amplitude étant "
           "nulle.";
}

void ChartDescriptionsTest::sourcePoint()
{
    QFETCH(SingleWave, drawn);
    QFETCH(SingleWaveSettings, set);
    QFETCH(bool, running);
    QFETCH(QString, description);
    QCOMPARE(sourcePointDescription(drawn, set, running), description);
}

void ChartDescriptionsTest::twoWaves_data()
{
    QTest::addColumn<std::optional<int>>("drawn");
    QTest::addColumn<int>("set");
    QTest::addColumn<ShownCurves>("shown");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("description");

    const QString axes = QStringLiteral("Élongation de -50 à 50 u le long de x, de 0 à 1000 m.");
    const QString standing = QStringLiteral(
        "La somme est une onde stationnaire : elle reste nulle aux nœuds, fixes tous les 50 m "
        "(x = 0, 50, 100 … 1000 m), et oscille entre -40 et 40 u aux ventres, à mi-chemin "
        "(x = 25, 75 … 975 m). ");

    QTest::newRow("before the first start")
        << std::optional<int>() << 100 << AllShown << false
        << "Aucune courbe tracée : l'animation n'a pas encore été démarrée.";
    QTest::newRow("equal wavelengths: a standing wave")
        << std::optional<int>(100) << 100 << AllShown << true
        << "Courbes affichées, en mouvement : l'onde rouge, vers la droite, longueur d'onde "
           "100 m ; l'onde verte, vers la gauche, longueur d'onde 100 m ; la somme des deux, "
           "en bleu. "
            + standing + axes;
    QTest::newRow("other wavelengths: no fixed nodes")
        << std::optional<int>(100) << 120 << AllShown << true
        << "Courbes affichées, en mouvement : l'onde rouge, vers la droite, longueur d'onde "
           "100 m ; l'onde verte, vers la gauche, longueur d'onde 120 m ; la somme des deux, "
           "en bleu. La somme n'est pas une onde stationnaire : les longueurs d'onde "
           "diffèrent (100 m et 120 m), elle n'a pas de nœuds fixes. "
            + axes;
    QTest::newRow("the sum hidden")
        << std::optional<int>(20) << 20 << ShownCurves{true, true, false} << true
        << "Courbes affichées, en mouvement : l'onde rouge, vers la droite, longueur d'onde "
           "100 m ; l'onde verte, vers la gauche, longueur d'onde 20 m. "
            + axes;
    QTest::newRow("the sum alone, stopped")
        << std::optional<int>(100) << 100 << ShownCurves{false, false, true} << false
        << "Courbes affichées, arrêtées : la somme des deux, en bleu. " + standing + axes;
    QTest::newRow("every box unchecked")
        << std::optional<int>(100) << 100 << ShownCurves{false, false, false} << true
        << "Aucune courbe affichée : les trois cases sont décochées. " + axes;
    // Stopped, the curves keep their last tick's wavelength: the standing wave is still drawn.
    QTest::newRow("stopped, the green wavelength moved since")
        << std::optional<int>(100) << 150 << AllShown << false
        << "Courbes affichées, arrêtées : l'onde rouge, vers la droite, longueur d'onde 100 m ; "
           "l'onde verte, vers la gauche, longueur d'onde 100 m ; la somme des deux, en bleu. "
            + standing + axes
            + " En attente du prochain démarrage : longueur d'onde de l'onde verte "
              "150 m.";
}

void ChartDescriptionsTest::twoWaves()
{
    QFETCH(std::optional<int>, drawn);
    QFETCH(int, set);
    QFETCH(ShownCurves, shown);
    QFETCH(bool, running);
    QFETCH(QString, description);
    QCOMPARE(twoWaveDescription(drawn, set, shown, running, 50), description);
}

QTEST_APPLESS_MAIN(ChartDescriptionsTest)
#include "chart_descriptions_test.moc"
