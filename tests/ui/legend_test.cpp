// SPDX-License-Identifier: GPL-3.0-or-later
// The legend of the two-wave page shows its eleven lines from the first, whatever is pressed,
// wheeled or dragged over it; its text can still be selected and copied.
#include "startup/application.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace kymalo;

// The legend's text starts this far into its box: the text's own margin.
constexpr int TextMargin = 1;

using KeyPresses = QList<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
// The test data columns pass their values through Qt's meta-type system, so the list must be
// declared to it before addColumn and QFETCH can use it. The alias also keeps the comma of
// std::pair out of the macro's argument.
Q_DECLARE_METATYPE(KeyPresses)

// Counts the events of one type that reach an object, for as long as it lives.
class EventCounter : public QObject {
public:
    // Holds references only: the target and the count must both outlive the counter, whose
    // destructor still calls the target. In the drag test the count is therefore declared before
    // its counter.
    EventCounter(QObject& target, QEvent::Type type, int& count)
        : mTarget(target), mType(type), mCount(count)
    {
        mTarget.installEventFilter(this);
    }
    ~EventCounter() override { mTarget.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &mTarget && event->type() == mType)
            ++mCount;
        // False lets the event go on to the target. Returning true would swallow the timer ticks,
        // and the text box would not try to scroll at all.
        return false;
    }

private:
    QObject& mTarget;
    QEvent::Type mType;
    int& mCount;
};

// Works by comparison with a baseline. For every test and data row, init() opens a new window and
// records where the last line lies and how the box looks; the test then sends its input and asks
// whatMoved() and shown() whether anything differs from that start. cleanup() closes the window,
// so no scroll or selection is carried into the next row.
class LegendTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void init();
    void cleanup() { closeWindow(); }

    void keysLeaveEveryLineInView_data();
    void keysLeaveEveryLineInView();
    void wheelNeitherScrollsNorZooms_data();
    void wheelNeitherScrollsNorZooms();
    void dragPastTheEdgeSelectsWithoutScrolling();
    void textCanStillBeCopied();

private:
    // Empty when the first line is at the top and the last one whole in view.
    QString whatMoved() const;
    // A grab holds the whole box, scroll bars and selection highlight included, so comparing two
    // of them finds changes that the positions in whatMoved() do not show.
    QImage shown() const { return named<QPlainTextEdit>(*mForm, "Memo1")->grab().toImage(); }

    QImage mAtStart;
    int mLastLineTop = 0;
};

void LegendTest::init()
{
    QVERIFY(openWindow(Until::Active));
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(named(*mForm, "TabSheet2"));
    // The page must be the current one by now: a widget on a hidden page does not get the focus,
    // and the check on the next line would fail.
    named<QPlainTextEdit>(*mForm, "Memo1")->setFocus(Qt::TabFocusReason);
    QVERIFY(named<QPlainTextEdit>(*mForm, "Memo1")->hasFocus());
    // A cursor of its own on the same document: moving it to the end leaves the box's own cursor
    // where it is and scrolls nothing.
    QTextCursor end(named<QPlainTextEdit>(*mForm, "Memo1")->document());
    end.movePosition(QTextCursor::End);
    mLastLineTop = named<QPlainTextEdit>(*mForm, "Memo1")->cursorRect(end).top();
    // Eleven lines, the last one in view down to its baseline (checked for every font elsewhere).
    QCOMPARE(named<QPlainTextEdit>(*mForm, "Memo1")->document()->lineCount(), 11);
    QVERIFY(mLastLineTop < named<QPlainTextEdit>(*mForm, "Memo1")->viewport()->height());
    // Comes after mLastLineTop is set, since whatMoved() compares with it. At this point the call
    // really tests the first line and the left edge.
    QCOMPARE(whatMoved(), QString());
    mAtStart = shown();
}

// Returns a sentence rather than a bool so that a failed QCOMPARE against the empty string prints
// what moved and by how much.
QString LegendTest::whatMoved() const
{
    const QPlainTextEdit& memo = *named<QPlainTextEdit>(*mForm, "Memo1");
    const QTextDocument& legend = *memo.document();
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    // Where the text box would draw its cursor at the first and at the last character.
    const QRect first = memo.cursorRect(QTextCursor(legend.firstBlock()));
    const QRect last = memo.cursorRect(end);
    // The first line is tested twice: by where it is drawn and by which block lies at the top of
    // the box. Scrolled down by one line, the box would have block 1 there instead of 0.
    if (first.top() != TextMargin
        || memo.cursorForPosition(QPoint(TextMargin, TextMargin)).blockNumber() != 0)
        return QStringLiteral(
                   "the first line is out of place: its top at %1, block %2 at the top of the box")
            .arg(first.top())
            .arg(memo.cursorForPosition(QPoint(TextMargin, TextMargin)).blockNumber());
    // Catches a change of line height, which leaves the first line in place. If each of the eleven
    // lines grew by one pixel, the last would start ten pixels lower.
    if (last.top() != mLastLineTop)
        return QStringLiteral("the last line has moved from %1 to %2")
            .arg(mLastLineTop)
            .arg(last.top());
    if (first.left() != TextMargin)
        return QStringLiteral("the text is shifted sideways, to %1").arg(first.left());
    return QString();
}

void LegendTest::keysLeaveEveryLineInView_data()
{
    QTest::addColumn<KeyPresses>("keys");

    // Twelve copies, made by the constructor in parentheses. Ten steps lead from the first line to
    // the eleventh, so the last two presses push against the end of the text.
    const KeyPresses twelveDowns(12, {Qt::Key_Down, Qt::NoModifier});
    QTest::newRow("Space") << KeyPresses{{Qt::Key_Space, Qt::NoModifier}};
    QTest::newRow("Page Down") << KeyPresses{{Qt::Key_PageDown, Qt::NoModifier}};
    QTest::newRow("End") << KeyPresses{{Qt::Key_End, Qt::NoModifier}};
    QTest::newRow("Ctrl+End") << KeyPresses{{Qt::Key_End, Qt::ControlModifier}};
    QTest::newRow("twelve Down") << twelveDowns;
    QTest::newRow("twelve Down, then Page Up and Right") << twelveDowns
            + KeyPresses{{Qt::Key_PageUp, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}};
    QTest::newRow("Shift+Space after End")
        << KeyPresses{{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Space, Qt::ShiftModifier}};
}

void LegendTest::keysLeaveEveryLineInView()
{
    QFETCH(KeyPresses, keys);
    for (const auto& [key, modifiers] : keys)
        QTest::keyClick(named<QPlainTextEdit>(*mForm, "Memo1"), key, modifiers);
    // Scrolling or repainting that the keys have only queued must happen before the comparisons,
    // or it would go unseen.
    letEventLoopRun();
    QCOMPARE(whatMoved(), QString());
    QCOMPARE(shown(), mAtStart);
}

void LegendTest::wheelNeitherScrollsNorZooms_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // Wheel angles count eighths of a degree, and 120 is one notch of 15 degrees. The test sends
    // each row three times, so this one turns three notches and the next one fifteen.
    QTest::newRow("one notch down") << QPoint(0, -120) << QPoint() << Qt::KeyboardModifiers();
    QTest::newRow("five notches down") << QPoint(0, -600) << QPoint() << Qt::KeyboardModifiers();
    QTest::newRow("a touchpad's pixels")
        << QPoint(0, -120) << QPoint(0, -40) << Qt::KeyboardModifiers();
    QTest::newRow("sideways") << QPoint(-120, 0) << QPoint() << Qt::KeyboardModifiers();
    QTest::newRow("Ctrl, that zooms in")
        << QPoint(0, 360) << QPoint() << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl, that zooms out")
        << QPoint(0, -360) << QPoint() << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void LegendTest::wheelNeitherScrollsNorZooms()
{
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Wheel and mouse events go to the viewport, the child that shows the text; keys go to the box
    // itself.
    QWidget* surface = named<QPlainTextEdit>(*mForm, "Memo1")->viewport();
    // Copied before the wheel turns, because zooming a text box changes its font.
    const QFont font = named<QPlainTextEdit>(*mForm, "Memo1")->font();
    const QPoint at = surface->rect().center();
    for (int turn = 0; turn < 3; ++turn) {
        QWheelEvent wheel(at, surface->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface, &wheel);
    }
    letEventLoopRun();
    QCOMPARE(whatMoved(), QString());
    QCOMPARE(named<QPlainTextEdit>(*mForm, "Memo1")->font(), font);
    QCOMPARE(shown(), mAtStart);
}

void LegendTest::dragPastTheEdgeSelectsWithoutScrolling()
{
    QWidget* surface = named<QPlainTextEdit>(*mForm, "Memo1")->viewport();
    const QPoint below(surface->width() / 2, surface->height() + 40);
    QPlainTextEdit* memo = named<QPlainTextEdit>(*mForm, "Memo1");
    // While a drag rests beyond its edge, the text box tries to scroll at each tick of a timer of
    // its own, which no other timer of it shares: let it try three times.
    int scrollTries = 0;
    EventCounter tries(*memo, QEvent::Timer, scrollTries);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(4, 6));
    QTest::mouseMove(surface, QPoint(surface->width() / 2, surface->height() / 2));
    // The real pointer has to be beyond the edge too: at each tick of its scroll timer the box
    // asks where the pointer is, and not where the last mouse event was.
    QCursor::setPos(surface->mapToGlobal(below));
    QTest::mouseMove(surface, below);
    QTRY_VERIFY_WITH_TIMEOUT(scrollTries >= 3, 5000);
    // Tested with the button still down and again after the release, so that a scroll which the
    // release undoes or causes is found as well.
    QCOMPARE(whatMoved(), QString());
    QTest::mouseRelease(surface, Qt::LeftButton, {}, below);
    QCOMPARE(whatMoved(), QString());
    // Without a selection the drag would have done nothing, and the checks above would prove
    // nothing.
    QVERIFY(named<QPlainTextEdit>(*mForm, "Memo1")->textCursor().hasSelection());
}

void LegendTest::textCanStillBeCopied()
{
    QTest::keyClick(named<QPlainTextEdit>(*mForm, "Memo1"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(named<QPlainTextEdit>(*mForm, "Memo1"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             named<QPlainTextEdit>(*mForm, "Memo1")->toPlainText());
    // Two empty texts would also have compared equal; the known first word rules that out.
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Légende:")));
    QCOMPARE(whatMoved(), QString());
}

QTEST_MAIN(LegendTest)
#include "legend_test.moc"
