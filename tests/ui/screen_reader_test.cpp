// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told as the lesson goes on, by the accessibility events Qt hands to it
// and the texts it reads back: a bar's value with what it changed, once per move and with its units
// in words, Start and Stop wherever the focus is, what each chart shows (changed by a bar, a box or
// Start/Stop, never by a tick) and the key that says it, the tabs and pages, and the legend read as
// the arrows move through it.
#include "startup/application.h"
#include "widgets/chart.h"
#include "window/animation_page.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace kymalo;

namespace {

// One event as a screen reader receives it: its kind, the object's name in the code (or, for a part
// without an object, its accessible name), and the object's accessible name when it came.
struct Heard {
    QAccessible::Event type;
    QString object;
    // Index of the part the event is about, such as 0 for the first tab; -1 when it concerns the
    // object as a whole.
    int child;
    QString name;
};

// Filled by hear() for the whole run of the program. A test clears it just before the action it
// measures, so that what the set-up raised is not counted.
QList<Heard> Events;

// Qt calls this at the moment an event is raised, so the name is read then and there: a text that
// changes later does not alter what was recorded.
void hear(QAccessibleEvent* event)
{
    QAccessibleInterface* source = event->accessibleInterface();
    const QString name = source != nullptr ? source->text(QAccessible::Name) : QString();
    // An event raised for a part, through its interface, can come without an object; the object
    // name then stays empty and the accessible name tells the part.
    const QString object = event->object() != nullptr ? event->object()->objectName() : QString();
    Events.append({event->type(), object, event->child(), name});
}

// What the notification object said, in order: what a screen reader speaks wherever the focus is.
QStringList announcements()
{
    QStringList said;
    for (const Heard& event : std::as_const(Events)) {
        // The spoken words are the Announcer's accessible name at the moment it is shown, so two
        // announcements in a row keep their own texts although they come from one object.
        if (event.type == QAccessible::ObjectShow && event.object == QLatin1String("Announcer"))
            said.append(event.name);
    }
    return said;
}

int eventsOf(QAccessible::Event type, const QString& object)
{
    int count = 0;
    for (const Heard& event : std::as_const(Events))
        count += event.type == type && event.object == object;
    return count;
}

int descriptionChanges(const QString& object)
{
    return eventsOf(QAccessible::DescriptionChanged, object);
}

// The interface belongs to Qt's cache and must not be deleted here. An object without one gives
// null, and most callers use the result unchecked, so they pass objects known to have an
// interface.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Asks the object anew at each call, so two calls around an action show what the action changed.
QString description(QObject* object) { return accessible(object)->text(QAccessible::Description); }

}  // namespace

class ScreenReaderTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    // Run once, before the first test; init() and cleanup() run around each data row, so a row
    // never starts from the bars, boxes or page an earlier one left.
    void initTestCase();
    void init();
    void cleanup();

    void barValueCarriesItsUnitAndWhatItChanged_data();
    void barValueCarriesItsUnitAndWhatItChanged();
    void startAndStopAreAnnouncedWhereverTheFocusIs_data();
    void startAndStopAreAnnouncedWhereverTheFocusIs();
    void refusedTimerIsNotAnnouncedAsStarted();
    void chartsKeySaysWhatThePageInFrontShows_data();
    void chartsKeySaysWhatThePageInFrontShows();
    void moveSaysWhatItChangesInKind_data();
    void moveSaysWhatItChangesInKind();

    void singleWaveChartIsDescribedAsItChangesNotAtTicks();
    void twoWaveChartFollowsItsBoxesAndItsBar();

    void tabBarHoldsItsTabsAlone();
    void tabInFrontIsSelectedAndFocusedOnlyWithTheTabBar();
    void pagesAreReadByTheirOwnNames();
    void legendIsReadAsTheArrowsMoveThroughIt();

private:
    template <typename Control = QWidget>
    Control* control(const char* name) const
    {
        auto* found = named<Control>(*mForm, QLatin1String(name));
        if (found == nullptr)
            qFatal("the window has no control named %s", name);
        return found;
    }
    void showPage(int index);
    void startPage(int page);
};

void ScreenReaderTest::initTestCase()
{
    // The application is set up, and the locale with it, before init() makes the first window, so
    // that the window's texts are built under both.
    configureApplication(*qApp);
    // The user's regional settings give the decimal comma: the value texts follow them.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // From here on hear() receives the accessibility events of all the tests in this class.
    QAccessible::installUpdateHandler(hear);
}

void ScreenReaderTest::init()
{
    QVERIFY(openWindow());
    // No window manager runs to hand the window the keyboard: the test does.
    QApplication::setActiveWindow(mForm.get());
    QTRY_VERIFY(mForm->isActiveWindow());
    // Qt joins the accessibility bus while the event loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    letEventLoopRun();
    Events.clear();
}

void ScreenReaderTest::cleanup() { closeWindow(); }

void ScreenReaderTest::showPage(int index)
{
    // Changing the page by index is what a click on the tab comes to; the event loop then runs so
    // that the layout and the events of the switch are done before the caller goes on.
    control<QTabWidget>("PageControl1")->setCurrentIndex(index);
    letEventLoopRun();
}

// The page's animation started, and one tick drawn with the bars as they are.
void ScreenReaderTest::startPage(int page)
{
    showPage(page);
    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QVERIFY(page == 0 ? tickSingleWave() : tickTwoWaves());
}

void ScreenReaderTest::barValueCarriesItsUnitAndWhatItChanged_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position");  // none: the bar as the window opens
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("range");

    // Until a handler runs, the box shows its fixed start-up texts, and the value reads them.
    // Until a handler runs, the box shows its fixed start-up texts, and the value reads them. The
    // units are words, singular below 2.
    QTest::newRow("wavelength, at start")
        << "scrolll" << -1 << "100 mètres ; période 3.3 secondes ; fréquence 0,3 hertz"
        << "De 40 à 200 mètres.";
    QTest::newRow("wavelength 101")
        << "scrolll" << 101 << "101 mètres ; période 3,367 secondes ; fréquence 0,297 hertz"
        << "De 40 à 200 mètres.";
    QTest::newRow("wavelength 40, a period below 2 s")
        << "scrolll" << 40 << "40 mètres ; période 1,333 seconde ; fréquence 0,750 hertz"
        << "De 40 à 200 mètres.";
    QTest::newRow("speed 31")
        << "scrollv" << 31
        << "31 mètres par seconde ; période 3,226 secondes ; fréquence 0,310 hertz"
        << "De 10 à 100 mètres par seconde.";
    QTest::newRow("speed 100")
        << "scrollv" << 100
        << "100 mètres par seconde ; période 1,000 seconde ; fréquence 1,000 hertz"
        << "De 10 à 100 mètres par seconde.";
    // The amplitude bar gives 100 at its top, position 0.
    QTest::newRow("amplitude, one step down")
        << "scrolla" << 51 << "49 unités"
        << "De 0 à 100 unités ; le haut de la barre donne 100 unités.";
    QTest::newRow("amplitude at the top")
        << "scrolla" << 0 << "100 unités"
        << "De 0 à 100 unités ; le haut de la barre donne 100 unités.";
    QTest::newRow("amplitude 1") << "scrolla" << 99 << "1 unité"
                                 << "De 0 à 100 unités ; le haut de la barre donne 100 unités.";
    QTest::newRow("green wavelength 20") << "scrolllb" << 20 << "20 mètres"
                                         << "De 20 à 200 mètres.";
}

void ScreenReaderTest::barValueCarriesItsUnitAndWhatItChanged()
{
    QFETCH(QString, bar);
    QFETCH(int, position);
    QFETCH(QString, value);
    QFETCH(QString, range);
    auto* scrollBar = named<QScrollBar>(*mForm, bar);
    if (bar == QLatin1String("scrolllb"))
        showPage(1);
    scrollBar->setFocus(Qt::TabFocusReason);
    // Asked once before the move, as a screen reader would on focus, so that a text kept from then
    // shows.
    QVERIFY(!accessible(scrollBar)->text(QAccessible::Value).isEmpty());
    Events.clear();
    if (position >= 0)
        scrollBar->setValue(position);

    QCOMPARE(accessible(scrollBar)->text(QAccessible::Value), value);
    QCOMPARE(description(scrollBar), value + QStringLiteral(". ") + range);
    // What the screen reader is made to speak: the same words, once for the move, and not the
    // bare number Qt reports as the bar's new value.
    QCOMPARE(announcements(), position >= 0 ? QStringList{value} : QStringList());
    QCOMPARE(eventsOf(QAccessible::ValueChanged, bar), 0);
}

// Rows pair a page with a widget holding the focus. An empty name stands for the tab bar, which is
// reached through its tab widget rather than by name. The expected words begin with the page's
// title, as both pages have an animation.
void ScreenReaderTest::startAndStopAreAnnouncedWhereverTheFocusIs_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("stopped");

    QTest::newRow("first page, on the tabs") << 0 << ""
                                             << "Une onde : animation démarrée."
                                             << "Une onde : animation arrêtée.";
    QTest::newRow("first page, on the speed bar") << 0 << "scrollv"
                                                  << "Une onde : animation démarrée."
                                                  << "Une onde : animation arrêtée.";
    QTest::newRow("second page, on the legend") << 1 << "Memo1"
                                                << "Deux ondes : animation démarrée."
                                                << "Deux ondes : animation arrêtée.";
    QTest::newRow("second page, on a box") << 1 << "chw3"
                                           << "Deux ondes : animation démarrée."
                                           << "Deux ondes : animation arrêtée.";
}

void ScreenReaderTest::startAndStopAreAnnouncedWhereverTheFocusIs()
{
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(QString, started);
    QFETCH(QString, stopped);
    showPage(page);
    QWidget* target =
        focused.isEmpty() ? control<QTabWidget>("PageControl1")->tabBar() : named(*mForm, focused);
    target->setFocus(Qt::TabFocusReason);
    Events.clear();

    QTest::keyClick(target, AnimationPage::StartStopKey);
    QCOMPARE(announcements(), QStringList{started});
    // The mouse on the button is announced the same way.
    QTest::mouseClick(page == 0 ? control("btn1") : control("btn2"), Qt::LeftButton);
    QCOMPARE(announcements(), (QStringList{started, stopped}));
}

void ScreenReaderTest::refusedTimerIsNotAnnouncedAsStarted()
{
    control<QTimer>("Timer2")->setInterval(-1);
    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QTRY_COMPARE(openErrorBoxes().size(), 1);
    QCOMPARE(announcements(), QStringList());
    QCOMPARE(description(control("Chart2")),
             QStringLiteral("Aucune onde tracée : l'animation n'a pas encore été démarrée."));
}

void ScreenReaderTest::singleWaveChartIsDescribedAsItChangesNotAtTicks()
{
    auto* wave = control("Chart2");
    auto* source = control("Chart3");
    QCOMPARE(description(wave),
             QStringLiteral("Aucune onde tracée : l'animation n'a pas encore été démarrée."));

    const QString axes = QStringLiteral(" Axe vertical : l'élongation, de -100 à 100 unités ; axe "
                                        "horizontal : la position x, de 0 à 1000 mètres.");
    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QCOMPARE(description(wave),
             QStringLiteral("Onde progressive vers la droite, en mouvement : amplitude 50 unités, "
                            "longueur d'onde 100 mètres, vitesse 30 mètres par seconde.")
                 + axes);
    QCOMPARE(description(source),
             QStringLiteral("La source de l'onde, en x = 0 : un point rouge qui monte et descend "
                            "entre -50 et 50 unités, en mouvement."));
    Events.clear();
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(tickSingleWave());
    QCOMPARE(descriptionChanges(QStringLiteral("Chart2")), 0);
    QCOMPARE(descriptionChanges(QStringLiteral("Chart3")), 0);

    control<QScrollBar>("scrolll")->setValue(120);
    QCOMPARE(descriptionChanges(QStringLiteral("Chart2")), 1);
    QCOMPARE(description(wave),
             QStringLiteral("Onde progressive vers la droite, en mouvement : amplitude 50 unités, "
                            "longueur d'onde 120 mètres, vitesse 30 mètres par seconde.")
                 + axes);
    for (int tick = 0; tick < 7; ++tick)
        QVERIFY(tickSingleWave());

    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QCOMPARE(description(wave),
             QStringLiteral("Onde progressive vers la droite, arrêtée : amplitude 50 unités, "
                            "longueur d'onde 120 mètres, vitesse 30 mètres par seconde.")
                 + axes);
    // Stopped, the point is described where the strip shows it, as a pupil reads it off the
    // projection: to the unit.
    const double drawnAt = seriesNamed(*mForm, "Series4")->point(0).y();
    QVERIFY(std::abs(drawnAt) > 1);
    const QString stoppedAt = QString::number(std::lround(drawnAt));
    const QString stoppedPoint =
        QStringLiteral("La source de l'onde, en x = 0 : un point rouge arrêté à l'élongation %1 "
                       "unités ; l'animation le fait monter et descendre entre -50 et 50 unités.")
            .arg(stoppedAt);
    QCOMPARE(description(source), stoppedPoint);
    // Stopped, the wave stays as drawn: the new settings wait for the next start.
    control<QScrollBar>("scrolla")->setValue(0);
    control<QScrollBar>("scrollv")->setValue(45);
    QCOMPARE(description(wave),
             QStringLiteral("Onde progressive vers la droite, arrêtée : amplitude 50 unités, "
                            "longueur d'onde 120 mètres, vitesse 30 mètres par seconde.")
                 + axes
                 + QStringLiteral(" En attente du prochain démarrage : amplitude 100 unités, "
                                  "vitesse 45 mètres par seconde."));
    QCOMPARE(description(source),
             stoppedPoint
                 + QStringLiteral(" En attente du prochain démarrage : amplitude 100 unités."));
}

void ScreenReaderTest::twoWaveChartFollowsItsBoxesAndItsBar()
{
    showPage(1);
    auto* chart = control("Chart1");
    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QVERIFY(tickTwoWaves());
    QVERIFY(description(chart).contains(QStringLiteral("La somme est une onde stationnaire")));

    control<QScrollBar>("scrolllb")->setValue(150);
    QVERIFY(description(chart).contains(
        QStringLiteral("La somme n'est pas une onde stationnaire : les longueurs d'onde diffèrent "
                       "(100 mètres et 150 mètres), elle n'a pas de nœuds fixes.")));
    Events.clear();
    QVERIFY(tickTwoWaves());
    QCOMPARE(descriptionChanges(QStringLiteral("Chart1")), 0);

    // A box shows or hides its curve at once, running or not.
    QTest::mouseClick(control("chw1"), Qt::LeftButton);
    QTest::mouseClick(control("chw3"), Qt::LeftButton);
    const QString axes = QStringLiteral("Axe vertical : l'élongation, de -50 à 50 unités ; axe "
                                        "horizontal : la position x, de 0 à 1000 mètres.");
    QCOMPARE(description(chart),
             QStringLiteral("Courbe affichée, en mouvement : l'onde verte, vers la gauche, "
                            "longueur d'onde 150 mètres. ")
                 + axes);
    QTest::mouseClick(control("chw2"), Qt::LeftButton);
    QCOMPARE(description(chart),
             QStringLiteral("Aucune courbe affichée : les trois cases sont décochées. ") + axes);
}

void ScreenReaderTest::chartsKeySaysWhatThePageInFrontShows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");  // none: the tabs
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("charts");

    const QStringList first{QStringLiteral("Chart2"), QStringLiteral("Chart3")};
    const QStringList second{QStringLiteral("Chart1")};
    QTest::newRow("first page, on the tabs, before a start") << 0 << "" << false << first;
    QTest::newRow("first page, on the amplitude bar, running") << 0 << "scrolla" << true << first;
    QTest::newRow("first page, on the speed bar, stopped") << 0 << "scrollv" << false << first;
    QTest::newRow("second page, on its bar, running") << 1 << "scrolllb" << true << second;
    QTest::newRow("second page, on the legend") << 1 << "Memo1" << false << second;
    QTest::newRow("second page, on a box, running") << 1 << "chw2" << true << second;
}

// Wherever the focus is, the key has the screen reader say each chart of the page in front by its
// name and its description, as they are; it changes nothing.
void ScreenReaderTest::chartsKeySaysWhatThePageInFrontShows()
{
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(bool, started);
    QFETCH(QStringList, charts);
    if (started)
        startPage(page);
    showPage(page);
    QWidget* target =
        focused.isEmpty() ? control<QTabWidget>("PageControl1")->tabBar() : named(*mForm, focused);
    target->setFocus(Qt::TabFocusReason);
    letEventLoopRun();
    QStringList told;
    for (const QString& chart : charts) {
        QAccessibleInterface* read = accessible(named(*mForm, chart));
        told << read->text(QAccessible::Name) + QStringLiteral(" : ")
                + read->text(QAccessible::Description);
    }
    Events.clear();

    QTest::keyClick(target, AnimationPage::ChartsKey);
    QCOMPARE(announcements(), QStringList{told.join(QLatin1Char(' '))});
    QVERIFY(announcements().constFirst().contains(started ? QStringLiteral("en mouvement")
                                                          : QStringLiteral("pas encore")));
    QCOMPARE(QApplication::focusWidget(), target);
    for (const QString& chart : charts)
        QCOMPARE(descriptionChanges(chart), 0);
    // Said again on the next press, even unchanged.
    QTest::keyClick(target, AnimationPage::ChartsKey);
    QCOMPARE(announcements().size(), 2);
}

void ScreenReaderTest::moveSaysWhatItChangesInKind_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("sumShown");
    QTest::addColumn<QString>("said");

    QTest::newRow("a standing wave appears")
        << "scrolllb" << 101 << 100 << true << true
        << "100 mètres ; la somme devient une onde stationnaire, nœuds fixes tous les 50 mètres";
    QTest::newRow("the standing wave goes, to beats")
        << "scrolllb" << 100 << 99 << true << true
        << "99 mètres ; la somme n'est plus une onde stationnaire : elle forme des battements de "
           "9900 mètres";
    QTest::newRow("the beats' length changes")
        << "scrolllb" << 99 << 98 << true << true
        << "98 mètres ; les battements mesurent maintenant 4900 mètres";
    QTest::newRow("nothing new in kind")
        << "scrolllb" << 150 << 151 << true << true << "151 mètres";
    // Stopped, the chart still shows its last tick: the move changes nothing in it yet.
    QTest::newRow("stopped, no standing wave shown yet")
        << "scrolllb" << 101 << 100 << false << true << "100 mètres";
    QTest::newRow("the sum hidden") << "scrolllb" << 101 << 100 << true << false << "100 mètres";
    // The amplitude bar gives 0 at its bottom, position 100.
    QTest::newRow("the wave goes flat")
        << "scrolla" << 99 << 100 << true << true << "0 unité ; l'onde devient plate, sur l'axe";
    QTest::newRow("the wave comes back")
        << "scrolla" << 100 << 99 << true << true << "1 unité ; l'onde n'est plus plate";
    QTest::newRow("stopped, the wave goes flat later")
        << "scrolla" << 99 << 100 << false << true << "0 unité";
}

// One announcement for the move: the bar's value with its unit, and in the same words what the
// chart in front now shows of another kind.
void ScreenReaderTest::moveSaysWhatItChangesInKind()
{
    QFETCH(QString, bar);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, running);
    QFETCH(bool, sumShown);
    QFETCH(QString, said);
    const int page = bar == QLatin1String("scrolllb") ? 1 : 0;
    auto* scrollBar = named<QScrollBar>(*mForm, bar);
    scrollBar->setValue(from);
    if (!sumShown)
        QTest::mouseClick(control("chw3"), Qt::LeftButton);
    startPage(page);
    if (!running)
        QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    scrollBar->setFocus(Qt::TabFocusReason);
    Events.clear();

    scrollBar->triggerAction(to > from ? QAbstractSlider::SliderSingleStepAdd
                                       : QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(scrollBar->value(), to);
    QCOMPARE(announcements(), QStringList{said});
}

void ScreenReaderTest::tabBarHoldsItsTabsAlone()
{
    QTabBar* tabs = control<QTabWidget>("PageControl1")->tabBar();
    QAccessibleInterface* bar = accessible(tabs);
    QCOMPARE(bar->role(), QAccessible::PageTabList);
    // Two tabs and nothing more: the scroll buttons a QTabBar keeps for narrow widths must not be
    // read as tabs.
    QCOMPARE(bar->childCount(), 2);
    const QStringList names{QStringLiteral("Une onde"), QStringLiteral("Deux ondes")};
    for (int index = 0; index < bar->childCount(); ++index) {
        QAccessibleInterface* tab = bar->child(index);
        QVERIFY(tab != nullptr);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), names.at(index));
        // The way back from tab to index, and from tab to parent below, must agree with the way
        // down, or a screen reader walking the tree would lose its place.
        QCOMPARE(bar->indexOfChild(tab), index);
        QCOMPARE(tab->parent(), bar);
        // Accessible rectangles are in screen coordinates, so the tab bar's own rectangle is
        // mapped to the screen before the two are compared.
        QVERIFY(tab->rect().intersects(QRect(tabs->mapToGlobal(QPoint(0, 0)), tabs->size())));
    }
    // A screen reader activates a tab by its action, as a click does.
    bar->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control<QTabWidget>("PageControl1")->currentIndex(), 1);
}

void ScreenReaderTest::tabInFrontIsSelectedAndFocusedOnlyWithTheTabBar()
{
    QTabBar* tabs = control<QTabWidget>("PageControl1")->tabBar();
    QAccessibleInterface* bar = accessible(tabs);
    // The focus is put on a bar first, to show that a tab is selected by being in front, whether
    // or not it has the keyboard.
    control("scrolla")->setFocus(Qt::TabFocusReason);
    letEventLoopRun();
    QVERIFY(bar->child(0)->state().selected);
    QVERIFY(!bar->child(1)->state().selected);
    QVERIFY(!bar->child(0)->state().focused);
    QVERIFY(!bar->state().focused);

    Events.clear();
    tabs->setFocus(Qt::BacktabFocusReason);
    letEventLoopRun();
    QVERIFY(bar->child(0)->state().focused);
    // The widget with the keyboard is the tab bar, yet the state is given to the tab, so that the
    // tab's name is read and not the bar's.
    QVERIFY(!bar->state().focused);
    // The last focus a screen reader hears of is the tab's, after the tab bar's own.
    Heard lastFocus{QAccessible::InvalidEvent, {}, -1, {}};
    // The loop keeps the last focus event. The starting child of -1 makes the check below fail if
    // no focus event came at all.
    for (const Heard& event : std::as_const(Events)) {
        if (event.type == QAccessible::Focus)
            lastFocus = event;
    }
    QCOMPARE(lastFocus.child, 0);
    QCOMPARE(lastFocus.name, QStringLiteral("Une onde"));

    Events.clear();
    // The arrow key moves to the next tab and brings its page in front, so selection and focus
    // must both pass from tab 0 to tab 1.
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(control<QTabWidget>("PageControl1")->currentIndex(), 1);
    QVERIFY(!bar->child(0)->state().selected);
    QVERIFY(!bar->child(0)->state().focused);
    QVERIFY(bar->child(1)->state().selected);
    QVERIFY(bar->child(1)->state().focused);
    // Reading the states is not enough: a screen reader that keeps its own copy must be told that
    // tab 0 is no longer selected.
    bool leftTabUnselected = false;
    for (const Heard& event : std::as_const(Events))
        leftTabUnselected |= event.type == QAccessible::SelectionRemove && event.child == 0;
    QVERIFY(leftTabUnselected);
}

void ScreenReaderTest::pagesAreReadByTheirOwnNames()
{
    // The tab widget makes this stack itself and gives no access to it, so it is found by its
    // type.
    auto* stack = control<QTabWidget>("PageControl1")->findChild<QStackedWidget*>();
    QVERIFY(stack != nullptr);
    // Going to the second page and back shows an order or a role that depends on which page is in
    // front.
    for (int front : {0, 1, 0}) {
        showPage(front);
        // The stack is a plain container; its pages stay in the order of the tabs.
        QCOMPARE(accessible(stack)->role(), QAccessible::Client);
        QCOMPARE(accessible(stack)->childCount(), 2);
        // Comparing pointers works because Qt keeps one interface for an object and returns it at
        // each query.
        QCOMPARE(accessible(stack)->child(0), accessible(control("TabSheet1")));
        QCOMPARE(accessible(stack)->child(1), accessible(control("TabSheet2")));
        QCOMPARE(accessible(stack)->indexOfChild(accessible(control("TabSheet2"))), 1);
    }
    QCOMPARE(accessible(control("TabSheet1"))->role(), QAccessible::Pane);
    QCOMPARE(accessible(control("TabSheet1"))->text(QAccessible::Name), QStringLiteral("Une onde"));
    QCOMPARE(accessible(control("TabSheet2"))->role(), QAccessible::Pane);
    QCOMPARE(accessible(control("TabSheet2"))->text(QAccessible::Name),
             QStringLiteral("Deux ondes"));
}

void ScreenReaderTest::legendIsReadAsTheArrowsMoveThroughIt()
{
    showPage(1);
    auto* memo = control<QPlainTextEdit>("Memo1");
    memo->setFocus(Qt::TabFocusReason);
    QAccessibleTextInterface* text = accessible(memo)->textInterface();
    QVERIFY(text != nullptr);
    // The text cannot be edited, but its caret must still move for the legend to be read line by
    // line.
    QVERIFY(accessible(memo)->state().readOnly);
    const QString legend = memo->toPlainText();
    // The moves below count from the very start: two Downs lead to the third line, at its first
    // character.
    QCOMPARE(text->cursorPosition(), 0);

    Events.clear();
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_Down);
    // textAtOffset() writes the bounds of the text it finds here; the test needs the text alone.
    int start = -1;
    int end = -1;
    // The line's text may come with its line break, which trimming takes off.
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             QStringLiteral("-En vert: une onde va vers"));
    // The caret stood before the "-" that opens the line; one step right puts it before the "E".
    QTest::keyClick(memo, Qt::Key_Right);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::CharBoundary, &start, &end),
             QStringLiteral("E"));
    int caretMoves = 0;
    for (const Heard& event : std::as_const(Events))
        caretMoves += event.type == QAccessible::TextCaretMoved && event.object == "Memo1";
    // Three keys, Down, Down and Right, give three caret events: none is missed and none doubled.
    QCOMPARE(caretMoves, 3);
    QCOMPARE(memo->toPlainText(), legend);
}

// Makes the application and runs the class. The moc output is included below because the class
// with Q_OBJECT is declared in this source file.
QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
