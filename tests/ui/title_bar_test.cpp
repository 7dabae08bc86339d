// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own title bar, as the Wayland desktops without frames of their own show it, here on
// a window of the test's own with the window's size and title: its buttons act only when pressed
// and released on them, stand where they stood, one spacing apart, and are buttons for a screen
// reader; Alt+F4 closes the window and Alt+Space opens its menu, whose entries act.
#include "widgets/title_bar.h"

#include "pixels.h"
#include "startup/application.h"
#include "window_probe.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace kymalo;

namespace {

// Where the test presses and where it lets go.
enum class Spot { Minimise, Close, Caption };

}  // namespace

Q_DECLARE_METATYPE(Spot)

namespace {

// What became of the window.
enum class Outcome { Unchanged, Minimised, Closed };

constexpr QSize ClientSize{1011, 476};

}  // namespace

Q_DECLARE_METATYPE(Outcome)

class TitleBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void init();
    void cleanup();

    void buttonsActOnlyWhenPressedAndReleasedOnThem_data();
    void buttonsActOnlyWhenPressedAndReleasedOnThem();
    void buttonsStandOneSpacingApartAtTheRight();
    void buttonsAreButtonsForAScreenReader_data();
    void buttonsAreButtonsForAScreenReader();
    void altF4ClosesTheWindow();
    void altSpaceOpensTheWindowsMenu_data();
    void altSpaceOpensTheWindowsMenu();

private:
    QPoint centreOf(Spot spot) const;
    Outcome outcome() const;
    QMenu* windowMenu() const { return mBar->findChild<QMenu*>(QStringLiteral("WindowMenu")); }

    std::unique_ptr<QWidget> mWindow;
    TitleBar* mBar = nullptr;
};

// A window as the program makes it where it draws its own frame: frameless, its client area
// grown by the frame, the bar across its top.
void TitleBarTest::init()
{
    mWindow = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    mWindow->setWindowTitle(QStringLiteral("Des Kymalo"));
    mWindow->setWindowIcon(QIcon(QStringLiteral(":/kymalo.ico")));
    mWindow->setFixedSize(ClientSize.grownBy(TitleBar::FrameMargins));
    mBar = new TitleBar(mWindow.get());
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
}

void TitleBarTest::cleanup()
{
    for (QMenu* menu : mWindow->findChildren<QMenu*>())
        menu->close();
    mWindow.reset();
}

QPoint TitleBarTest::centreOf(Spot spot) const
{
    switch (spot) {
    case Spot::Minimise:
        return mBar->minimiseButton().center();
    case Spot::Close:
        return mBar->closeButton().center();
    case Spot::Caption:
        break;
    }
    return mBar->rect().center();
}

Outcome TitleBarTest::outcome() const
{
    if (!mWindow->isVisible())
        return Outcome::Closed;
    return mWindow->isMinimized() ? Outcome::Minimised : Outcome::Unchanged;
}

void TitleBarTest::buttonsActOnlyWhenPressedAndReleasedOnThem_data()
{
    QTest::addColumn<Spot>("pressed");
    QTest::addColumn<Spot>("released");
    QTest::addColumn<Outcome>("expected");
    QTest::newRow("minimise") << Spot::Minimise << Spot::Minimise << Outcome::Minimised;
    QTest::newRow("close") << Spot::Close << Spot::Close << Outcome::Closed;
    QTest::newRow("pressed on minimise, released on close")
        << Spot::Minimise << Spot::Close << Outcome::Unchanged;
    QTest::newRow("pressed on close, released on minimise")
        << Spot::Close << Spot::Minimise << Outcome::Unchanged;
    QTest::newRow("pressed on close, released on the caption")
        << Spot::Close << Spot::Caption << Outcome::Unchanged;
    QTest::newRow("pressed on the caption, released on close")
        << Spot::Caption << Spot::Close << Outcome::Unchanged;
}

// The press goes to what lies under it, which keeps the mouse until the release, as Qt's own
// buttons do; the release is delivered there, wherever it lies.
void TitleBarTest::buttonsActOnlyWhenPressedAndReleasedOnThem()
{
    QFETCH(Spot, pressed);
    QFETCH(Spot, released);
    QFETCH(Outcome, expected);
    const QPoint at = centreOf(pressed);
    QWidget* under = mBar->childAt(at) != nullptr ? mBar->childAt(at) : mBar;
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(mBar, at));
    const QPoint to = centreOf(released);
    QTest::mouseMove(under, under->mapFrom(mBar, to));
    QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(mBar, to));
    letEventLoopRun();
    QCOMPARE(outcome(), expected);
}

// The glyphs, in the pixels: the close button's cross ends 8 + 5 pixels from the bar's right end,
// the minimise line stands one button of 18 and a spacing of 5 to the left of the cross, and
// nothing else is drawn at the bar's right end.
void TitleBarTest::buttonsStandOneSpacingApartAtTheRight()
{
    const QImage bar = pictureOf(*mBar);
    const QColor ground = mBar->palette().color(QPalette::Window);
    const PixelTest ink = [ground](QRgb pixel) {
        return std::abs(qGray(pixel) - qGray(ground.rgb())) > 40;
    };
    const int width = bar.width();
    const QRect rightEnd(width - 70, 0, 70, bar.height());
    const QRect drawn = pixelBounds(bar, ink, rightEnd);
    QVERIFY(!drawn.isNull());
    // 18 - 2 x 5 = 8 pixels of glyph in each button, the pen half a pixel either way.
    QVERIFY2(std::abs(drawn.right() - (width - 8 - 5)) <= 1,
             qPrintable(QString::number(drawn.right())));
    QVERIFY2(std::abs(drawn.left() - (width - 8 - 18 - 5 - 18 + 5)) <= 1,
             qPrintable(QString::number(drawn.left())));
    // Between the two glyphs: the close glyph's inset, the spacing and the minimise glyph's.
    const QRect gap(width - 8 - 18 - 5 - 5 + 1, 0, 5 + 5 + 5 - 2, bar.height());
    QCOMPARE(countPixels(bar, ink, gap), 0);
    QVERIFY(countPixels(bar, ink, QRect(width - 8 - 18 + 5, 0, 8, bar.height())) > 0);
    QVERIFY(countPixels(bar, ink, QRect(width - 8 - 18 - 5 - 18 + 5, 0, 8, bar.height())) > 0);
}

void TitleBarTest::buttonsAreButtonsForAScreenReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Outcome>("pressed");
    QTest::newRow("Réduire") << QStringLiteral("Réduire") << Outcome::Minimised;
    QTest::newRow("Fermer") << QStringLiteral("Fermer") << Outcome::Closed;
}

// The title bar's children in the accessible tree are its two buttons, each a push button with
// its name, whose press action does what a click does.
void TitleBarTest::buttonsAreButtonsForAScreenReader()
{
    QFETCH(QString, name);
    QFETCH(Outcome, pressed);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(mBar);
    QVERIFY(bar != nullptr);
    QStringList names;
    QAccessibleInterface* found = nullptr;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* child = bar->child(i);
        QCOMPARE(child->role(), QAccessible::Button);
        names << child->text(QAccessible::Name);
        if (child->text(QAccessible::Name) == name)
            found = child;
    }
    QCOMPARE(names.size(), 2);
    QVERIFY2(found != nullptr, qPrintable(names.join(QStringLiteral(", "))));
    QVERIFY(found->actionInterface() != nullptr);
    QVERIFY(found->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // A button pressed this way shows itself down for a moment before it acts.
    found->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(outcome(), pressed);
}

void TitleBarTest::altF4ClosesTheWindow()
{
    QTest::keyClick(mWindow.get(), Qt::Key_F4, Qt::AltModifier);
    letEventLoopRun();
    QCOMPARE(outcome(), Outcome::Closed);
}

void TitleBarTest::altSpaceOpensTheWindowsMenu_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<Outcome>("expected");
    // Déplacer hands the move to the desktop, which the offscreen one does not do.
    QTest::newRow("Déplacer") << 0 << Outcome::Unchanged;
    QTest::newRow("Réduire") << 1 << Outcome::Minimised;
    QTest::newRow("Fermer") << 2 << Outcome::Closed;
}

// Alt+Space opens the menu under the icon with Déplacer, Réduire and Fermer, nothing more, the
// first one active; the arrow keys and Return choose an entry, which acts.
void TitleBarTest::altSpaceOpensTheWindowsMenu()
{
    QFETCH(int, downs);
    QFETCH(Outcome, expected);
    QTest::keyClick(mWindow.get(), Qt::Key_Space, Qt::AltModifier);
    QMenu* menu = windowMenu();
    QVERIFY(menu != nullptr);
    QTRY_VERIFY(menu->isVisible());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text();
    }
    QCOMPARE(entries, (QStringList{"Déplacer", "Réduire", "Fermer"}));
    QVERIFY(menu->activeAction() != nullptr);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Déplacer"));
    QVERIFY(menu->geometry().top() >= mBar->mapToGlobal(QPoint(0, mBar->height())).y());
    for (int down = 0; down < downs; ++down)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    letEventLoopRun();
    QVERIFY(!menu->isVisible());
    QCOMPARE(outcome(), expected);
}

QTEST_MAIN(TitleBarTest)
#include "title_bar_test.moc"
