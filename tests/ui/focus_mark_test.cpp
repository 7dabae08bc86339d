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

#include <memory>

using namespace kymalo;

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

QTEST_MAIN(FocusMarkTest)
#include "focus_mark_test.moc"
