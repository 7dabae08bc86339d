// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told as the lesson goes on, by the accessibility events Qt hands to it
// and the texts it reads back: a bar's value with what it changed, Start and Stop wherever the
// focus is, what each chart shows (changed by a bar, a box or Start/Stop, never by a tick), the
// tabs and pages, and the legend read as the arrows move through it.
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

#include <memory>

using namespace kymalo;

namespace {

// One event as a screen reader receives it: its kind, the object's name in the code (or, for a part
// without an object, its accessible name), and the object's accessible name when it came.
struct Heard {
    QAccessible::Event type;
    QString object;
    int child;
    QString name;
};

QList<Heard> Events;

void hear(QAccessibleEvent* event)
{
    QAccessibleInterface* source = event->accessibleInterface();
    const QString name = source != nullptr ? source->text(QAccessible::Name) : QString();
    const QString object = event->object() != nullptr ? event->object()->objectName() : QString();
    Events.append({event->type(), object, event->child(), name});
}

// What the notification object said, in order: what a screen reader speaks wherever the focus is.
QStringList announcements()
{
    QStringList said;
    for (const Heard& event : std::as_const(Events)) {
        if (event.type == QAccessible::ObjectShow && event.object == QLatin1String("Announcer"))
            said.append(event.name);
    }
    return said;
}

int descriptionChanges(const QString& object)
{
    int count = 0;
    for (const Heard& event : std::as_const(Events))
        count += event.type == QAccessible::DescriptionChanged && event.object == object;
    return count;
}

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString description(QObject* object) { return accessible(object)->text(QAccessible::Description); }

}  // namespace

class ScreenReaderTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void barValueCarriesItsUnitAndWhatItChanged_data();
    void barValueCarriesItsUnitAndWhatItChanged();
    void startAndStopAreAnnouncedWhereverTheFocusIs_data();
    void startAndStopAreAnnouncedWhereverTheFocusIs();
    void refusedTimerIsNotAnnouncedAsStarted();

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
};

void ScreenReaderTest::initTestCase()
{
    configureApplication(*qApp);
    // The user's regional settings give the decimal comma: the value texts follow them.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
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
    control<QTabWidget>("PageControl1")->setCurrentIndex(index);
    letEventLoopRun();
}

void ScreenReaderTest::barValueCarriesItsUnitAndWhatItChanged_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position");  // none: the bar as the window opens
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("range");

    // Until a handler runs, the box shows its fixed start-up texts, and the value reads them.
    QTest::newRow("wavelength, at start")
        << "scrolll" << -1 << "100 m ; période 3.3 s ; fréquence 0,3 Hz"
        << "De 40 à 200 m.";
    QTest::newRow("wavelength 101")
        << "scrolll" << 101 << "101 m ; période 3,367 s ; fréquence 0,297 Hz"
        << "De 40 à 200 m.";
    QTest::newRow("wavelength 80")
        << "scrolll" << 80 << "80 m ; période 2,667 s ; fréquence 0,375 Hz"
        << "De 40 à 200 m.";
    QTest::newRow("speed 31") << "scrollv" << 31 << "31 m/s ; période 3,226 s ; fréquence 0,310 Hz"
                              << "De 10 à 100 m/s.";
    QTest::newRow("speed 100") << "scrollv" << 100
                               << "100 m/s ; période 1,000 s ; fréquence 1,000 Hz"
                               << "De 10 à 100 m/s.";
    // The amplitude bar gives 100 at its top, position 0.
    QTest::newRow("amplitude, one step down") << "scrolla" << 51 << "49 u"
                                              << "De 0 à 100 u ; le haut de la barre donne 100 u.";
    QTest::newRow("amplitude at the top") << "scrolla" << 0 << "100 u"
                                          << "De 0 à 100 u ; le haut de la barre donne 100 u.";
    QTest::newRow("green wavelength 20") << "scrolllb" << 20 << "20 m"
                                         << "De 20 à 200 m.";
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
    // What the screen reader is made to speak: the same words, once for the move.
    QCOMPARE(announcements(), position >= 0 ? QStringList{value} : QStringList());
}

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

    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QCOMPARE(description(wave),
             QStringLiteral("Onde progressive vers la droite, en mouvement : amplitude 50 u, "
                            "longueur d'onde 100 m, vitesse 30 m/s. Élongation de -100 à 100 u le "
                            "long de x, de 0 à 1000 m."));
    QCOMPARE(description(source),
             QStringLiteral("La source de l'onde, en x = 0 : un point rouge qui monte et descend "
                            "entre -50 et 50 u, en mouvement."));
    Events.clear();
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(tickSingleWave());
    QCOMPARE(descriptionChanges(QStringLiteral("Chart2")), 0);
    QCOMPARE(descriptionChanges(QStringLiteral("Chart3")), 0);

    control<QScrollBar>("scrolll")->setValue(120);
    QCOMPARE(descriptionChanges(QStringLiteral("Chart2")), 1);
    QCOMPARE(description(wave),
             QStringLiteral("Onde progressive vers la droite, en mouvement : amplitude 50 u, "
                            "longueur d'onde 120 m, vitesse 30 m/s. Élongation de -100 à 100 u le "
                            "long de x, de 0 à 1000 m."));
    QVERIFY(tickSingleWave());

    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QCOMPARE(
        description(wave),
        QStringLiteral("Onde progressive vers la droite, arrêtée : amplitude 50 u, longueur "
                       "d'onde 120 m, vitesse 30 m/s. Élongation de -100 à 100 u le long de x, "
                       "de 0 à 1000 m."));
    // Stopped, the wave stays as drawn: the new settings wait for the next start.
    control<QScrollBar>("scrolla")->setValue(0);
    control<QScrollBar>("scrollv")->setValue(45);
    QCOMPARE(
        description(wave),
        QStringLiteral("Onde progressive vers la droite, arrêtée : amplitude 50 u, longueur "
                       "d'onde 120 m, vitesse 30 m/s. Élongation de -100 à 100 u le long de x, "
                       "de 0 à 1000 m. En attente du prochain démarrage : amplitude "
                       "100 u, vitesse 45 m/s."));
    QCOMPARE(description(source),
             QStringLiteral(
                 "La source de l'onde, en x = 0 : un point rouge qui monte et descend "
                 "entre -50 et 50 u, arrêté. En attente du prochain démarrage : amplitude 100 u."));
}

void ScreenReaderTest::twoWaveChartFollowsItsBoxesAndItsBar()
{
    showPage(1);
    auto* chart = control("Chart1");
    QTest::keyClick(mForm.get(), AnimationPage::StartStopKey);
    QVERIFY(tickTwoWaves());
    QVERIFY(description(chart).contains(QStringLiteral("La somme est une onde stationnaire")));

    control<QScrollBar>("scrolllb")->setValue(120);
    QVERIFY(description(chart).contains(
        QStringLiteral("La somme n'est pas une onde stationnaire : les longueurs d'onde diffèrent "
                       "(100 m et 120 m), elle n'a pas de nœuds fixes.")));
    Events.clear();
    QVERIFY(tickTwoWaves());
    QCOMPARE(descriptionChanges(QStringLiteral("Chart1")), 0);

    // A box shows or hides its curve at once, running or not.
    QTest::mouseClick(control("chw1"), Qt::LeftButton);
    QTest::mouseClick(control("chw3"), Qt::LeftButton);
    QCOMPARE(description(chart),
             QStringLiteral("Courbes affichées, en mouvement : l'onde verte, vers la gauche, "
                            "longueur d'onde 120 m. Élongation de -50 à 50 u le long de x, de 0 à "
                            "1000 m."));
    QTest::mouseClick(control("chw2"), Qt::LeftButton);
    QCOMPARE(description(chart),
             QStringLiteral("Aucune courbe affichée : les trois cases sont décochées. Élongation "
                            "de -50 à 50 u le long de x, de 0 à 1000 m."));
}

void ScreenReaderTest::tabBarHoldsItsTabsAlone()
{
    QTabBar* tabs = control<QTabWidget>("PageControl1")->tabBar();
    QAccessibleInterface* bar = accessible(tabs);
    QCOMPARE(bar->role(), QAccessible::PageTabList);
    QCOMPARE(bar->childCount(), 2);
    const QStringList names{QStringLiteral("Une onde"), QStringLiteral("Deux ondes")};
    for (int index = 0; index < bar->childCount(); ++index) {
        QAccessibleInterface* tab = bar->child(index);
        QVERIFY(tab != nullptr);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), names.at(index));
        QCOMPARE(bar->indexOfChild(tab), index);
        QCOMPARE(tab->parent(), bar);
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
    QVERIFY(!bar->state().focused);
    // The last focus a screen reader hears of is the tab's, after the tab bar's own.
    Heard lastFocus{QAccessible::InvalidEvent, {}, -1, {}};
    for (const Heard& event : std::as_const(Events)) {
        if (event.type == QAccessible::Focus)
            lastFocus = event;
    }
    QCOMPARE(lastFocus.child, 0);
    QCOMPARE(lastFocus.name, QStringLiteral("Une onde"));

    Events.clear();
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(control<QTabWidget>("PageControl1")->currentIndex(), 1);
    QVERIFY(!bar->child(0)->state().selected);
    QVERIFY(!bar->child(0)->state().focused);
    QVERIFY(bar->child(1)->state().selected);
    QVERIFY(bar->child(1)->state().focused);
    bool leftTabUnselected = false;
    for (const Heard& event : std::as_const(Events))
        leftTabUnselected |= event.type == QAccessible::SelectionRemove && event.child == 0;
    QVERIFY(leftTabUnselected);
}

void ScreenReaderTest::pagesAreReadByTheirOwnNames()
{
    auto* stack = control<QTabWidget>("PageControl1")->findChild<QStackedWidget*>();
    QVERIFY(stack != nullptr);
    for (int front : {0, 1, 0}) {
        showPage(front);
        // The stack is a plain container; its pages stay in the order of the tabs.
        QCOMPARE(accessible(stack)->role(), QAccessible::Client);
        QCOMPARE(accessible(stack)->childCount(), 2);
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
    QVERIFY(accessible(memo)->state().readOnly);
    const QString legend = memo->toPlainText();
    QCOMPARE(text->cursorPosition(), 0);

    Events.clear();
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_Down);
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             QStringLiteral("-En vert: une onde va vers"));
    QTest::keyClick(memo, Qt::Key_Right);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::CharBoundary, &start, &end),
             QStringLiteral("E"));
    int caretMoves = 0;
    for (const Heard& event : std::as_const(Events))
        caretMoves += event.type == QAccessible::TextCaretMoved && event.object == "Memo1";
    QCOMPARE(caretMoves, 3);
    QCOMPARE(memo->toPlainText(), legend);
}

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
