// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/application.h"
#include "url_recorder.h"
#include "widgets/chart.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

using namespace kymalo;

// Drives the window with synthetic keys and clicks, and checks both the keyboard shortcuts and
// what Qt's accessibility interfaces tell a screen reader. Qt Test runs the private slots as
// tests, once per row where a slot has a partner ending in _data, with init and cleanup around
// each run, so each starts on a newly opened window. The helpers find controls by name within
// mForm, turn pages by clicking a tab and send keys to whatever holds the focus. Many tests act
// first and then compare the visible text or state with the accessible one, as the two must change
// together.
class AccessibilityTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    // Runs once, before the first init, so the application is configured by the time a window is
    // built.
    void initTestCase() { configureApplication(*qApp); }
    void init();
    void cleanup();

    void startStopKeyRunsOnlyThePageInFront_data();
    void startStopKeyRunsOnlyThePageInFront();
    void startStopKeyLeavesTheHiddenPageRunning();
    void startStopKeyReportsARefusedTimerLikeAClick();
    void ctrlPageKeysTurnThePagesFromAnywhere_data();
    void ctrlPageKeysTurnThePagesFromAnywhere();
    void shiftF10OpensTheFocusedControlsMenu_data();
    void shiftF10OpensTheFocusedControlsMenu();

    void everyControlHasItsOwnName();
    void controlsAreNamedForWhatTheyDo_data();
    void controlsAreNamedForWhatTheyDo();
    void readingsAreNamedWithTheValueTheyShow_data();
    void readingsAreNamedWithTheValueTheyShow();
    void amplitudeBarReadsAsTheAmplitude();

    void windowIsAFrameNamedByItsTitleEvenMinimised();
    void startStopButtonsReadWhatTheyShow_data();
    void startStopButtonsReadWhatTheyShow();
    void pictureIsActivatedByItsActionAndTakesNoFocus();
    void nothingInTheTreeIsUnnamed();

private:
    QWidget* control(const QString& name) const;
    void showPage(int index);
    void pressStartStopKey();
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
    static QString accessibleName(QWidget* widget);
};

// Qt Test calls this before each data row too. If the check fails, the test function is not run,
// so the tests can use mForm without testing it.
void AccessibilityTest::init() { QVERIFY(openWindow(Until::Active)); }

void AccessibilityTest::cleanup() { closeWindow(); }

QWidget* AccessibilityTest::control(const QString& name) const
{
    QWidget* widget = named(*mForm, name);
    // qFatal ends the process, so callers use the result without a null check. QVERIFY would not
    // do here: it leaves by a plain return, which a function returning a pointer cannot have.
    if (widget == nullptr)
        qFatal("the window has no control named %s", qPrintable(name));
    return widget;
}

void AccessibilityTest::showPage(int index)
{
    QTabBar* tabs = named<QTabWidget>(*mForm, "PageControl1")->tabBar();
    // Clicks the middle of the tab as a user would, instead of setting the index, so the page
    // turns by way of the tab bar.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCOMPARE(named<QTabWidget>(*mForm, "PageControl1")->currentIndex(), index);
}

// The key goes where the keyboard sends it: to the focused control, or to the window when none is.
void AccessibilityTest::pressStartStopKey()
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : mForm.get(), Qt::Key_F5);
}

void AccessibilityTest::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Looked up at each call, because an earlier key or page turn may have moved the focus.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : mForm.get(), key, modifiers);
}

QString AccessibilityTest::accessibleName(QWidget* widget)
{
    // Qt owns and caches the interface, so it is not deleted here. The empty string returned
    // stands both for no interface and for no name; tests that need a name check for it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

void AccessibilityTest::startStopKeyRunsOnlyThePageInFront_data()
{
    QTest::addColumn<int>("page");
    // Each row must stream its values in the order and with the types of the columns. A plain
    // literal fits a QString column because Qt Test converts it; an empty name asks for no focus
    // at all.
    QTest::addColumn<QString>("focused");

    QTest::newRow("first page, nothing focused") << 0 << QString();
    QTest::newRow("first page, on the wavelength bar") << 0 << "scrolll";
    QTest::newRow("first page, on the amplitude bar") << 0 << "scrolla";
    QTest::newRow("second page, on its bar") << 1 << "scrolllb";
    QTest::newRow("second page, on the legend") << 1 << "Memo1";
    QTest::newRow("second page, on a check box") << 1 << "chw2";
}

void AccessibilityTest::startStopKeyRunsOnlyThePageInFront()
{
    QFETCH(int, page);
    QFETCH(QString, focused);
    if (page != 0)
        showPage(page);
    // With no name given, the focus the window may have taken on opening is cleared, so that
    // pressStartStopKey falls back to the window itself.
    if (!focused.isEmpty())
        control(focused)->setFocus();
    else if (QWidget* first = QApplication::focusWidget())
        first->clearFocus();
    QToolButton* front =
        page == 0 ? named<QToolButton>(*mForm, "btn1") : named<QToolButton>(*mForm, "btn2");
    QToolButton* hidden =
        page == 0 ? named<QToolButton>(*mForm, "btn2") : named<QToolButton>(*mForm, "btn1");
    // The numbers cross over: btn1 on the first page goes with Timer2, and btn2 on the second with
    // Timer1.
    QTimer* frontTimer =
        page == 0 ? named<QTimer>(*mForm, "Timer2") : named<QTimer>(*mForm, "Timer1");
    QTimer* hiddenTimer =
        page == 0 ? named<QTimer>(*mForm, "Timer1") : named<QTimer>(*mForm, "Timer2");
    // One sum serves for the three bars: a key taken by the focused bar would move that one alone
    // and so change the total.
    const int bar = named<QScrollBar>(*mForm, "scrolll")->value()
        + named<QScrollBar>(*mForm, "scrolla")->value()
        + named<QScrollBar>(*mForm, "scrolllb")->value();
    const QString legend = named<QPlainTextEdit>(*mForm, "Memo1")->toPlainText();

    pressStartStopKey();
    // The text names what the next press will do, so a page that is running reads "Stop" while its
    // button is down.
    QVERIFY(front->isChecked());
    QCOMPARE(front->text(), QStringLiteral("Stop"));
    QVERIFY(frontTimer->isActive());
    QVERIFY(!hidden->isChecked());
    QCOMPARE(hidden->text(), QStringLiteral("Start"));
    QVERIFY(!hiddenTimer->isActive());

    // The same key stops what it started, and the hidden page's timer is still idle after both
    // presses.
    pressStartStopKey();
    QVERIFY(!front->isChecked());
    QCOMPARE(front->text(), QStringLiteral("Start"));
    QVERIFY(!frontTimer->isActive());
    QVERIFY(!hiddenTimer->isActive());

    // The focused control did not take the key as its own.
    QCOMPARE(named<QScrollBar>(*mForm, "scrolll")->value()
                 + named<QScrollBar>(*mForm, "scrolla")->value()
                 + named<QScrollBar>(*mForm, "scrolllb")->value(),
             bar);
    QVERIFY(named<QCheckBox>(*mForm, "chw2")->isChecked());
    QCOMPARE(named<QPlainTextEdit>(*mForm, "Memo1")->toPlainText(), legend);
}

void AccessibilityTest::startStopKeyLeavesTheHiddenPageRunning()
{
    // Starts the first page, turns to the second and starts that too. Both timers must then run,
    // which shows that turning the page stops nothing.
    pressStartStopKey();
    showPage(1);
    pressStartStopKey();
    QVERIFY(named<QTimer>(*mForm, "Timer1")->isActive());
    QVERIFY(named<QTimer>(*mForm, "Timer2")->isActive());

    // Stops the second page alone; the first, now hidden, keeps its timer and its "Stop".
    pressStartStopKey();
    QVERIFY(!named<QTimer>(*mForm, "Timer1")->isActive());
    QCOMPARE(named<QToolButton>(*mForm, "btn2")->text(), QStringLiteral("Start"));
    QVERIFY(named<QTimer>(*mForm, "Timer2")->isActive());
    QCOMPARE(named<QToolButton>(*mForm, "btn1")->text(), QStringLiteral("Stop"));

    showPage(0);
    // Back in front, the first page is stopped by one press. Had it lost its running state while
    // hidden, this press would start it again.
    pressStartStopKey();
    QVERIFY(!named<QTimer>(*mForm, "Timer2")->isActive());
    QVERIFY(!named<QTimer>(*mForm, "Timer1")->isActive());
}

void AccessibilityTest::startStopKeyReportsARefusedTimerLikeAClick()
{
    // A QTimer does not start with a negative interval, which gives the test a refusal without
    // using up real timers.
    named<QTimer>(*mForm, "Timer2")->setInterval(-1);
    pressStartStopKey();
    // QTRY_COMPARE keeps events running while it waits, since the box need not be open yet when
    // the key press returns.
    QTRY_COMPARE(openErrorBoxes().size(), 1);
    QCOMPARE(openErrorBoxes().first()->text(), QStringLiteral("Not enough timers available."));
    // The refusal leaves the button down and reading "Stop", although no timer runs behind it.
    QVERIFY(named<QToolButton>(*mForm, "btn1")->isChecked());
    QCOMPARE(named<QToolButton>(*mForm, "btn1")->text(), QStringLiteral("Stop"));
}

void AccessibilityTest::ctrlPageKeysTurnThePagesFromAnywhere_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");
    // The rows cast their keys to int because a streamed value must have exactly its column's
    // type; the test casts them back to Qt::Key.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("turnedTo");

    // With two pages, either key goes to the other one: each goes round, as Ctrl+Tab does.
    QTest::newRow("amplitude bar, Page Down") << 0 << "scrolla" << int(Qt::Key_PageDown) << 1;
    QTest::newRow("wavelength bar, Page Up") << 0 << "scrolll" << int(Qt::Key_PageUp) << 1;
    QTest::newRow("speed bar, Page Down") << 0 << "scrollv" << int(Qt::Key_PageDown) << 1;
    QTest::newRow("green wavelength bar, Page Up") << 1 << "scrolllb" << int(Qt::Key_PageUp) << 0;
    QTest::newRow("legend, Page Down") << 1 << "Memo1" << int(Qt::Key_PageDown) << 0;
    QTest::newRow("check box, Page Up") << 1 << "chw3" << int(Qt::Key_PageUp) << 0;
    QTest::newRow("tabs, Page Down") << 0 << "tabs" << int(Qt::Key_PageDown) << 1;
    QTest::newRow("nothing focused, Page Up") << 1 << "" << int(Qt::Key_PageUp) << 0;
}

void AccessibilityTest::ctrlPageKeysTurnThePagesFromAnywhere()
{
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, turnedTo);
    if (page != 0)
        showPage(page);
    QTabBar* tabs = named<QTabWidget>(*mForm, "PageControl1")->tabBar();
    // "tabs" is a marker used by the rows, not a name to look up: the tab bar is reached through
    // PageControl1, and control() would end the process on an unknown name.
    if (focused == QLatin1String("tabs"))
        tabs->setFocus();
    else if (!focused.isEmpty())
        control(focused)->setFocus();
    else if (QWidget* first = QApplication::focusWidget())
        first->clearFocus();
    // Scroll bars have a use of their own for the page keys, so a bar that took the key would
    // change this sum.
    const int bars = named<QScrollBar>(*mForm, "scrolll")->value()
        + named<QScrollBar>(*mForm, "scrolla")->value()
        + named<QScrollBar>(*mForm, "scrollv")->value()
        + named<QScrollBar>(*mForm, "scrolllb")->value();

    pressKey(static_cast<Qt::Key>(key), Qt::ControlModifier);
    QCOMPARE(named<QTabWidget>(*mForm, "PageControl1")->currentIndex(), turnedTo);
    // The focused control did not take the key, and the focus, where there was one, is on
    // something shown.
    QCOMPARE(named<QScrollBar>(*mForm, "scrolll")->value()
                 + named<QScrollBar>(*mForm, "scrolla")->value()
                 + named<QScrollBar>(*mForm, "scrollv")->value()
                 + named<QScrollBar>(*mForm, "scrolllb")->value(),
             bars);
    // Turning the page hides the control that had the focus, so the focus has to move. The row
    // that starts with nothing focused is exempt.
    if (!focused.isEmpty()) {
        QVERIFY(QApplication::focusWidget() != nullptr);
        QVERIFY(QApplication::focusWidget()->isVisible());
    }

    // A second press of the same key returns to the start, because with two pages both directions
    // wrap: Page Up from 0 gives 1, then 0 again.
    pressKey(static_cast<Qt::Key>(key), Qt::ControlModifier);
    QCOMPARE(named<QTabWidget>(*mForm, "PageControl1")->currentIndex(), page);
}

void AccessibilityTest::shiftF10OpensTheFocusedControlsMenu_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");
    // Holds the entries that must be present, not the whole menu; the test accepts others beside
    // them.
    QTest::addColumn<QStringList>("entries");

    // Qt's own menus of these controls, in French: a vertical bar's, a horizontal bar's, the text
    // box's.
    const QStringList vertical{QStringLiteral("Défiler jusqu'ici"), QStringLiteral("Haut"),
                               QStringLiteral("Bas")};
    const QStringList horizontal{QStringLiteral("Défiler jusqu'ici"), QStringLiteral("Bord gauche"),
                                 QStringLiteral("Bord droit")};
    // The amplitude bar stands upright and the other two lie flat, and Qt names the ends of a bar
    // by its direction.
    QTest::newRow("amplitude bar") << 0 << "scrolla" << vertical;
    QTest::newRow("speed bar") << 0 << "scrollv" << horizontal;
    QTest::newRow("green wavelength bar") << 1 << "scrolllb" << horizontal;
    QTest::newRow("legend") << 1 << "Memo1" << QStringList{QStringLiteral("Tout sélectionner")};
}

void AccessibilityTest::shiftF10OpensTheFocusedControlsMenu()
{
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(QStringList, entries);
    if (page != 0)
        showPage(page);
    control(focused)->setFocus();

    // The menu holds the event loop until it closes: it is read and closed from inside.
    QStringList shown;
    QTimer closer;
    // The menu's own event loop still serves timers, so this one fires while the key press is held
    // up. It looks for the menu every 10 ms.
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&] {
        // Before the menu is up there is no active popup, the cast gives null and the tick does
        // nothing; the next one tries again.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Strips the mnemonic mark and whatever follows a tab, which is the shortcut:
            // "&Copier\tCtrl+C" would be kept as "Copier".
            for (const QAction* action : menu->actions())
                shown.append(
                    action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
            // Closed only after its actions are read. Closing lets the key press return, and
            // stopping the timer is the sign the test waits for below.
            menu->close();
            closer.stop();
        }
    });
    // Has to run before the key is sent, as nothing after pressKey may be reached until the menu
    // closes.
    closer.start();
    pressKey(Qt::Key_F10, Qt::ShiftModifier);
    // If no menu ever opens, the timer is never stopped and this wait fails, rather than the test
    // passing with nothing read.
    QTRY_VERIFY(!closer.isActive());
    for (const QString& entry : std::as_const(entries))
        QVERIFY2(shown.contains(entry), qPrintable(shown.join(QStringLiteral(", "))));
}

void AccessibilityTest::everyControlHasItsOwnName()
{
    for (QWidget* page : {named(*mForm, "TabSheet1"), named(*mForm, "TabSheet2")}) {
        QVERIFY(!accessibleName(page).isEmpty());
        // Begun afresh for each page, so a name must be unique within its page but may recur on
        // the other, as "Start" does. From here on it hides the function of the same name.
        QHash<QString, QWidget*> named;
        // One of the two pages is behind the other and thus hidden. The filter below asks
        // isVisibleTo(page), which leaves the page's own state out; isVisible would pass over all
        // the controls of the page behind.
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            const bool isControl = qobject_cast<QAbstractButton*>(widget)
                || qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QLabel*>(widget)
                || qobject_cast<QPlainTextEdit*>(widget) || dynamic_cast<Chart*>(widget);
            // A hidden part (the legend's switched-off scroll bars) is nothing a screen reader
            // meets.
            if (!isControl || !widget->isVisibleTo(page))
                continue;
            const QString name = accessibleName(widget);
            QVERIFY2(!name.isEmpty(), qPrintable(widget->metaObject()->className()));
            QVERIFY2(!named.contains(name), qPrintable(name));
            named.insert(name, widget);
            // Charts must carry a description besides their name; of the other controls just a
            // name is asked.
            if (dynamic_cast<Chart*>(widget))
                QVERIFY2(!QAccessible::queryAccessibleInterface(widget)
                              ->text(QAccessible::Description)
                              .isEmpty(),
                         qPrintable(name));
        }
    }
}

void AccessibilityTest::controlsAreNamedForWhatTheyDo_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    QTest::newRow("amplitude bar") << "scrolla"
                                   << "Amplitude";
    QTest::newRow("wavelength bar") << "scrolll"
                                    << "Longueur d'onde";
    QTest::newRow("speed bar") << "scrollv"
                               << "Vitesse";
    QTest::newRow("green wavelength bar") << "scrolllb"
                                          << "Longueur d'onde de l'onde verte";
    QTest::newRow("red wave box") << "chw1"
                                  << "Afficher l'onde rouge";
    QTest::newRow("green wave box") << "chw2"
                                    << "Afficher l'onde verte";
    QTest::newRow("sum box") << "chw3"
                             << "Afficher la somme";
    // The name tells what the picture shows and that it is a link, since its press action opens a
    // site.
    QTest::newRow("picture") << "Image1"
                             << "Schéma de la longueur d'onde — lien vers le site du fabricant";
}

void AccessibilityTest::controlsAreNamedForWhatTheyDo()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    // QFETCH has declared a local string called control, which hides the member function; this->
    // reaches it.
    QCOMPARE(accessibleName(this->control(control)), name);
}

void AccessibilityTest::readingsAreNamedWithTheValueTheyShow_data()
{
    // An empty bar means the label is read as the window opened; otherwise that bar is first moved
    // by one step.
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("name");

    // What is shown keeps its symbols; what is heard has the units in words, singular below 2.
    QTest::newRow("period at start") << QString() << "Label9"
                                     << "3.3 s"
                                     << "Période : 3.3 secondes";
    QTest::newRow("speed at start") << QString() << "Label7"
                                    << "c: 30 m/s"
                                    << "Vitesse réglée : 30 mètres par seconde";
    QTest::newRow("red wavelength") << QString() << "Label13"
                                    << "Lambda = 100 m"
                                    << "Longueur d'onde de l'onde rouge : 100 mètres";
    // Amplitude runs against the bar's position: a step forward goes from position 50 to 51 and so
    // lowers the amplitude from 50 to 49.
    QTest::newRow("amplitude") << "scrolla"
                               << "Label1"
                               << "Amplitude: 49 u"
                               << "Amplitude réglée : 49 unités";
    QTest::newRow("wavelength") << "scrolll"
                                << "Label3"
                                << "101 m"
                                << "Longueur d'onde : 101 mètres";
    // The step makes the wavelength 101 m, and 101 / 30 = 3.3667 is shown as 3.367. Before a bar
    // moves, the same label reads 3.3 s with one decimal.
    QTest::newRow("period") << "scrolll"
                            << "Label9"
                            << "3.367 s"
                            << "Période : 3.367 secondes";
    // The speed becomes 31 m/s, and 31 / 100 gives 0.310 Hz.
    QTest::newRow("frequency") << "scrollv"
                               << "Label11"
                               << "0.310 Hz"
                               << "Fréquence : 0.310 hertz";
    QTest::newRow("green wavelength") << "scrolllb"
                                      << "Label12"
                                      << "lambda = 101 m"
                                      << "Longueur d'onde de l'onde verte : 101 mètres";
}

void AccessibilityTest::readingsAreNamedWithTheValueTheyShow()
{
    QFETCH(QString, bar);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(QString, name);
    // Asked once before the change, as a screen reader would, so that a name kept from then shows.
    QVERIFY(!accessibleName(control(label)).isEmpty());
    if (!bar.isEmpty())
        static_cast<QScrollBar*>(control(bar))->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The visible text is compared first, so a wrong reading is not mistaken for a wrong name.
    QCOMPARE(static_cast<QLabel*>(control(label))->text(), shown);
    QCOMPARE(accessibleName(control(label)), name);
}

void AccessibilityTest::amplitudeBarReadsAsTheAmplitude()
{
    // Fetched once and asked again after each change, so the values must come from the bar as it
    // is at that moment.
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(named<QScrollBar>(*mForm, "scrolla"))
            ->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->currentValue().toInt(), 50);

    named<QScrollBar>(*mForm, "scrolla")->setFocus();
    // Home takes the bar to position 0, its top, which is told as 100: the accessible value is 100
    // less the position. Down then goes to position 1, told as 99.
    QTest::keyClick(named<QScrollBar>(*mForm, "scrolla"), Qt::Key_Home);
    QCOMPARE(named<QScrollBar>(*mForm, "scrolla")->value(), 0);
    QCOMPARE(value->currentValue().toInt(), 100);
    QTest::keyClick(named<QScrollBar>(*mForm, "scrolla"), Qt::Key_Down);
    QCOMPARE(value->currentValue().toInt(), 99);

    // A screen reader that sets the value sets the amplitude.
    value->setCurrentValue(80);
    // The same rule backwards: 100 - 80 = 20, and the label follows as it does when the bar is
    // moved by hand.
    QCOMPARE(named<QScrollBar>(*mForm, "scrolla")->value(), 20);
    QCOMPARE(named<QLabel>(*mForm, "Label1")->text(), QStringLiteral("Amplitude: 80 u"));
}

void AccessibilityTest::windowIsAFrameNamedByItsTitleEvenMinimised()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(mForm.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Des Kymalo"));

    mForm->showMinimized();
    // Minimising may be carried out by the window system after the call returns, so the state is
    // awaited before the name is read.
    QTRY_VERIFY(mForm->isMinimized());
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Des Kymalo"));
    mForm->showNormal();
    // Read without waiting: the name has to hold whether or not the window is back yet.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Des Kymalo"));
}

void AccessibilityTest::startStopButtonsReadWhatTheyShow_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("byKey");

    QTest::newRow("first page, clicked") << 0 << "btn1" << false;
    QTest::newRow("first page, F5") << 0 << "btn1" << true;
    QTest::newRow("second page, F5 on a focused bar") << 1 << "btn2" << true;
}

void AccessibilityTest::startStopButtonsReadWhatTheyShow()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(bool, byKey);
    // On the second page a bar takes the focus, so F5 is sent to the bar and must still reach the
    // page's button.
    if (page != 0) {
        showPage(page);
        named<QScrollBar>(*mForm, "scrolllb")->setFocus();
    }
    auto* toggle = static_cast<QToolButton*>(control(button));
    // The same interface is used before and after the press, so its name and state must follow the
    // button.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
    // A check box is the role under which a screen reader says whether it is down.
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Start"));
    QVERIFY(accessible->state().checkable);
    QVERIFY(!accessible->state().checked);
    // Only the opening words are fixed; the description may go on after them.
    QVERIFY(accessible->text(QAccessible::Description)
                .startsWith(QStringLiteral("Démarrer ou arrêter l'animation")));

    // Key and click must have the same effect, so the checks below do not ask which was used.
    if (byKey)
        pressStartStopKey();
    else
        QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Stop"));
    QVERIFY(accessible->state().checked);
}

void AccessibilityTest::pictureIsActivatedByItsActionAndTakesNoFocus()
{
    // Created before the action is triggered, since the addresses opened are read from it below.
    UrlRecorder recorder;
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(named<PictureBox>(*mForm, "Image1"));
    QAccessibleActionInterface* actions = picture->actionInterface();
    QVERIFY(actions != nullptr);
    // Comparing the whole list makes pressing the one action offered, with no action for taking
    // the focus.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QVERIFY(!picture->state().focusable);

    actions->doAction(QAccessibleActionInterface::pressAction());
    // Asked for although it is not on offer, this must change nothing: the two calls leave a
    // single address in the recorder, and the picture stays without focus.
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("http://") + MakerSiteAddress)});
    QVERIFY(!named<PictureBox>(*mForm, "Image1")->hasFocus());
    QVERIFY(openErrorBoxes().isEmpty());

    QAccessibleImageInterface* image = picture->imageInterface();
    QVERIFY(image != nullptr);
    QCOMPARE(image->imageSize(), QSize(170, 80));
}

// A screen reader walks the whole tree, hidden parts included: each object says what it is.
void AccessibilityTest::nothingInTheTreeIsUnnamed()
{
    // Collects the unnamed objects instead of stopping at the first, so that one failure lists
    // them together.
    QStringList unnamed;
    // A lambda cannot call itself by its own name, so it is held in a std::function and captured
    // by reference.
    const std::function<void(QAccessibleInterface*, const QString&)> walk =
        [&](QAccessibleInterface* node, const QString& path) {
            const QString name = node->text(QAccessible::Name);
            // A tab is a part of its tab bar, with no object of its own.
            const QObject* object = node->object();
            // The path is a chain of class names from the window down, with "part" for a node that
            // has no object; a tab would end in "QTabBar/part".
            const QString here = path + QLatin1Char('/')
                + (object != nullptr ? QString::fromLatin1(object->metaObject()->className())
                                     : QStringLiteral("part"));
            if (name.trimmed().isEmpty())
                unnamed.append(here);
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                // A failure here leaves this call of walk alone; the callers above it carry on
                // with their other children.
                QVERIFY2(child != nullptr, qPrintable(here));
                walk(child, here);
            }
        };
    // Each page is in front for one walk and behind for the other, so names have to hold in both
    // states. Starting with 1 makes both turns real changes of page.
    for (int page : {1, 0}) {
        showPage(page);
        walk(QAccessible::queryAccessibleInterface(mForm.get()), QString());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

// Supplies main with the application object that qApp refers to. The include after it is needed
// because a class with Q_OBJECT defined in a .cpp file gets its generated code that way.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
