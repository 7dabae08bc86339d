// SPDX-License-Identifier: GPL-3.0-or-later
// What the window draws, looked at in its pixels: the charts' bevels, frames, axis ends and labels,
// the curves and the source dot, and the backgrounds around them. The ticks are the handlers
// called directly, as the other page tests do when no timer matters.
#include "pixels.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace kymalo;

namespace {

// The curves' colours, as the layout gives them: not the program's own constants, which a slip
// could change with the pictures.
const QColor Red{255, 0, 0};
const QColor Green{0, 128, 0};
const QColor Blue{0, 0, 255};
const QColor Black{0, 0, 0};

// The vertical ranges the charts must have.
constexpr double WaveTop = 100;
constexpr double PairTop = 50;

// The row of the frame on which a value lies when the vertical range is -top to top: -top on the
// frame's bottom row, top on its top row.
double rowOf(const Chart& chart, double value, double top)
{
    const QRect frame = chart.plotArea();
    return frame.bottom() - (value + top) / (2 * top) * (frame.height() - 1);
}

QColor panelOf(Chart& chart) { return pictureOf(chart).pixelColor(2, 2); }

QColor mostCommonColour(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    }
    return QColor::fromRgb(common);
}

// A part of the window as it shows there, over what lies behind it: a grab of the part alone would
// fill in its background colour whether the part paints one or not.
QImage seenIn(QWidget& window, const QWidget& part)
{
    return pictureOf(window).copy(QRect(part.mapTo(&window, QPoint(0, 0)), part.size()));
}

// Where the dot of the source strip lies: every pixel inside the frame's lines that is not panel.
QRect dotBounds(Chart& strip)
{
    const QImage picture = pictureOf(strip);
    return pixelBounds(picture, failing(exactly(panelOf(strip))),
                       strip.plotArea().adjusted(1, 1, -1, -1));
}

}  // namespace

class DrawingTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void axisLabelsGroupThousandsInTheWindowsLocale_data();
    void axisLabelsGroupThousandsInTheWindowsLocale();
    void axisLabelsFollowALocaleChange();

    void bevelLiesOnTheOutermostPixels_data();
    void bevelLiesOnTheOutermostPixels();
    void sourceStripShadowsTheWaveChartsEdge();
    void gridAndTicksEndOnTheFrame_data();
    void gridAndTicksEndOnTheFrame();
    void wavesAreDrawnWholeUpToTheFrame();

    void hiddenCurvesAreNotDrawn_data();
    void hiddenCurvesAreNotDrawn();

    void sourceDotStandsLevelWithTheWaveInTheMiddleOfTheStrip_data();
    void sourceDotStandsLevelWithTheWaveInTheMiddleOfTheStrip();
    void sourceDotIsTenPixelsAcrossWithABlackOutline();
    void sourceStripDrawsNoAxesLabelsOrGrid();

    void backgroundsAreTheButtonFace_data();
    void backgroundsAreTheButtonFace();

private:
    [[nodiscard]] bool openForm();

    QPalette mStartPalette;
};

void DrawingTest::initTestCase()
{
    configureApplication(*qApp);
    mStartPalette = QApplication::palette();
}

bool DrawingTest::openForm() { return openWindow(); }

void DrawingTest::cleanup()
{
    closeWindow();
    QLocale::setDefault(QLocale::system());
    QApplication::setPalette(mStartPalette);
}

void DrawingTest::axisLabelsGroupThousandsInTheWindowsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("thousand");

    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "1,000";
    // Qt 6.4 groups French digits with a narrow no-break space.
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France)
                           << QStringLiteral("1\u202F000");
    QTest::newRow("C, which groups nothing") << QLocale::c() << "1000";
}

void DrawingTest::axisLabelsGroupThousandsInTheWindowsLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, thousand);
    QLocale::setDefault(locale);
    QVERIFY(openForm());
    mForm->Timer2Timer();
    mForm->Timer1Timer();
    letEventLoopRun();

    for (int page : {0, 1}) {
        named<QTabWidget>(*mForm, "PageControl1")->setCurrentIndex(page);
        Chart* chart = page == 0 ? named<Chart>(*mForm, "Chart2") : named<Chart>(*mForm, "Chart1");
        pictureOf(*chart);
        QCOMPARE(chart->xAxis->tickVector().constLast(), 1000.0);
        QCOMPARE(chart->xAxis->tickVectorLabels().constLast(), thousand);
    }
}

void DrawingTest::axisLabelsFollowALocaleChange()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(openForm());
    mForm->Timer2Timer();
    letEventLoopRun();
    const QImage english = pictureOf(*named<Chart>(*mForm, "Chart2"));
    QCOMPARE(named<Chart>(*mForm, "Chart2")->xAxis->tickVectorLabels().constLast(),
             QStringLiteral("1,000"));

    mForm->setLocale(QLocale(QLocale::French, QLocale::France));
    letEventLoopRun();
    const QImage french = pictureOf(*named<Chart>(*mForm, "Chart2"));
    QCOMPARE(named<Chart>(*mForm, "Chart2")->xAxis->tickVectorLabels().constLast(),
             QStringLiteral("1\u202F000"));
    QVERIFY(french != english);

    // The other page's chart follows as well, though it was not shown when the locale changed.
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(named(*mForm, "TabSheet2"));
    pictureOf(*named<Chart>(*mForm, "Chart1"));
    QCOMPARE(named<Chart>(*mForm, "Chart1")->xAxis->tickVectorLabels().constLast(),
             QStringLiteral("1\u202F000"));
}

void DrawingTest::bevelLiesOnTheOutermostPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Chart1") << "Chart1";
    QTest::newRow("Chart2") << "Chart2";
    QTest::newRow("Chart3") << "Chart3";
}

// Light along the top and the left, dark along the bottom and the right, each on the chart's own
// outermost pixels; the panel starts right inside; the plot's frame is black all round.
void DrawingTest::bevelLiesOnTheOutermostPixels()
{
    QFETCH(QString, name);
    QVERIFY(openForm());
    auto* chart = named<Chart>(*mForm, name);
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(chart->parentWidget());
    const QImage picture = pictureOf(*chart);
    const int w = picture.width();
    const int h = picture.height();
    const QColor light = chart->palette().color(QPalette::Light);
    const QColor dark = chart->palette().color(QPalette::Dark);
    const QColor panel = panelOf(*chart);

    QVERIFY(allPixels(picture, exactly(light), QRect(0, 0, w - 1, 1)));
    QVERIFY(allPixels(picture, exactly(light), QRect(0, 0, 1, h - 1)));
    QVERIFY(allPixels(picture, exactly(dark), QRect(0, h - 1, w, 1)));
    QVERIFY(allPixels(picture, exactly(dark), QRect(w - 1, 0, 1, h)));
    QVERIFY(allPixels(picture, exactly(panel), QRect(1, h - 2, 3, 1)));
    QVERIFY(allPixels(picture, exactly(panel), QRect(w - 2, 1, 1, 3)));

    const QRect frame = chart->plotArea();
    QVERIFY(allPixels(picture, exactly(Black), QRect(frame.left(), frame.top(), frame.width(), 1)));
    QVERIFY(
        allPixels(picture, exactly(Black), QRect(frame.left(), frame.bottom(), frame.width(), 1)));
    QVERIFY(
        allPixels(picture, exactly(Black), QRect(frame.left(), frame.top(), 1, frame.height())));
    QVERIFY(
        allPixels(picture, exactly(Black), QRect(frame.right(), frame.top(), 1, frame.height())));
}

// The strip lies over the wave chart's left-most column, so that column shows the strip's shadow.
void DrawingTest::sourceStripShadowsTheWaveChartsEdge()
{
    QVERIFY(openForm());
    const QImage page = pictureOf(*named(*mForm, "TabSheet1"));
    const QRect strip = named<Chart>(*mForm, "Chart3")->geometry();
    QCOMPARE(strip.right(), named<Chart>(*mForm, "Chart2")->x());
    const QColor dark = named<Chart>(*mForm, "Chart3")->palette().color(QPalette::Dark);
    QVERIFY(allPixels(page, exactly(dark), QRect(strip.right(), strip.top(), 1, strip.height())));
}

void DrawingTest::gridAndTicksEndOnTheFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("top");

    QTest::newRow("Chart2") << "Chart2" << WaveTop;
    QTest::newRow("Chart1") << "Chart1" << PairTop;
}

// The upper end of the vertical range lies on the frame's top row and x = 1000 on its right-most
// column: their tick marks are there, and no grid line stands outside the frame.
void DrawingTest::gridAndTicksEndOnTheFrame()
{
    QFETCH(QString, name);
    QFETCH(double, top);
    QVERIFY(openForm());
    auto* chart = named<Chart>(*mForm, name);
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(chart->parentWidget());
    const QImage picture = pictureOf(*chart);
    const QRect frame = chart->plotArea();
    const QColor panel = panelOf(*chart);

    QCOMPARE(chart->yAxis->tickVector().constLast(), top);
    QVERIFY(exactly(Black)(picture.pixel(frame.left() - 2, frame.top())));
    QVERIFY(exactly(panel)(picture.pixel(frame.left() - 2, frame.top() - 1)));
    QCOMPARE(chart->xAxis->tickVector().constLast(), 1000.0);
    QVERIFY(exactly(Black)(picture.pixel(frame.right(), frame.bottom() + 2)));
    QVERIFY(exactly(panel)(picture.pixel(frame.right() + 1, frame.bottom() + 2)));

    QVERIFY(
        allPixels(picture, exactly(panel), QRect(frame.left(), frame.top() - 1, frame.width(), 1)));
    QVERIFY(allPixels(picture, exactly(panel),
                      QRect(frame.right() + 1, frame.top(), 1, frame.height())));
}

// At amplitude 100 the crests lie on the frame's top row and the troughs on its bottom row, the
// wave's last point on its right-most column, and no column in between misses the wave: nothing
// is cut off, and the range is -100 to 100. On the other page the red crests (20) lie on their
// row of the range -50 to 50, and the curves reach the frame's right-most column too.
void DrawingTest::wavesAreDrawnWholeUpToTheFrame()
{
    QVERIFY(openForm());
    named<QScrollBar>(*mForm, "scrolla")->setValue(0);
    QCOMPARE(mForm->state().SingleAmplitude, 100.0);
    mForm->Timer2Timer();
    letEventLoopRun();
    const QImage wave = pictureOf(*named<Chart>(*mForm, "Chart2"));
    const QRect frame = named<Chart>(*mForm, "Chart2")->plotArea();
    QCOMPARE(pixelBounds(wave, exactly(Red)), frame);
    for (int x = frame.left(); x <= frame.right(); ++x)
        QVERIFY2(countPixels(wave, exactly(Red), QRect(x, frame.top(), 1, frame.height())) > 0,
                 qPrintable(QStringLiteral("no wave in column %1").arg(x)));

    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(named(*mForm, "TabSheet2"));
    mForm->Timer1Timer();
    letEventLoopRun();
    const QImage pair = pictureOf(*named<Chart>(*mForm, "Chart1"));
    const QRect pairFrame = named<Chart>(*mForm, "Chart1")->plotArea();
    const QRect red = pixelBounds(pair, exactly(Red));
    QCOMPARE(red.top(), qRound(rowOf(*named<Chart>(*mForm, "Chart1"), 20, PairTop)));
    QCOMPARE(red.bottom(), qRound(rowOf(*named<Chart>(*mForm, "Chart1"), -20, PairTop)));
    for (const QColor& colour : {Red, Green, Blue}) {
        const QRect curve = pixelBounds(pair, exactly(colour));
        QCOMPARE(curve.left(), pairFrame.left());
        QCOMPARE(curve.right(), pairFrame.right());
    }
}

void DrawingTest::hiddenCurvesAreNotDrawn_data()
{
    QTest::addColumn<QList<int>>("unticked");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("green");
    QTest::addColumn<bool>("blue");

    QTest::newRow("Onde  rouge unticked") << QList<int>{1} << false << true << true;
    QTest::newRow("Onde verte unticked") << QList<int>{2} << true << false << true;
    QTest::newRow("Somme unticked") << QList<int>{3} << true << true << false;
    QTest::newRow("all three unticked") << QList<int>{1, 2, 3} << false << false << false;
}

// An unticked curve leaves no pixel of its colour on the chart, and ticked again it is there at
// once, without waiting for a tick.
void DrawingTest::hiddenCurvesAreNotDrawn()
{
    QFETCH(QList<int>, unticked);
    QFETCH(bool, red);
    QFETCH(bool, green);
    QFETCH(bool, blue);
    QVERIFY(openForm());
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(named(*mForm, "TabSheet2"));
    mForm->Timer1Timer();
    letEventLoopRun();
    QCheckBox* const boxes[] = {nullptr, named<QCheckBox>(*mForm, "chw1"),
                                named<QCheckBox>(*mForm, "chw2"), named<QCheckBox>(*mForm, "chw3")};

    for (const int box : unticked)
        boxes[box]->click();
    letEventLoopRun();
    QImage picture = pictureOf(*named<Chart>(*mForm, "Chart1"));
    QCOMPARE(countPixels(picture, exactly(Red)) > 0, red);
    QCOMPARE(countPixels(picture, exactly(Green)) > 0, green);
    QCOMPARE(countPixels(picture, exactly(Blue)) > 0, blue);

    for (const int box : unticked)
        boxes[box]->click();
    letEventLoopRun();
    picture = pictureOf(*named<Chart>(*mForm, "Chart1"));
    for (const QColor& colour : {Red, Green, Blue})
        QVERIFY(countPixels(picture, exactly(colour)) > 0);
}

void DrawingTest::sourceDotStandsLevelWithTheWaveInTheMiddleOfTheStrip_data()
{
    QTest::addColumn<int>("amplitudeBar");
    QTest::addColumn<int>("ticksBefore");

    QTest::newRow("the first tick at the defaults: -9.4") << 50 << 0;
    QTest::newRow("amplitude 100 falling: -80.9") << 0 << 4;
    QTest::newRow("amplitude 100 rising: 72.9") << 0 << 20;
}

// The dot's centre lies on the row of the source's value in the strip's range of -100 to 100, in
// the middle of the strip's plot, and that row is the one where the wave starts, on the page.
void DrawingTest::sourceDotStandsLevelWithTheWaveInTheMiddleOfTheStrip()
{
    QFETCH(int, amplitudeBar);
    QFETCH(int, ticksBefore);
    QVERIFY(openForm());
    named<QScrollBar>(*mForm, "scrolla")->setValue(amplitudeBar);
    for (int tick = 0; tick < ticksBefore; ++tick)
        mForm->Timer2Timer();
    mForm->Timer2Timer();
    letEventLoopRun();
    const double source = seriesNamed<PointSeries>(*mForm, "Series4")->point(0).y();
    QCOMPARE(seriesNamed<LineSeries>(*mForm, "Series3")->point(0).y(), source);

    Chart& strip = *named<Chart>(*mForm, "Chart3");
    Chart& waveChart = *named<Chart>(*mForm, "Chart2");
    const QRect stripFrame = strip.plotArea();
    const QRect waveFrame = waveChart.plotArea();
    // Both plots span the same rows of the page.
    QCOMPARE(strip.y() + stripFrame.top(), waveChart.y() + waveFrame.top());
    QCOMPARE(stripFrame.height(), waveFrame.height());

    const QRect dot = dotBounds(strip);
    QVERIFY(!dot.isNull());
    const double dotMiddleRow = (dot.top() + dot.bottom() + 1) / 2.0;
    const double sourceRow = rowOf(strip, source, WaveTop);
    QVERIFY2(std::abs(dotMiddleRow - sourceRow) <= 0.5,
             qPrintable(QStringLiteral("dot centred on row %1, the source's row is %2")
                            .arg(dotMiddleRow)
                            .arg(sourceRow)));
    const double dotMiddleColumn = (dot.left() + dot.right() + 1) / 2.0;
    const double stripMiddle = (stripFrame.left() + stripFrame.right()) / 2.0;
    QVERIFY2(std::abs(dotMiddleColumn - stripMiddle) <= 0.5,
             qPrintable(QStringLiteral("dot centred on column %1 of a plot centred on %2")
                            .arg(dotMiddleColumn)
                            .arg(stripMiddle)));

    const QImage wave = pictureOf(waveChart);
    QVERIFY(exactly(Red)(wave.pixel(waveFrame.left(), qRound(rowOf(waveChart, source, WaveTop)))));
}

// A circle of half-size 5 outlined by a black line one pixel wide: the outline's middle is 10
// pixels across, its outer edge 11, which touches 12 pixel columns and rows; red inside, and
// black at its rim where red alone would stay bright.
void DrawingTest::sourceDotIsTenPixelsAcrossWithABlackOutline()
{
    QVERIFY(openForm());
    mForm->Timer2Timer();
    letEventLoopRun();
    const QRect dot = dotBounds(*named<Chart>(*mForm, "Chart3"));
    QCOMPARE(dot.size(), QSize(12, 12));

    const QImage picture = pictureOf(*named<Chart>(*mForm, "Chart3"));
    const QPoint centre(dot.left() + dot.width() / 2, dot.top() + dot.height() / 2);
    QVERIFY(exactly(Red)(picture.pixel(centre)));
    for (const QPoint rim :
         {QPoint(dot.left() + 1, centre.y()), QPoint(dot.right() - 1, centre.y()),
          QPoint(centre.x(), dot.top() + 1), QPoint(centre.x(), dot.bottom() - 1)}) {
        const QColor colour = picture.pixelColor(rim);
        QVERIFY2(colour.red() <= 160,
                 qPrintable(QStringLiteral("rim pixel %1").arg(colour.name())));
    }
}

// The strip shows its panel, bevel, frame and dot, and nothing else: no axis, label or grid.
void DrawingTest::sourceStripDrawsNoAxesLabelsOrGrid()
{
    QVERIFY(openForm());
    Chart& strip = *named<Chart>(*mForm, "Chart3");
    const PixelTest stillPart = [&strip](QRgb pixel) {
        return exactly(panelOf(strip))(pixel) || exactly(Black)(pixel)
            || exactly(strip.palette().color(QPalette::Light))(pixel)
            || exactly(strip.palette().color(QPalette::Dark))(pixel);
    };
    QVERIFY(allPixels(pictureOf(strip), stillPart, QRect(QPoint(0, 0), strip.size())));

    mForm->Timer2Timer();
    letEventLoopRun();
    const QRect dot = dotBounds(strip);
    const QImage picture = pictureOf(strip);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!dot.contains(x, y))
                QVERIFY2(stillPart(picture.pixel(x, y)),
                         qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        }
    }
}

void DrawingTest::backgroundsAreTheButtonFace_data()
{
    QTest::addColumn<QColor>("button");

    QTest::newRow("the style's palette") << QColor();
    QTest::newRow("a palette of other colours") << QColor(176, 196, 222);
}

// The window's strips, both pages and the tab in front, the inside of the parameters box and the
// panels of the wave chart and the strip all show the palette's button face, whatever it is.
void DrawingTest::backgroundsAreTheButtonFace()
{
    QFETCH(QColor, button);
    if (button.isValid()) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, button);
        palette.setColor(QPalette::Window, QColor(250, 240, 230));
        QApplication::setPalette(palette);
    } else {
        button = QApplication::palette().color(QPalette::Button);
    }
    QVERIFY(openForm());

    const QImage window = pictureOf(*mForm);
    QCOMPARE(window.pixelColor(window.width() - 5, window.height() / 2), button);
    QCOMPARE(window.pixelColor(window.width() / 2, window.height() - 5), button);
    // The tab in front runs into its page without a seam.
    const QTabBar* tabs = named<QTabWidget>(*mForm, "PageControl1")->tabBar();
    const QRect tab(tabs->mapTo(mForm.get(), tabs->tabRect(0).topLeft()), tabs->tabRect(0).size());
    QCOMPARE(window.pixelColor(tab.center().x(), tab.bottom()), button);
    QCOMPARE(mostCommonColour(seenIn(*mForm, *named(*mForm, "TabSheet1"))), button);
    QCOMPARE(mostCommonColour(seenIn(*mForm, *named<QGroupBox>(*mForm, "GroupBox1"))), button);
    QCOMPARE(panelOf(*named<Chart>(*mForm, "Chart2")), button);
    QCOMPARE(panelOf(*named<Chart>(*mForm, "Chart3")), button);
    // Below the white chart of the second page.
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(named(*mForm, "TabSheet2"));
    const QImage pairPage = seenIn(*mForm, *named(*mForm, "TabSheet2"));
    const int belowChart = named<Chart>(*mForm, "Chart1")->geometry().bottom() + 1;
    QCOMPARE(mostCommonColour(
                 pairPage.copy(0, belowChart, pairPage.width(), pairPage.height() - belowChart)),
             button);
}

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
