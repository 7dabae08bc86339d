// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program opens it, and the error box through which every handler reports.
#include "platform/platform.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "widgets/error_box.h"
#include "widgets/picture_box.h"
#include "window/animation_page.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

using namespace kymalo;

namespace {

// The expected client area, without the frame. The same value is compared with the window's size,
// minimum and maximum; a window whose minimum and maximum are equal cannot be resized.
constexpr QSize ClientSize{1011, 476};
// The expected interval of both page timers, in milliseconds. The refused-timer test also uses it
// to put a valid interval back after setting a negative one.
constexpr int TickMs = 100;

}  // namespace

// Checks the main window from outside: the window tests build their own TForm1, look controls up
// by object name, drive them with clicks, keys or the real timer, then compare captions, timers,
// series and the form's state. The error box tests need no form, since they pass throwing lambdas
// to runHandler and look at the boxes left open. What carries over from one test to the next is
// the application object and any open error box, so the boxes must be closed between tests.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these two by name and does not count them as tests: initTestCase runs once
    // before the first test, cleanup after every test function and every data row.
    void initTestCase();
    void cleanup();

    void opensAtItsPlaceWithItsFixedSize();
    void opensOnTheFirstPageWithBothPagesStopped();
    void formCreateGivesTheDefaults();
    void noHandlerRunsWhileTheWindowIsBuilt();
    void versionRecord();

    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row and reads its columns with QFETCH.
    void errorBoxText_data();
    void errorBoxText();
    void escapedErrorIsShownAndTheProgramGoesOn();
    void errorOtherThanStdExceptionIsShownToo();
    void refusedTimerLeavesTheButtonDown_data();
    void refusedTimerLeavesTheButtonDown();
    void realTimerTicksOneIntervalAfterStart_data();
    void realTimerTicksOneIntervalAfterStart();
    void heldStartStopKeyTogglesOnce_data();
    void heldStartStopKeyTogglesOnce();
};

void WindowTest::initTestCase()
{
    // QTEST_MAIN builds the application object; give it what the program's entry gives it.
    configureApplication(*qApp);
}

// Runs even when a failed check has returned early from a test, so a box left open there is not
// counted by the next test's openErrorBoxes.
void WindowTest::cleanup() { closeErrorBoxes(); }

void WindowTest::opensAtItsPlaceWithItsFixedSize()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Des Kymalo"));
    // frameGeometry includes the title bar and borders, so this is the outer corner of the window,
    // while size() below measures the inside alone.
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(401, 200));
    QCOMPARE(form.size(), ClientSize);
    QCOMPARE(form.minimumSize(), ClientSize);
    QCOMPARE(form.maximumSize(), ClientSize);

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    // With its preferred font installed (the set-up installs it where it is free to) the window
    // keeps it at full size; without it, the first stand-in the system has.
    const QFontInfo font(form.font());
    // The list is in order of preference, so the first family the system has is the one the window
    // should have resolved to.
    const QStringList families = kymalo::platform::windowFontFamilies();
    const auto installed = std::find_if(families.begin(), families.end(), [](const QString& f) {
        return QFontDatabase::hasFamily(f);
    });
    // This must stay before the next line: QVERIFY leaves the test on failure, so the end iterator
    // is never dereferenced.
    QVERIFY(installed != families.end());
    QCOMPARE(font.family(), *installed);
    if (installed == families.begin())
        QCOMPARE(font.pixelSize(), 11);
    else
        QVERIFY(font.pixelSize() <= 11 && font.pixelSize() >= 8);
}

void WindowTest::opensOnTheFirstPageWithBothPagesStopped()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(named<QTabWidget>(form, "PageControl1")->geometry(), QRect(0, 0, 1001, 465));
    QCOMPARE(named<QTabWidget>(form, "PageControl1")->count(), 2);
    // The order of the pages matters beyond this test: later ones select a page by index, 0 for
    // the single wave and 1 for the two waves.
    QCOMPARE(named<QTabWidget>(form, "PageControl1")->widget(0), named(form, "TabSheet1"));
    QCOMPARE(named<QTabWidget>(form, "PageControl1")->tabText(0), QStringLiteral("Une onde"));
    QCOMPARE(named<QTabWidget>(form, "PageControl1")->widget(1), named(form, "TabSheet2"));
    QCOMPARE(named<QTabWidget>(form, "PageControl1")->tabText(1), QStringLiteral("Deux ondes"));
    QCOMPARE(named<QTabWidget>(form, "PageControl1")->currentWidget(), named(form, "TabSheet1"));
    QVERIFY(named(form, "TabSheet1")->isVisible());

    for (QTimer* timer : {named<QTimer>(form, "Timer1"), named<QTimer>(form, "Timer2")}) {
        QCOMPARE(timer->interval(), TickMs);
        QVERIFY(!timer->isActive());
    }
    for (QToolButton* button :
         {named<QToolButton>(form, "btn1"), named<QToolButton>(form, "btn2")}) {
        QVERIFY(!button->isChecked());
        QCOMPARE(button->text(), QStringLiteral("Start"));
    }
    // The list mixes LineSeries and PointSeries pointers, from which no common element type can be
    // deduced; naming the base pointer type makes each one convert.
    for (const ChartSeries* series : std::initializer_list<const ChartSeries*>{
             seriesNamed<LineSeries>(form, "Series1"), seriesNamed<LineSeries>(form, "Series2"),
             seriesNamed<LineSeries>(form, "Series3"), seriesNamed<PointSeries>(form, "Series4"),
             seriesNamed<LineSeries>(form, "Series5")})
        QCOMPARE(series->count(), 0);
}

void WindowTest::formCreateGivesTheDefaults()
{
    // The form is never shown, so these values must already be in place when the constructor
    // returns.
    const TForm1 form;
    QCOMPARE(form.state().SimTime, 0.0);
    QCOMPARE(form.state().SingleWaveLength, 100.0);
    QCOMPARE(form.state().LeftWaveLength, 100.0);
    QCOMPARE(form.state().SingleSpeed, 30.0);
    QCOMPARE(form.state().PairSpeed, 30.0);
    QCOMPARE(form.state().SingleAmplitude, 50.0);
    // Period and frequency are still 0 although wavelength and speed are set: nothing has computed
    // them yet.
    QCOMPARE(form.state().SinglePeriod, 0.0);
    QCOMPARE(form.state().SingleFrequency, 0.0);
    // Then the picture: loaded, at its own size.
    QVERIFY(!named<PictureBox>(form, "Image1")->pixmap().isNull());
    QCOMPARE(named<PictureBox>(form, "Image1")->size(), QSize(170, 80));
}

void WindowTest::noHandlerRunsWhileTheWindowIsBuilt()
{
    const TForm1 form;
    // Nothing failed either: FormCreate found its picture.
    QVERIFY(openErrorBoxes().isEmpty());

    // Each of these would read otherwise had a change handler run on the stored positions.
    QCOMPARE(named<QLabel>(form, "Label1")->text(), QStringLiteral("Amplitude: 50 u"));
    QCOMPARE(named<QLabel>(form, "Label2")->text(), QStringLiteral("Longueur d'onde: 100 m"));
    QCOMPARE(named<QLabel>(form, "Label7")->text(), QStringLiteral("c: 30 m/s"));
    // The captions already suit the defaults: 100 m at 30 m/s gives a period of 3.33 s and a
    // frequency of 0.3 Hz, while the state still holds 0 for both.
    QCOMPARE(named<QLabel>(form, "Label9")->text(), QStringLiteral("3.3 s"));
    QCOMPARE(named<QLabel>(form, "Label11")->text(), QStringLiteral("0,3 Hz"));
    QCOMPARE(named<QLabel>(form, "Label12")->text(), QStringLiteral("Lambda = 100 m"));
    // A tick would have moved the clock, a click the captions.
    QCOMPARE(form.state().SimTime, 0.0);
    QCOMPARE(named<QToolButton>(form, "btn1")->text(), QStringLiteral("Start"));
    QCOMPARE(named<QToolButton>(form, "btn2")->text(), QStringLiteral("Start"));
    for (const QCheckBox* box : {named<QCheckBox>(form, "chw1"), named<QCheckBox>(form, "chw2"),
                                 named<QCheckBox>(form, "chw3")})
        QVERIFY(box->isChecked());
    // Box and curve must agree from the start, because no toggle has run that could bring them
    // into line.
    for (const ChartSeries* series : std::initializer_list<const ChartSeries*>{
             seriesNamed<LineSeries>(form, "Series1"), seriesNamed<LineSeries>(form, "Series2"),
             seriesNamed<LineSeries>(form, "Series5")})
        QVERIFY(series->lineVisible());
}

void WindowTest::versionRecord()
{
    // No form is needed here: both values sit on the application object, which initTestCase has
    // configured.
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Kymalo"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
}

// The rows pin one rule: a full stop is added when the last character sorts above '.', and
// otherwise the text stays as it is. Blank (0x20), '!' (0x21), ',' (0x2C) and '.' (0x2E) add
// nothing, while '/' (0x2F) and letters do. An empty text has no last character and stays empty.
void WindowTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    QTest::newRow("a letter gets a full stop") << "abc"
                                               << "abc.";
    QTest::newRow("a full stop is not doubled") << "abc."
                                                << "abc.";
    QTest::newRow("a blank ends it as it is") << "a b "
                                              << "a b ";
    QTest::newRow("a comma ends it as it is") << "x,"
                                              << "x,";
    QTest::newRow("the refused timer") << "Not enough timers available"
                                       << "Not enough timers available.";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("'!' lies below '.'") << "fin!"
                                        << "fin!";
    QTest::newRow("'/' lies above '.'") << "x/"
                                        << "x/.";
    QTest::newRow("a letter beyond ASCII")
        << QStringLiteral("erreur détectée") << QStringLiteral("erreur détectée.");
}

void WindowTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    // The leading :: is needed: inside this class the plain name finds the test slot itself, which
    // takes no argument.
    QCOMPARE(::errorBoxText(message), text);
}

void WindowTest::escapedErrorIsShownAndTheProgramGoesOn()
{
    // The exception must not leave runHandler. The call also returns with the box still open, so
    // showing it does not wait for an answer.
    runHandler([] { throw std::runtime_error("Disque plein"); });

    const QList<QMessageBox*> boxes = openErrorBoxes();
    QCOMPARE(boxes.size(), 1);
    // A QPointer turns null when its object is destroyed, which lets the last check tell a deleted
    // box from one merely hidden.
    QPointer<QMessageBox> box = boxes.front();
    QCOMPARE(box->windowTitle(), QStringLiteral("Kymalo"));
    QCOMPARE(box->text(), QStringLiteral("Disque plein."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);

    // The event loop still runs while the box is up.
    bool loopRan = false;
    QTimer::singleShot(0, [&loopRan] { loopRan = true; });
    QTRY_VERIFY(loopRan);

    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    // Deletion may come only with a later pass of the event loop, so the check is retried instead
    // of made once.
    QTRY_VERIFY(box.isNull());
}

void WindowTest::errorOtherThanStdExceptionIsShownToo()
{
    // An int carries no message, so the text is only required not to be empty. The box stays open
    // here and is closed by cleanup.
    runHandler([] { throw 42; });

    const QList<QMessageBox*> boxes = openErrorBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.front()->windowTitle(), QStringLiteral("Kymalo"));
    QCOMPARE(boxes.front()->icon(), QMessageBox::Critical);
    QVERIFY(!boxes.front()->text().isEmpty());
}

void WindowTest::refusedTimerLeavesTheButtonDown_data()
{
    QTest::addColumn<int>("page");

    // The numbers cross over: btn1 drives Timer2 and btn2 drives Timer1.
    QTest::newRow("single wave: btn1, Timer2") << 0;
    QTest::newRow("two waves: btn2, Timer1") << 1;
}

// Three clicks on one toggle button: the first start is refused and leaves the button down without
// a running timer, the second only lets it up, and the third starts the timer for real.
void WindowTest::refusedTimerLeavesTheButtonDown()
{
    QFETCH(int, page);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Begins with no box open, so that the single box counted after the click comes from the
    // click.
    closeErrorBoxes();
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(page);
    QToolButton* button =
        page == 0 ? named<QToolButton>(form, "btn1") : named<QToolButton>(form, "btn2");
    QTimer* timer = page == 0 ? named<QTimer>(form, "Timer2") : named<QTimer>(form, "Timer1");

    // Qt refuses a negative interval, as the system would refuse a timer.
    timer->setInterval(-1);
    // Must be registered before the click that causes the warning. The text has to match exactly,
    // and the test fails if the warning does not arrive.
    QTest::ignoreMessage(QtWarningMsg,
                         "QObject::startTimer: Timers cannot have negative intervals");
    QTest::mouseClick(button, Qt::LeftButton);

    const QList<QMessageBox*> boxes = openErrorBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.front()->text(), QStringLiteral("Not enough timers available."));
    QVERIFY(button->isChecked());
    QCOMPARE(button->text(), QStringLiteral("Stop"));
    // Covers both ways of having no timer: startTimer returns 0 when it fails, and an idle QTimer
    // reports -1.
    QVERIFY(timer->timerId() <= 0);
    // Dismissed now, so that the empty list at the end speaks for the later clicks alone.
    QTest::mouseClick(boxes.front()->button(QMessageBox::Ok), Qt::LeftButton);

    timer->setInterval(TickMs);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isChecked());
    QCOMPARE(button->text(), QStringLiteral("Start"));
    QVERIFY(!timer->isActive());

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QCOMPARE(button->text(), QStringLiteral("Stop"));
    QVERIFY(timer->isActive());
    QVERIFY(timer->timerId() > 0);
    QVERIFY(openErrorBoxes().isEmpty());
}

void WindowTest::realTimerTicksOneIntervalAfterStart_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("timer");
    QTest::addColumn<QString>("curve");
    QTest::addColumn<int>("tab");

    QTest::newRow("single wave") << "btn1"
                                 << "Timer2"
                                 << "Series3" << 0;
    QTest::newRow("two waves") << "btn2"
                               << "Timer1"
                               << "Series5" << 1;
}

// Every other test sends the ticks itself; here the real timer ticks once. The first tick stops
// the page from within, so that however late the machine gets round to it, no second one follows.
void WindowTest::realTimerTicksOneIntervalAfterStart()
{
    QFETCH(QString, button);
    QFETCH(QString, timer);
    QFETCH(QString, curve);
    QFETCH(int, tab);
    TForm1 form;
    // The page is chosen before the window is shown, so the button to be clicked is on the visible
    // page.
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(tab);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* startStop = named<QToolButton>(form, button);
    auto* ticking = named<QTimer>(form, timer);
    QCOMPARE(ticking->interval(), TickMs);

    int ticks = 0;
    qint64 firstTickMs = -1;
    // Measured from before the click, so that the figure is never less than the true interval.
    QElapsedTimer sinceStart;
    // The count guards the click: the button toggles, so clicking again on a second tick would
    // start the page anew.
    connect(ticking, &QTimer::timeout, &form, [&] {
        if (++ticks == 1) {
            firstTickMs = sinceStart.elapsed();
            startStop->click();
        }
    });
    sinceStart.start();
    QTest::mouseClick(startStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, LongestWaitForTickMs);
    // Gives a stray second tick the chance to arrive before the count is compared with 1.
    letEventLoopRun();

    QVERIFY2(firstTickMs >= EarliestTickMs,
             qPrintable(QStringLiteral("first tick after %1 ms").arg(firstTickMs)));
    QCOMPARE(ticks, 1);
    QVERIFY(!ticking->isActive());
    QCOMPARE(startStop->text(), QStringLiteral("Start"));
    // The constant is the double nearest to 0.1: one tick of 100 ms moves the clock from 0 to 0.1
    // s, compared bit for bit, without a tolerance.
    QVERIFY2(sameBits(form.state().SimTime, 0x1.999999999999ap-4),
             hex(form.state().SimTime).c_str());
    QCOMPARE(seriesNamed(form, curve)->count(), CurvePointCount);
}

// Both parities are needed. If repeats toggled too, 1 + 5 presses would leave the page stopped,
// which the button shows; 1 + 4 would leave it running as a single press does, and only the click
// count would tell.
void WindowTest::heldStartStopKeyTogglesOnce_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("repeats");

    QTest::newRow("single wave, an odd number of repeats") << 0 << "btn1" << 5;
    QTest::newRow("two waves, an even number of repeats") << 1 << "btn2" << 4;
}

// A key held down sends its press again and again, each marked as a repeat, until it is let go.
// F5 held down starts (or stops) the page once, as a click does, whatever the count of repeats.
// Each press goes to the focused control as the keyboard sends it: first as a possible shortcut.
void WindowTest::heldStartStopKeyTogglesOnce()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(int, repeats);
    TForm1 form;
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(tab);
    form.show();
    // Waits for an active window, not just an exposed one, because focusWidget depends on
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form;
    auto* startStop = named<QToolButton>(form, button);
    QSignalSpy clicks(startStop, &QToolButton::clicked);

    auto press = [focused](bool repeat) {
        // A result of true means the key was taken as a shortcut, so no key press event follows
        // it.
        if (qt_sendShortcutOverrideEvent(focused, 0, AnimationPage::StartStopKey, Qt::NoModifier,
                                         QString(), repeat))
            return;
        QKeyEvent event(QEvent::KeyPress, AnimationPage::StartStopKey, Qt::NoModifier, QString(),
                        repeat);
        QApplication::sendEvent(focused, &event);
    };
    press(false);
    for (int repeat = 0; repeat < repeats; ++repeat)
        press(true);
    QTest::keyRelease(focused, AnimationPage::StartStopKey);
    letEventLoopRun();

    QCOMPARE(clicks.count(), 1);
    QVERIFY(startStop->isChecked());
    QCOMPARE(startStop->text(), QStringLiteral("Stop"));
    // Stops the page again, so its timer is not running when the form is destroyed.
    startStop->click();
}

// Supplies main. The include below brings in the meta-object code, which a Q_OBJECT class declared
// in a .cpp file needs at its end.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
