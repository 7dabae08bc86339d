// SPDX-License-Identifier: GPL-3.0-or-later
// What the window draws on a scaled screen (a projector, a 4K screen), looked at in its device
// pixels: a line of the layout is one layout pixel wide, however many device pixels that is. The
// curves are one layout pixel thick, hang together where they are steep and follow the device's
// pixels rather than the layout's; the grid is dotted with dots of one layout pixel; the charts'
// bevels lie on their outermost device pixels; the legend's frame is whole. The same checks hold
// at scale 1; ctest runs this at the scales 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR).
#include "pixels.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "widgets/page_controls.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace kymalo;

namespace {

const QColor GridGrey{200, 200, 200};

// The device pixels a rectangle of the layout covers, as Qt places it on a screen of this scale.
QRect onDevice(const QRect& layout, qreal scale)
{
    return QRect(QPoint(qRound(scale * layout.left()), qRound(scale * layout.top())),
                 QPoint(qRound(scale * (layout.right() + 1)) - 1,
                        qRound(scale * (layout.bottom() + 1)) - 1));
}

// A part of the window, in the window's own layout coordinates.
QRect inWindow(const QWidget& part, const QWidget& window)
{
    return QRect(part.mapTo(&window, QPoint(0, 0)), part.size());
}

}  // namespace

class ScaledDrawingTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { closeWindow(); }

    void bevelsLieOnTheOutermostDevicePixels_data();
    void bevelsLieOnTheOutermostDevicePixels();
    void gridIsDottedInLayoutPixels();
    void waveIsOneLayoutPixelThickAndWhole_data();
    void waveIsOneLayoutPixelThickAndWhole();
    void waveFollowsTheDevicePixels();
    void legendFrameIsWhole();
    void chartLinesCoverTheirLayoutPixels_data();
    void chartLinesCoverTheirLayoutPixels();
    void groupBoxFrameIsWhole();
    void pictureIsDrawnForTheScreensScale();
    void detailedPictureIsThePicture();

private:
    qreal scale() const { return mForm->devicePixelRatioF(); }
    QImage window() const { return pictureOf(*mForm); }
};

void ScaledDrawingTest::initTestCase() { configureApplication(*qApp); }

void ScaledDrawingTest::init()
{
    QVERIFY(openWindow());
    QCOMPARE(window().width(), qRound(scale() * mForm->width()));
}

void ScaledDrawingTest::bevelsLieOnTheOutermostDevicePixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Chart1") << "Chart1";
    QTest::newRow("Chart2") << "Chart2";
    QTest::newRow("Chart3") << "Chart3";
}

// Light along the top and the left, dark along the bottom and the right, each on the chart's
// outermost device pixels where the window shows it, however many it covers there.
void ScaledDrawingTest::bevelsLieOnTheOutermostDevicePixels()
{
    QFETCH(QString, name);
    auto* chart = named<Chart>(*mForm, name);
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(chart->parentWidget());
    const QImage picture = window();
    QRect place = onDevice(inWindow(*chart, *mForm), scale());
    if (name == "Chart2")  // the strip lies over its left-most column
        place.setLeft(onDevice(inWindow(*named<Chart>(*mForm, "Chart3"), *mForm), scale()).right()
                      + 1);
    const QColor light = chart->palette().color(QPalette::Light);
    const QColor dark = chart->palette().color(QPalette::Dark);
    // The light lines end where the dark ones begin, a layout pixel from the far corners.
    const int layoutPixel = qCeil(scale());
    QVERIFY(allPixels(picture, exactly(light),
                      QRect(place.left(), place.top(), place.width() - layoutPixel, 1)));
    QVERIFY(
        allPixels(picture, exactly(dark), QRect(place.left(), place.bottom(), place.width(), 1)));
    QVERIFY(
        allPixels(picture, exactly(dark), QRect(place.right(), place.top(), 1, place.height())));
    if (name != "Chart2")
        QVERIFY(allPixels(picture, exactly(light),
                          QRect(place.left(), place.top(), 1, place.height() - layoutPixel)));
}

// Along a vertical grid line, between two horizontal ones, the grey dots and the gaps between
// them each cover whole layout pixels: a dot one layout pixel long, a gap two, as at scale 1.
void ScaledDrawingTest::gridIsDottedInLayoutPixels()
{
    Chart& chart = *named<Chart>(*mForm, "Chart2");
    const QImage picture = pictureOf(chart);
    const qreal s = scale();
    const QRect frame = onDevice(chart.plotArea(), s);
    // A column of the grid: the first one inside the frame where grey is most of what is drawn.
    int column = -1;
    for (int x = frame.left() + qCeil(2 * s); x < frame.right() && column < 0; ++x) {
        if (countPixels(picture, exactly(GridGrey), QRect(x, frame.top(), 1, frame.height()))
            > frame.height() / 4)
            column = x;
    }
    QVERIFY(column >= 0);
    // The first two lines of the grid that cross it, each one or more device rows.
    QList<int> gridRows;
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        if (countPixels(picture, exactly(GridGrey), QRect(frame.left(), y, frame.width(), 1))
            > frame.width() / 4)
            gridRows.append(y);
    }
    int second = 1;
    while (second < gridRows.size() && gridRows.at(second) == gridRows.at(second - 1) + 1)
        ++second;
    QVERIFY(second < gridRows.size());
    // Each layout row between them is grey in all its device rows or in none, and the grey ones
    // come every third layout row.
    const int fromLayout = qCeil(gridRows.at(second - 1) / s) + 2;
    int toLayout = fromLayout;
    while (qRound(s * (toLayout + 3)) < gridRows.at(second) - 1)
        ++toLayout;
    QList<int> greyRows;
    for (int layoutRow = fromLayout; layoutRow <= toLayout; ++layoutRow) {
        const QRect devicePixels = onDevice(QRect(0, layoutRow, 1, 1), s);
        const int grey = countPixels(picture, exactly(GridGrey),
                                     QRect(column, devicePixels.top(), 1, devicePixels.height()));
        QVERIFY2(grey == 0 || grey == devicePixels.height(),
                 qPrintable(QStringLiteral("layout row %1 is grey in %2 of its %3 device rows")
                                .arg(layoutRow)
                                .arg(grey)
                                .arg(devicePixels.height())));
        if (grey > 0)
            greyRows.append(layoutRow);
    }
    QVERIFY(greyRows.size() >= 4);
    for (int i = 1; i < greyRows.size(); ++i)
        QCOMPARE(greyRows.at(i) - greyRows.at(i - 1), 3);
}

void ScaledDrawingTest::waveIsOneLayoutPixelThickAndWhole_data()
{
    QTest::addColumn<int>("wavelength");
    QTest::newRow("the default wavelength") << 100;
    QTest::newRow("the shortest wavelength") << 40;
}

// At amplitude 100 the wave runs from the frame's top device rows to its bottom ones and through
// every device column of the frame, and hangs together: along its sides from two device pixels a
// layout pixel on, with every pixel in a run of two along its row or its column; below that, as a
// one-pixel line does, at the corners of its pixels too.
void ScaledDrawingTest::waveIsOneLayoutPixelThickAndWhole()
{
    QFETCH(int, wavelength);
    named<QScrollBar>(*mForm, "scrolla")->setValue(0);
    named<QScrollBar>(*mForm, "scrolll")->setValue(wavelength);
    mForm->Timer2Timer();
    letEventLoopRun();
    Chart& chart = *named<Chart>(*mForm, "Chart2");
    const QImage picture = pictureOf(chart);
    const qreal s = scale();
    const QRect frame = onDevice(chart.plotArea(), s);
    const QRect top = onDevice(QRect(chart.plotArea().topLeft(), QSize(1, 1)), s);
    const QRect bottom = onDevice(QRect(chart.plotArea().bottomLeft(), QSize(1, 1)), s);
    const QRect wave = pixelBounds(picture, exactly(Red));
    QCOMPARE(wave.left(), frame.left());
    QCOMPARE(wave.right(), frame.right());
    // The samples' crests lie up to a few tenths of a layout pixel inside the range's ends, and
    // the device's pixels show that.
    QVERIFY2(wave.top() >= top.top() && wave.top() < top.top() + s,
             qPrintable(QString::number(wave.top())));
    QVERIFY2(wave.bottom() <= bottom.bottom() && wave.bottom() > bottom.bottom() - s,
             qPrintable(QString::number(wave.bottom())));
    for (int x = frame.left(); x <= frame.right(); ++x)
        QVERIFY2(countPixels(picture, exactly(Red), QRect(x, frame.top(), 1, frame.height())) > 0,
                 qPrintable(QStringLiteral("no wave in column %1").arg(x)));

    QCOMPARE(unreachedPixels(picture, exactly(Red), s < 2), 0);
    if (s < 2)
        return;
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        for (int x = frame.left() + 1; x < frame.right(); ++x) {
            if (!exactly(Red)(picture.pixel(x, y)))
                continue;
            const bool inRow =
                exactly(Red)(picture.pixel(x - 1, y)) || exactly(Red)(picture.pixel(x + 1, y));
            const bool inColumn =
                exactly(Red)(picture.pixel(x, y - 1)) || exactly(Red)(picture.pixel(x, y + 1));
            QVERIFY2(inRow || inColumn,
                     qPrintable(QStringLiteral("a lone pixel at %1, %2").arg(x).arg(y)));
        }
    }
}

// Placed to the device pixel, the wave is not the layout's staircase scaled up: somewhere the two
// device columns of one layout column hold it at different rows.
void ScaledDrawingTest::waveFollowsTheDevicePixels()
{
    if (scale() != 2)
        QSKIP("a layout column is two device columns at scale 2 only");
    mForm->Timer2Timer();
    letEventLoopRun();
    Chart& chart = *named<Chart>(*mForm, "Chart2");
    const QImage picture = pictureOf(chart);
    const QRect frame = onDevice(chart.plotArea(), 2);
    int differing = 0;
    for (int x = frame.left() + 2; x + 1 < frame.right(); x += 2) {
        for (int y = frame.top(); y <= frame.bottom(); ++y) {
            if (exactly(Red)(picture.pixel(x, y)) != exactly(Red)(picture.pixel(x + 1, y))) {
                ++differing;
                break;
            }
        }
    }
    QVERIFY2(differing > 100, qPrintable(QString::number(differing)));
}

// The legend's box is framed all round: every device pixel of the box that its text area leaves
// shows the frame's colour, which is neither the button face around it nor the text's white.
void ScaledDrawingTest::legendFrameIsWhole()
{
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(named(*mForm, "TabSheet2"));
    auto* legend = named<QPlainTextEdit>(*mForm, "Memo1");
    const QImage picture = window();
    const QRect box = onDevice(inWindow(*legend, *mForm), scale());
    const QRect text = onDevice(inWindow(*legend->viewport(), *mForm), scale());
    const QColor line = picture.pixelColor(box.left(), box.center().y());
    QVERIFY(line != legend->palette().color(QPalette::Window));
    QVERIFY(line != legend->palette().color(QPalette::Base));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!text.contains(x, y))
                QVERIFY2(picture.pixelColor(x, y) == line,
                         qPrintable(QStringLiteral("(%1, %2) is %3, the frame %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(picture.pixelColor(x, y).name())
                                        .arg(line.name())));
        }
    }
}

void ScaledDrawingTest::chartLinesCoverTheirLayoutPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Chart1") << "Chart1";
    QTest::newRow("Chart2") << "Chart2";
    QTest::newRow("Chart3") << "Chart3";
}

// The bevel is one layout pixel wide on every side: as many device pixels deep as the chart's
// first layout pixel covers, light along the top and the left, dark along the bottom and the
// right, the panel right inside; the plot's frame is black on every device pixel its layout
// pixels cover, all round.
void ScaledDrawingTest::chartLinesCoverTheirLayoutPixels()
{
    QFETCH(QString, name);
    auto* chart = named<Chart>(*mForm, name);
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(chart->parentWidget());
    const QImage picture = window();
    const QPoint corner = chart->mapTo(mForm.get(), QPoint(0, 0));
    // The chart covers the device pixels its place in the window covers; what it draws inside is
    // placed from the device pixel nearest its corner.
    const QRect whole = onDevice(inWindow(*chart, *mForm), scale());
    const QPoint origin(qRound(scale() * corner.x()), qRound(scale() * corner.y()));
    const auto device = [&](const QRect& inChart) {
        return onDevice(inChart, scale()).translated(origin);
    };
    const int depth = onDevice(QRect(0, 0, 1, 1), scale()).height();
    const QColor light = chart->palette().color(QPalette::Light);
    const QColor dark = chart->palette().color(QPalette::Dark);
    const auto band = [](QPoint from, QPoint to) { return QRect(from, to); };
    // The light lines end where the dark ones begin; the strip covers the wave chart's left edge.
    const int start = name == "Chart2"
        ? onDevice(inWindow(*named<Chart>(*mForm, "Chart3"), *mForm), scale()).right() + 1
        : whole.left();
    QVERIFY(
        allPixels(picture, exactly(light),
                  band({start, whole.top()}, {whole.right() - depth, whole.top() + depth - 1})));
    QVERIFY(allPixels(picture, exactly(dark),
                      band({start, whole.bottom() - depth + 1}, whole.bottomRight())));
    QVERIFY(allPixels(picture, exactly(dark),
                      band({whole.right() - depth + 1, whole.top()}, whole.bottomRight())));
    if (name != "Chart2")
        QVERIFY(
            allPixels(picture, exactly(light),
                      band(whole.topLeft(), {whole.left() + depth - 1, whole.bottom() - depth})));
    const QColor panel =
        name == "Chart1" ? QColor(Qt::white) : chart->palette().color(QPalette::Button);
    QVERIFY(exactly(panel)(picture.pixel(whole.right() - depth, whole.top() + depth)));
    QVERIFY(exactly(panel)(picture.pixel(whole.right() - depth - 1, whole.bottom() - depth)));

    const QRect plot = chart->plotArea();
    const QColor black(0, 0, 0);
    for (const QRect& line : {QRect(plot.left(), plot.top(), plot.width(), 1),
                              QRect(plot.left(), plot.bottom(), plot.width(), 1),
                              QRect(plot.left(), plot.top(), 1, plot.height()),
                              QRect(plot.right(), plot.top(), 1, plot.height())}) {
        const int wrong = countPixels(picture, failing(exactly(black)), device(line));
        QVERIFY2(wrong == 0,
                 qPrintable(QStringLiteral("%1 pixels of the frame's line at (%2, %3) %4x%5 "
                                           "are not black")
                                .arg(wrong)
                                .arg(line.x())
                                .arg(line.y())
                                .arg(line.width())
                                .arg(line.height())));
    }
}

// The box of parameters shows Fusion's frame whole, all round and beside its caption, with only
// the inside filled with the window's colour: the outer two layout pixels of the frame, the line
// and its shade, are the very pixels Fusion itself draws there, on each of the four sides.
void ScaledDrawingTest::groupBoxFrameIsWhole()
{
    auto* box = named<QGroupBox>(*mForm, "GroupBox1");
    const QRect place = onDevice(inWindow(*box, *mForm), scale());
    const QImage ours = window().copy(place);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    box->setStyle(fusion.get());
    const QImage fusions = window().copy(place);
    box->setStyle(nullptr);

    // Fusion's frame where Fusion draws it: the first pixels darker than the window, looking in
    // from each side through the middle of the box (to the right of the caption for the top).
    const QColor window = box->palette().color(QPalette::Window);
    const auto drawn = [&](int x, int y) {
        return qGray(fusions.pixel(x, y)) < qGray(window.rgb()) - 8;
    };
    const int column = fusions.width() * 3 / 4;
    const int row = fusions.height() * 2 / 3;
    int top = 0;
    while (top < fusions.height() && !drawn(column, top))
        ++top;
    int bottom = fusions.height() - 1;
    while (bottom > top && !drawn(column, bottom))
        --bottom;
    int left = 0;
    while (left < fusions.width() && !drawn(left, row))
        ++left;
    int right = fusions.width() - 1;
    while (right > left && !drawn(right, row))
        --right;
    QVERIFY2(top > 0 && bottom - top > fusions.height() / 2 && right - left > fusions.width() / 2,
             "no frame found in Fusion's own picture of the box");

    // The line and its shade, leaving out the rounded corners.
    const int depth = qFloor(2 * scale());
    const int corner = qCeil(4 * scale());
    const QRect frame(QPoint(left, top), QPoint(right, bottom));
    const QList<QPair<const char*, QRect>> sides{
        {"top", QRect(frame.left() + corner, frame.top(), frame.width() - 2 * corner, depth)},
        {"bottom",
         QRect(frame.left() + corner, frame.bottom() - depth + 1, frame.width() - 2 * corner,
               depth)},
        {"left", QRect(frame.left(), frame.top() + corner, depth, frame.height() - 2 * corner)},
        {"right",
         QRect(frame.right() - depth + 1, frame.top() + corner, depth,
               frame.height() - 2 * corner)},
    };
    for (const auto& [side, area] : sides) {
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                differing += ours.pixel(x, y) != fusions.pixel(x, y) ? 1 : 0;
        }
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels of the %2 side of the frame are not Fusion's")
                                .arg(differing)
                                .arg(QLatin1String(side))));
    }
}

// The picture on the screen: at scale 1 the 170 x 80 bitmap itself; above, the one drawn with
// twice the pixels, as it is at 2 and brought smoothly to the screen's pixels elsewhere, never the
// small bitmap blown up, whose every layout pixel would show as one flat block.
void ScaledDrawingTest::pictureIsDrawnForTheScreensScale()
{
    auto* picture = named(*mForm, "Image1");
    const QRect place = onDevice(inWindow(*picture, *mForm), scale());
    const QImage shown = window().copy(place);
    const QImage small =
        QImage(QStringLiteral(":/PICONDE.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage detailed =
        QImage(QStringLiteral(":/PICONDE@2x.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(small.size(), QSize(170, 80));
    QCOMPARE(detailed.size(), QSize(340, 160));
    if (scale() == 1) {
        QVERIFY(shown == small);
        return;
    }
    QVERIFY(shown != small.scaled(shown.size()).convertToFormat(QImage::Format_RGB32));
    QVERIFY(shown
            != small.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_RGB32));
    if (scale() == 2) {
        QVERIFY(shown == detailed);
        // Blocks of 2 x 2 device pixels, one per layout pixel, that are not one flat colour.
        int detailedBlocks = 0;
        for (int y = 0; y + 1 < shown.height(); y += 2) {
            for (int x = 0; x + 1 < shown.width(); x += 2) {
                const QRgb first = shown.pixel(x, y);
                detailedBlocks += shown.pixel(x + 1, y) != first || shown.pixel(x, y + 1) != first
                        || shown.pixel(x + 1, y + 1) != first
                    ? 1
                    : 0;
            }
        }
        QVERIFY2(detailedBlocks > 1000, qPrintable(QString::number(detailedBlocks)));
        return;
    }
    QVERIFY(shown
            == detailed.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_RGB32));
}

// The detailed picture is the picture: each 2 x 2 block of it, averaged, is within a few levels
// of the small one's pixel, its grey edges on the same last column and row.
void ScaledDrawingTest::detailedPictureIsThePicture()
{
    if (scale() != 1)
        QSKIP("the resources are the same at every scale");
    const QImage small =
        QImage(QStringLiteral(":/PICONDE.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage detailed =
        QImage(QStringLiteral(":/PICONDE@2x.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(detailed.size(), 2 * small.size());
    long total = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            for (const int shift : {16, 8, 0}) {
                const auto level = [shift](QRgb pixel) { return int(pixel >> shift) & 0xff; };
                const int sum = level(detailed.pixel(2 * x, 2 * y))
                    + level(detailed.pixel(2 * x + 1, 2 * y))
                    + level(detailed.pixel(2 * x, 2 * y + 1))
                    + level(detailed.pixel(2 * x + 1, 2 * y + 1));
                total += std::abs(sum / 4 - level(small.pixel(x, y)));
            }
        }
    }
    const double meanDifference = double(total) / (3.0 * small.width() * small.height());
    QVERIFY2(meanDifference < 4, qPrintable(QString::number(meanDifference)));
    for (int y = 0; y < detailed.height(); ++y) {
        QCOMPARE(detailed.pixel(detailed.width() - 1, y), small.pixel(small.width() - 1, y / 2));
        QCOMPARE(detailed.pixel(detailed.width() - 2, y), small.pixel(small.width() - 1, y / 2));
    }
}

QTEST_MAIN(ScaledDrawingTest)
#include "scaled_drawing_test.moc"
