// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard user sees where the keys act: a focused scroll bar, or the focused legend, is marked
// all round its edge, and the mark moves nothing and covers nothing inside the edge.
#include "startup/application.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace kymalo;

// How the focus reaches the tabs, or what is done on them once it is there.
enum class Reaching { TabKey, ShiftTabKey, WindowOpening, ArrowKeysAfterOpening, ClickAfterTabKey };
Q_DECLARE_METATYPE(Reaching)

namespace {

// How far in from a control's edge its focus mark may reach.
constexpr int MarkDepth = 2;

QList<QRect> layoutOf(const QWidget& page)
{
    QList<QRect> places;
    for (const QWidget* widget : page.findChildren<QWidget*>())
        places.append(QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size()));
    return places;
}

// What the screen shows of the control: the window's painted pixels, not a fresh drawing of the
// control, so that a part left unrepainted when the focus came or went shows too.
QImage onScreen(const QWidget& control)
{
    const QWidget* window = control.window();
    const QPoint corner = control.mapTo(window, QPoint(0, 0));
    return control.screen()
        ->grabWindow(window->winId(), corner.x(), corner.y(), control.width(), control.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool onTheEdge(const QImage& image, int x, int y, int depth)
{
    return x < depth || y < depth || x >= image.width() - depth || y >= image.height() - depth;
}

}  // namespace

class FocusMarkTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void init();
    void cleanup() { closeWindow(); }

    void focusIsMarkedAllRoundWithoutMovingAnything_data();
    void focusIsMarkedAllRoundWithoutMovingAnything();
    void focusedTabIsMarkedOnceTheKeyboardIsUsed_data();
    void focusedTabIsMarkedOnceTheKeyboardIsUsed();

private:
};

void FocusMarkTest::init() { QVERIFY(openWindow(Until::Active)); }

void FocusMarkTest::focusIsMarkedAllRoundWithoutMovingAnything_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");

    QTest::newRow("amplitude bar") << 0 << "scrolla";
    QTest::newRow("wavelength bar") << 0 << "scrolll";
    QTest::newRow("speed bar") << 0 << "scrollv";
    QTest::newRow("green wavelength bar") << 1 << "scrolllb";
    QTest::newRow("legend") << 1 << "Memo1";
}

void FocusMarkTest::focusIsMarkedAllRoundWithoutMovingAnything()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentIndex(page);
    QWidget* target = named(*mForm, control);
    QWidget* sheet = named<QTabWidget>(*mForm, "PageControl1")->currentWidget();
    // The focus rests on the tabs, as when the page was just chosen.
    named<QTabWidget>(*mForm, "PageControl1")->tabBar()->setFocus(Qt::MouseFocusReason);
    letEventLoopRun();
    const QImage unfocused = onScreen(*target);
    const QList<QRect> layout = layoutOf(*sheet);

    target->setFocus(Qt::TabFocusReason);
    letEventLoopRun();
    QVERIFY(target->hasFocus());
    const QImage focused = onScreen(*target);
    QCOMPARE(focused.size(), unfocused.size());
    QCOMPARE(layoutOf(*sheet), layout);

    // The whole outline takes the mark, and nothing deeper in changes.
    const QRgb mark = target->palette().color(QPalette::Highlight).rgb();
    QStringList wrong;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const bool changed = focused.pixel(x, y) != unfocused.pixel(x, y);
            if (onTheEdge(focused, x, y, 1) && focused.pixel(x, y) != mark)
                wrong.append(QStringLiteral("(%1, %2) on the outline is not marked").arg(x).arg(y));
            else if (changed && !onTheEdge(focused, x, y, MarkDepth))
                wrong.append(QStringLiteral("(%1, %2) inside the edge changed").arg(x).arg(y));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char('\n'))));

    // Once the focus has gone, so has the mark.
    named<QTabWidget>(*mForm, "PageControl1")->tabBar()->setFocus(Qt::TabFocusReason);
    letEventLoopRun();
    QCOMPARE(onScreen(*target), unfocused);
}

namespace {

// The ratio of the lighter colour's relative luminance to the darker one's, each plus 0.05, as the
// web's guidelines reckon it.
double contrast(QRgb first, QRgb second)
{
    const auto luminance = [](QRgb rgb) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb))
            + 0.0722 * linear(qBlue(rgb));
    };
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

}  // namespace

void FocusMarkTest::focusedTabIsMarkedOnceTheKeyboardIsUsed_data()
{
    QTest::addColumn<Reaching>("reaching");
    QTest::addColumn<bool>("marked");
    QTest::newRow("Tab") << Reaching::TabKey << true;
    QTest::newRow("Shift+Tab") << Reaching::ShiftTabKey << true;
    QTest::newRow("the window opening") << Reaching::WindowOpening << false;
    QTest::newRow("arrow keys after the window opened") << Reaching::ArrowKeysAfterOpening << true;
    QTest::newRow("a click after Tab") << Reaching::ClickAfterTabKey << false;
}

// Once the keyboard is used on the tabs, the tab in front is marked all round its edge, two pixels
// deep, in a colour that stands out by 3:1 from the pixels just inside the mark and from the page
// just outside the tab; nothing else of the tabs changes. Focus that came by the mouse, or with the
// window, shows no mark, so that the window looks as it was drawn until the keyboard is used.
void FocusMarkTest::focusedTabIsMarkedOnceTheKeyboardIsUsed()
{
    QFETCH(Reaching, reaching);
    QFETCH(bool, marked);
    auto* pages = named<QTabWidget>(*mForm, "PageControl1");
    QTabBar* tabs = pages->tabBar();
    named(*mForm, "scrolla")->setFocus(Qt::MouseFocusReason);
    letEventLoopRun();
    const QImage unfocused = onScreen(*tabs);

    if (reaching == Reaching::WindowOpening || reaching == Reaching::ArrowKeysAfterOpening) {
        QVERIFY(openWindow(Until::Active));
        tabs = named<QTabWidget>(*mForm, "PageControl1")->tabBar();
        tabs->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        tabs->setFocus(reaching == Reaching::ShiftTabKey ? Qt::BacktabFocusReason
                                                         : Qt::TabFocusReason);
    }
    if (reaching == Reaching::ArrowKeysAfterOpening) {
        QTest::keyClick(tabs, Qt::Key_Right);
        QTest::keyClick(tabs, Qt::Key_Left);
    } else if (reaching == Reaching::ClickAfterTabKey) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    }
    letEventLoopRun();
    QVERIFY(tabs->hasFocus());
    QCOMPARE(tabs->currentIndex(), 0);
    const QImage focused = onScreen(*tabs);
    if (!marked) {
        QCOMPARE(focused, unfocused);
        return;
    }

    const QRect tab = tabs->tabRect(0);
    const QRect inside = tab.adjusted(MarkDepth, MarkDepth, -MarkDepth, -MarkDepth);
    const QRgb mark = focused.pixel(tab.left(), tab.center().y());
    QStringList wrong;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const bool onMark = tab.contains(x, y) && !inside.contains(x, y);
            if (onMark && focused.pixel(x, y) != mark)
                wrong.append(QStringLiteral("(%1, %2) on the mark is not marked").arg(x).arg(y));
            else if (!onMark && focused.pixel(x, y) != unfocused.pixel(x, y)
                     && !inside.contains(x, y))
                wrong.append(QStringLiteral("(%1, %2) outside the tab changed").arg(x).arg(y));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char('\n'))));
    // Against the tab's fill just inside, and the other tab and the bar beside it.
    for (const QPoint& near : {QPoint(inside.left(), inside.center().y()),
                               QPoint(tabs->tabRect(1).center().x(), tabs->tabRect(1).top() + 3)}) {
        const double ratio = contrast(mark, focused.pixel(near));
        QVERIFY2(ratio >= 3,
                 qPrintable(QStringLiteral("the mark %1 against %2: %3:1")
                                .arg(QColor(mark).name(), QColor(focused.pixel(near)).name())
                                .arg(ratio, 0, 'f', 2)));
    }
}

QTEST_MAIN(FocusMarkTest)
#include "focus_mark_test.moc"
