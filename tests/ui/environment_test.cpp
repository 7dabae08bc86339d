// SPDX-License-Identifier: GPL-3.0-or-later
// The window on machines other than ours: another or an unknown locale, a screen scaled by 1.5 or
// 2, a desktop without the preferred font. The same checks run under each; the environment comes
// from the test's registration, which also says what to expect of it:
//   KYMALO_EXPECTED_DECIMAL_POINT     the separator the period and frequency must show, as a code
//                                     point (U+066B) or the character itself
//   KYMALO_EXPECTED_GROUP_SEPARATOR   the one the axis labels group thousands with, the same way
//   KYMALO_EXPECTED_SCALE             the device pixel ratio the window must get
//   KYMALO_MISSING_FONT               a family that the font configuration hides
#include "pixels.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>
#include <utility>

using namespace kymalo;

namespace {

// Every message from the moment the application is configured: a fallback font, a locale or a scale
// must cost nothing but its looks, and must say nothing either.
QtMessageHandler gPreviousHandler = nullptr;
QStringList gMessages;

void recordMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        gMessages.append(message);
    if (gPreviousHandler != nullptr)
        gPreviousHandler(type, context, message);
}

// A line crossed: from a pixel off the line, steps until a pixel passes, then counts how many in a
// row do. Where the line starts, along the step, and how wide it is.
struct Crossing {
    int start = -1;
    int width = 0;
};

Crossing cross(const QImage& picture, QPoint from, QPoint step, const PixelTest& test)
{
    while (picture.valid(from) && !test(picture.pixel(from)))
        from += step;
    Crossing crossing;
    crossing.start = step.x() != 0 ? from.x() : from.y();
    for (; picture.valid(from) && test(picture.pixel(from)); from += step)
        ++crossing.width;
    return crossing;
}

// A character named by the test's registration, as a code point (U+202F) or itself.
QString expectedCharacter(const char* variable, const QString& otherwise)
{
    const QString named = qEnvironmentVariable(variable, otherwise);
    if (named.startsWith(QLatin1String("U+")))
        return QChar(char16_t(named.mid(2).toUShort(nullptr, 16)));
    return named;
}

QString described(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return QStringLiteral("label \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QStringLiteral("button \"%1\"").arg(button->text());
    return QString::fromLatin1(widget->metaObject()->className());
}

// Every text of the page in front whole: each control at least as large as its text needs, and
// inside its parent. A page is laid out for good only once it is shown, so each is judged in front.
QStringList textsThatDoNotFit(const TForm1& form)
{
    QStringList cut;
    QList<const QWidget*> controls;
    for (const QLabel* label : form.findChildren<QLabel*>())
        controls.append(label);
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (qobject_cast<const QCheckBox*>(button) != nullptr
            || qobject_cast<const QToolButton*>(button) != nullptr)
            controls.append(button);
    }
    for (const QWidget* control : controls) {
        // The tab bar's scroll arrows are tool buttons too, but they are never shown here.
        if (control->parentWidget() == named<QTabWidget>(form, "PageControl1")->tabBar()
            || !control->isVisible())
            continue;
        const QSize needed = control->sizeHint();
        const QRect placed = control->geometry();
        if (needed.width() > placed.width() || needed.height() > placed.height())
            cut.append(QStringLiteral("%1 needs %2x%3, has %4x%5")
                           .arg(described(control))
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(placed.width())
                           .arg(placed.height()));
        else if (!control->parentWidget()->rect().contains(placed))
            cut.append(QStringLiteral("%1 at %2,%3 %4x%5 leaves its parent of %6x%7")
                           .arg(described(control))
                           .arg(placed.x())
                           .arg(placed.y())
                           .arg(placed.width())
                           .arg(placed.height())
                           .arg(control->parentWidget()->width())
                           .arg(control->parentWidget()->height()));
    }
    // A tab needs its caption and the style's margins on either side of it.
    const QTabBar* tabs = named<QTabWidget>(form, "PageControl1")->tabBar();
    const int tabMargins = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)) + tabMargins;
        if (needed > tabs->tabRect(tab).width())
            cut.append(QStringLiteral("tab \"%1\" needs %2, has %3")
                           .arg(tabs->tabText(tab))
                           .arg(needed)
                           .arg(tabs->tabRect(tab).width()));
    }
    if (named<QGroupBox>(form, "GroupBox1")->minimumSizeHint().width()
        > named<QGroupBox>(form, "GroupBox1")->width())
        cut.append(QStringLiteral("the title of the parameters box"));
    // The legend's last line shows down to its baseline, so that all its lines are read, however a
    // wider font wraps them.
    const QTextDocument* legend = named<QPlainTextEdit>(form, "Memo1")->document();
    if (!named<QPlainTextEdit>(form, "Memo1")->isVisible())
        return cut;
    qreal blockTop = legend->documentMargin();
    qreal lastBaseline = 0;
    for (QTextBlock block = legend->begin(); block.isValid(); block = block.next()) {
        const qreal blockHeight =
            legend->documentLayout()->blockBoundingRect(block).height();  // lays it out
        const QTextLayout* lines = block.layout();
        if (lines->lineCount() > 0) {
            const QTextLine last = lines->lineAt(lines->lineCount() - 1);
            lastBaseline = blockTop + last.y() + last.ascent();
        }
        blockTop += blockHeight;
    }
    if (lastBaseline > named<QPlainTextEdit>(form, "Memo1")->viewport()->height())
        cut.append(QStringLiteral("the legend's last line, its baseline at %1 in a box of %2")
                       .arg(lastBaseline)
                       .arg(named<QPlainTextEdit>(form, "Memo1")->viewport()->height()));
    return cut;
}

// Both pages ticked once and each chart drawn on its page: its axes then carry the labels of its
// points.
QList<Chart*> chartsDrawnAfterATick(TForm1& f)
{
    f.Timer2Timer();
    f.Timer1Timer();
    letEventLoopRun();
    QList<Chart*> charts;
    for (int page : {0, 1}) {
        named<QTabWidget>(f, "PageControl1")->setCurrentIndex(page);
        Chart* chart = page == 0 ? named<Chart>(f, "Chart2") : named<Chart>(f, "Chart1");
        pictureOf(*chart);
        charts << chart;
    }
    return charts;
}

}  // namespace

class EnvironmentTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyTextFitsAtStartAndAtTheLongestValues();
    void periodAndFrequencyUseTheLocalesSeparator();
    void axisLabelsGroupThousandsAsTheLocaleDoes();
    void numbersHaveLatinDigitsAndAPlainMinus();
    void windowScalesWithTheScreen();
    void linesAreOneLayoutPixelWide();
    void missingPreferredFontFallsBackAndIsNamed();

private:
};

void EnvironmentTest::initTestCase()
{
    gPreviousHandler = qInstallMessageHandler(recordMessages);
    configureApplication(*qApp);
}

void EnvironmentTest::init() { QVERIFY(openWindow()); }

void EnvironmentTest::cleanup()
{
    closeWindow();
    const QStringList said = std::exchange(gMessages, {});
    QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
}

void EnvironmentTest::everyTextFitsAtStartAndAtTheLongestValues()
{
    TForm1& f = *mForm;
    QTabBar* tabs = named<QTabWidget>(f, "PageControl1")->tabBar();
    const auto onBothPages = [&f, tabs] {
        QStringList cut;
        for (int page : {0, 1}) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            cut += textsThatDoNotFit(f);
        }
        return cut;
    };
    QStringList cut = onBothPages();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // The widest texts each control can come to: amplitude 100, wavelength 200 and speed 10 (a
    // period of 20.000 s), the left-going wave at 200 m, both buttons down.
    QTest::keyClick(named<QScrollBar>(f, "scrolllb"), Qt::Key_End);
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::keyClick(named<QScrollBar>(f, "scrolla"), Qt::Key_Home);
    QTest::keyClick(named<QScrollBar>(f, "scrolll"), Qt::Key_End);
    QTest::keyClick(named<QScrollBar>(f, "scrollv"), Qt::Key_Home);
    QTest::mouseClick(named<QToolButton>(f, "btn1"), Qt::LeftButton);
    QCOMPARE(named<QLabel>(f, "Label1")->text(), QStringLiteral("Amplitude: 100 u"));
    QCOMPARE(named<QLabel>(f, "Label9")->text().size(), QStringLiteral("20.000 s").size());
    QCOMPARE(named<QLabel>(f, "Label12")->text(), QStringLiteral("lambda = 200 m"));
    QCOMPARE(named<QToolButton>(f, "btn2")->text(), QStringLiteral("Stop"));
    cut = onBothPages();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void EnvironmentTest::periodAndFrequencyUseTheLocalesSeparator()
{
    const QString point = expectedCharacter("KYMALO_EXPECTED_DECIMAL_POINT", QStringLiteral("."));
    TForm1& f = *mForm;
    QTest::keyClick(named<QScrollBar>(f, "scrollv"), Qt::Key_Right);  // 100 m at 31 m/s
    QCOMPARE(named<QLabel>(f, "Label9")->text(),
             QStringLiteral("3") + point + QStringLiteral("226 s"));
    QCOMPARE(named<QLabel>(f, "Label11")->text(),
             QStringLiteral("0") + point + QStringLiteral("310 Hz"));
    // Whole numbers carry no separator, and the bar not moved keeps its start-up text, whatever the
    // locale.
    QCOMPARE(named<QLabel>(f, "Label7")->text(), QStringLiteral("31 m/s"));
    QCOMPARE(named<QLabel>(f, "Label2")->text(), QStringLiteral("Longueur d'onde: 100 m"));
}

void EnvironmentTest::axisLabelsGroupThousandsAsTheLocaleDoes()
{
    const QString separator = expectedCharacter("KYMALO_EXPECTED_GROUP_SEPARATOR", QString());
    if (separator.isEmpty())
        QSKIP("no grouping is named for this locale");
    for (Chart* chart : chartsDrawnAfterATick(*mForm)) {
        QCOMPARE(chart->xAxis->tickVectorLabels().constLast(),
                 QStringLiteral("1") + separator + QStringLiteral("000"));
    }
}

// One way of writing numbers in the whole window, whatever the locale's own digits and sign: the
// readouts write Latin digits, so every axis label does too, with "-" before a negative value,
// and the locale gives only the separators.
void EnvironmentTest::numbersHaveLatinDigitsAndAPlainMinus()
{
    const QString point = QRegularExpression::escape(
        expectedCharacter("KYMALO_EXPECTED_DECIMAL_POINT", QStringLiteral(".")));
    const QString group = QRegularExpression::escape(
        expectedCharacter("KYMALO_EXPECTED_GROUP_SEPARATOR", QStringLiteral(",")));
    const QRegularExpression written(
        QStringLiteral("^-?[0-9]{1,3}(%1?[0-9]{3})*(%2[0-9]+)?$").arg(group, point));
    for (Chart* chart : chartsDrawnAfterATick(*mForm)) {
        QStringList labels = chart->xAxis->tickVectorLabels();
        labels += chart->yAxis->tickVectorLabels();
        for (const QString& label : std::as_const(labels))
            QVERIFY2(written.match(label).hasMatch(),
                     qPrintable(QStringLiteral("the label \"%1\" (%2)")
                                    .arg(label, QString::fromLatin1(label.toUtf8().toHex(' ')))));
        QCOMPARE(chart->yAxis->tickVectorLabels().constFirst(),
                 chart->objectName() == QLatin1String("Chart2") ? QStringLiteral("-100")
                                                                : QStringLiteral("-50"));
    }
    TForm1& f = *mForm;
    QTest::keyClick(named<QScrollBar>(f, "scrollv"), Qt::Key_Right);  // 100 m at 31 m/s
    QVERIFY(written.match(named<QLabel>(f, "Label9")->text().chopped(2)).hasMatch());
}

void EnvironmentTest::windowScalesWithTheScreen()
{
    bool given = false;
    const double scale = qEnvironmentVariable("KYMALO_EXPECTED_SCALE").toDouble(&given);
    if (!given)
        QSKIP("the screen is not scaled here");
    TForm1& f = *mForm;
    QCOMPARE(f.devicePixelRatioF(), scale);
    QCOMPARE(f.size(), QSize(1011, 476));
    // What reaches the screen has the scaled size: every pixel of the layout became scale² pixels.
    const QPixmap picture = f.grab();
    QCOMPARE(picture.size(), QSize(qRound(1011 * scale), qRound(476 * scale)));
}

// A line of the layout is one layout pixel wide, as many device pixels as the screen's scale (one
// or two of them, at 1.5), and lies on the device pixels of its layout pixel: the wave, the plot's
// frame, its grid and tick marks, the bevel and the dot's outline.
void EnvironmentTest::linesAreOneLayoutPixelWide()
{
    TForm1& f = *mForm;
    const qreal scale = f.devicePixelRatioF();
    const int thinnest = qFloor(scale);
    const int thickest = qCeil(scale);
    const auto inDevice = [scale](double layout) { return int(std::floor(layout * scale)); };
    const auto isWidth = [thinnest, thickest](int width) {
        return width >= thinnest && width <= thickest;
    };

    named<QScrollBar>(f, "scrolla")->setValue(100);  // amplitude 0: the wave lies flat along 0
    f.Timer2Timer();
    letEventLoopRun();
    Chart& chart = *named<Chart>(f, "Chart2");
    const QImage picture = pictureOf(chart);
    const QRect frame = chart.plotArea();
    const double zeroRow = frame.top() + (frame.height() - 1) / 2.0;
    const double quarterRow = frame.top() + (frame.height() - 1) / 4.0;  // 50: between grid lines
    const PixelTest black = exactly(Qt::black);

    // Each crossing starts off its line and crosses it whole.
    QList<int> widths;
    widths
        << cross(picture, {inDevice(frame.left() - 2), inDevice(quarterRow)}, {1, 0}, black).width;
    widths << cross(picture, {inDevice(frame.right() + 3), inDevice(quarterRow)}, {-1, 0}, black)
                  .width;
    const Crossing frameTop =
        cross(picture, {inDevice(frame.left() + 50), inDevice(frame.top() - 3)}, {0, 1}, black);
    widths << frameTop.width;
    const Crossing wave = cross(picture, {inDevice(frame.left() + 50), inDevice(zeroRow - 3)},
                                {0, 1}, exactly(Qt::red));
    widths << wave.width;
    widths << cross(picture, {inDevice(5), picture.height() - 1}, {0, -1},
                    exactly(chart.palette().color(QPalette::Dark)))
                  .width;
    // The grid is dotted: its widest crossing in a stretch of columns between two vertical lines.
    int grid = 0;
    for (int x = inDevice(frame.left() + 5); x < inDevice(frame.left() + 25); ++x)
        grid = std::max(
            grid,
            cross(picture, {x, inDevice(quarterRow - 6)}, {0, 1}, exactly(QColor(200, 200, 200)))
                .width);
    widths << grid;
    for (const int width : widths)
        QVERIFY2(
            isWidth(width),
            qPrintable(
                QStringLiteral("a line %1 device pixels wide at scale %2").arg(width).arg(scale)));
    QVERIFY2(widths.contains(thickest), "every line only one device pixel wide");

    // The tick mark of the top of the range lies on the frame's top row, not half a pixel off it.
    const Crossing topTick =
        cross(picture, {inDevice(frame.left() - 2), inDevice(frame.top() - 3)}, {0, 1}, black);
    QCOMPARE(topTick.start, frameTop.start);
    QCOMPARE(topTick.width, frameTop.width);
    // The wave lies within the device pixels of its layout row.
    QVERIFY2(
        wave.start >= inDevice(zeroRow) && wave.start + wave.width <= qCeil((zeroRow + 1) * scale),
        qPrintable(QStringLiteral("the wave on device rows %1 to %2, its layout row on %3 to %4")
                       .arg(wave.start)
                       .arg(wave.start + wave.width - 1)
                       .arg(inDevice(zeroRow))
                       .arg(qCeil((zeroRow + 1) * scale) - 1)));

    // The dot, at 0 in the middle of the strip, has a smoothed outline: add up how much of each
    // pixel across its left rim is black.
    const QImage strip = pictureOf(*named<Chart>(f, "Chart3"));
    const QColor panel = strip.pixelColor(2, 2);
    const QRect inside = named<Chart>(f, "Chart3")->plotArea().adjusted(1, 1, -1, -1);
    const int dotRow = inDevice(inside.top() + (inside.height() - 1) / 2.0 + 0.5);
    double outline = 0;
    for (int x = inDevice(inside.left() + 1); x < inDevice(inside.center().x()); ++x) {
        const QColor pixel = strip.pixelColor(x, dotRow);
        const double panelShare = pixel.greenF() / panel.greenF();
        const double redShare = pixel.redF() - pixel.greenF();
        outline += std::max(0.0, 1 - panelShare - redShare);
    }
    QVERIFY2(std::abs(outline - scale) < 0.35,
             qPrintable(QStringLiteral("an outline %1 device pixels wide").arg(outline)));
}

// The window makes do with another font, and the user hears which, and why to install FreeSans;
// where FreeSans is there, nothing is said.
void EnvironmentTest::missingPreferredFontFallsBackAndIsNamed()
{
    const QString missing = qEnvironmentVariable("KYMALO_MISSING_FONT");
    if (missing.isEmpty()) {
        QCOMPARE(fontWarning(), QString());
        return;
    }
    QVERIFY2(fontWarning().contains(missing), qPrintable(fontWarning()));
    const QFontInfo used(named<QLabel>(*mForm, "Label1")->font());
    QVERIFY2(used.family().compare(missing, Qt::CaseInsensitive) != 0,
             "the font configuration did not hide it");
    QVERIFY2(!used.family().isEmpty(), "no font at all");
    // The stand-in here (DejaVu Sans) runs wider than FreeSans: the window takes it smaller, so
    // that the texts keep their places.
    QVERIFY2(used.pixelSize() < 11 && used.pixelSize() >= 8,
             qPrintable(QString::number(used.pixelSize())));
    // Whatever stands in for it draws the digits: a text of the window has a width.
    QVERIFY(named<QLabel>(*mForm, "Label3")->width() > 0
            && named<QLabel>(*mForm, "Label3")->sizeHint().width() > 0);
}

QTEST_MAIN(EnvironmentTest)
#include "environment_test.moc"
