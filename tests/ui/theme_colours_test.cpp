// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of a fixed colour reads against what lies behind it, under the desktop's theme: the
// second page's black font (its button, its legend), the red, green and navy boxes and labels, the
// charts' black labels. Under a light theme they lie on the theme's own backgrounds, unchanged;
// under a dark one, where the fixed colour would fall below 4.5:1 against the theme's background,
// on the design's light colour instead. A palette that changes while the pages run reaches the
// screen at once: the charts' bevels, panels and frames in the new colours, and back.
//
// ctest runs this under several themes, named by KYMALO_TEST_THEME: "light" (Qt's own palette),
// "dark-palette" (a dark palette given to the application, the colours of qt6ct's "darker"),
// "qt6ct-darker" (qt6ct as the platform theme, with that colour scheme) and "adwaita-dark" (GTK's
// platform theme with Adwaita's dark variant).
#include "pixels.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "widgets/legibility.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace kymalo;

namespace {

const QColor Black{0, 0, 0};
const QColor White{255, 255, 255};
const QColor Red{255, 0, 0};
const QColor Green{0, 128, 0};
const QColor Navy{0, 0, 128};
// How far from its colour a pixel of smoothed text may lie and still count as the text's.
constexpr int InkTolerance = 60;
// The button face of the light palette the layout was drawn with.
const QColor LightButtonFace{239, 239, 239};

QString themeName() { return qEnvironmentVariable("KYMALO_TEST_THEME", QStringLiteral("light")); }

// qt6ct's "darker" colour scheme, role by role.
QPalette darkerPalette()
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(0xffffff));
    palette.setColor(QPalette::Button, QColor(0x424245));
    palette.setColor(QPalette::Light, QColor(0x979797));
    palette.setColor(QPalette::Midlight, QColor(0x5e5c5b));
    palette.setColor(QPalette::Dark, QColor(0x302f2e));
    palette.setColor(QPalette::Mid, QColor(0x4a4947));
    palette.setColor(QPalette::Text, QColor(0xffffff));
    palette.setColor(QPalette::BrightText, QColor(0xffffff));
    palette.setColor(QPalette::ButtonText, QColor(0xffffff));
    palette.setColor(QPalette::Base, QColor(0x3d3d3d));
    palette.setColor(QPalette::Window, QColor(0x222020));
    palette.setColor(QPalette::Shadow, QColor(0xe7e4e0));
    palette.setColor(QPalette::Highlight, QColor(0x12608a));
    palette.setColor(QPalette::HighlightedText, QColor(0xf9f9f9));
    return palette;
}

// Whether the theme's own text is lighter than its window: a dark theme.
bool darkTheme()
{
    const QPalette palette = QApplication::palette();
    return palette.color(QPalette::WindowText).lightness()
        > palette.color(QPalette::Window).lightness();
}

QColor mostCommonColour(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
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

// What the screen shows of the window, device pixel for device pixel, and of a part of it.
QImage windowOnScreen(TForm1& form)
{
    letEventLoopRun();
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QRect placeOf(const QWidget& part, const QWidget& window, const QRect& inPart = {})
{
    const QRect area = inPart.isNull() ? part.rect() : inPart;
    return area.translated(part.mapTo(&window, QPoint(0, 0)));
}

}  // namespace

class ThemeColoursTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fixedColoursReadAgainstTheirBackground_data();
    void fixedColoursReadAgainstTheirBackground();
    void aLightThemeKeepsItsOwnBackgrounds_data();
    void aLightThemeKeepsItsOwnBackgrounds();
    void aPaletteChangeReachesTheScreenAtOnce_data();
    void aPaletteChangeReachesTheScreenAtOnce();

private:
    QPalette mThemePalette;
};

void ThemeColoursTest::initTestCase()
{
    configureApplication(*qApp);
    if (themeName() == QLatin1String("dark-palette"))
        QApplication::setPalette(darkerPalette());
    QVERIFY(openWindow());
    letEventLoopRun();
    // The theme must be the one named, or the test proves nothing.
    const bool expectDark = themeName() != QLatin1String("light");
    QVERIFY2(
        darkTheme() == expectDark,
        qPrintable(QStringLiteral("the theme %1 gives a window of %2 with text of %3")
                       .arg(themeName(), QApplication::palette().color(QPalette::Window).name(),
                            QApplication::palette().color(QPalette::WindowText).name())));
    mThemePalette = QApplication::palette();
    closeWindow();
}

void ThemeColoursTest::cleanup()
{
    closeWindow();
    QApplication::setPalette(mThemePalette);
}

void ThemeColoursTest::fixedColoursReadAgainstTheirBackground_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("ink");
    // What the design puts behind it: where even that falls below 4.5:1 (red and green on the
    // button face), the design's own contrast is what can be asked for.
    QTest::addColumn<QColor>("designBackground");

    QTest::newRow("btn2, black") << "btn2" << Black << LightButtonFace;
    QTest::newRow("Memo1, black") << "Memo1" << Black << White;
    QTest::newRow("chw1, red") << "chw1" << Red << LightButtonFace;
    QTest::newRow("chw2, green") << "chw2" << Green << LightButtonFace;
    QTest::newRow("chw3, navy") << "chw3" << Navy << LightButtonFace;
    QTest::newRow("Label12, green") << "Label12" << Green << LightButtonFace;
    QTest::newRow("Label13, red") << "Label13" << Red << LightButtonFace;
    QTest::newRow("Chart2's labels, black") << "Chart2" << Black << LightButtonFace;
    QTest::newRow("Chart1's labels, black") << "Chart1" << Black << White;
}

// The text's own pixels are there in its colour, and the colour behind them (the commonest in
// the control, which is what the text lies on) gives at least the contrast asked for.
void ThemeColoursTest::fixedColoursReadAgainstTheirBackground()
{
    QFETCH(QString, control);
    QFETCH(QColor, ink);
    QFETCH(QColor, designBackground);
    QVERIFY(openWindow());
    QWidget* widget = named(form(), control);
    QVERIFY(widget != nullptr);
    named<QTabWidget>(form(), "PageControl1")
        ->setCurrentWidget(widget->parentWidget()->objectName().startsWith("TabSheet")
                               ? widget->parentWidget()
                               : named(form(), "TabSheet2"));
    form().Timer2Timer();
    QRect area;
    if (auto* chart = qobject_cast<Chart*>(widget)) {
        // The vertical axis' labels, left of the plot.
        const QRect plot = chart->plotArea();
        area = QRect(QPoint(2, plot.top()), QPoint(plot.left() - 6, plot.bottom()));
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // The caption, right of the check mark's box.
        area = QRect(QPoint(20, 0), QPoint(box->width() - 1, box->height() - 1));
    } else if (auto* legend = qobject_cast<QPlainTextEdit*>(widget)) {
        area = legend->viewport()->geometry();
    }
    const QImage screen = windowOnScreen(form());
    const qreal ratio = form().devicePixelRatioF();
    const QRect layoutPlace = placeOf(*widget, form(), area);
    const QRect place(layoutPlace.topLeft() * ratio, layoutPlace.size() * ratio);
    const QImage part = screen.copy(place);
    const QColor behind = mostCommonColour(part);
    // Letters drawn smoothed reach their full colour in few pixels, or none.
    const PixelTest nearInk = [ink](QRgb pixel) {
        return std::abs(qRed(pixel) - ink.red()) <= InkTolerance
            && std::abs(qGreen(pixel) - ink.green()) <= InkTolerance
            && std::abs(qBlue(pixel) - ink.blue()) <= InkTolerance;
    };
    QVERIFY2(countPixels(part, nearInk) > 0,
             qPrintable(QStringLiteral("no text of %1 there").arg(ink.name())));
    const double least = std::min(LegibleContrast, contrastRatio(ink, designBackground));
    const double contrast = contrastRatio(ink, behind);
    QVERIFY2(contrast >= least - 1e-9,
             qPrintable(QStringLiteral("%1 on %2: %3:1, below %4:1")
                            .arg(ink.name(), behind.name())
                            .arg(contrast, 0, 'f', 2)
                            .arg(least, 0, 'f', 2)));
}

// Under a light theme the backgrounds behind the fixed colours are the theme's own: the second
// page, its button and its legend show the theme's window, button face and base, as the rest of
// the window does, and the charts' panels the theme's button face.
void ThemeColoursTest::aLightThemeKeepsItsOwnBackgrounds_data()
{
    QTest::addColumn<QColor>("buttonFace");
    QTest::newRow("the theme's") << QColor();
    // Light still, though the red, the green and the navy read worse on it than on the design's.
    QTest::newRow("light steel blue") << QColor(176, 196, 222);
}

void ThemeColoursTest::aLightThemeKeepsItsOwnBackgrounds()
{
    QFETCH(QColor, buttonFace);
    if (darkTheme())
        QSKIP("a dark theme");
    if (buttonFace.isValid()) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, buttonFace);
        QApplication::setPalette(palette);
    }
    QVERIFY(openWindow());
    named<QTabWidget>(form(), "PageControl1")->setCurrentWidget(named(form(), "TabSheet2"));
    const QImage screen = windowOnScreen(form());
    const QPalette theme = QApplication::palette();
    const auto commonIn = [&](const QWidget& widget, const QRect& area = {}) {
        const qreal ratio = form().devicePixelRatioF();
        const QRect place = placeOf(widget, form(), area);
        return mostCommonColour(screen.copy(QRect(place.topLeft() * ratio, place.size() * ratio)));
    };
    // Left of the white chart and below the boxes.
    QCOMPARE(commonIn(*named(form(), "TabSheet2"), QRect(0, 300, 160, 160)),
             theme.color(QPalette::Button));
    for (const char* name : {"chw1", "chw2", "chw3", "Label12", "Label13"})
        QVERIFY2(commonIn(*named(form(), name)) == theme.color(QPalette::Button), name);
    auto* legend = named<QPlainTextEdit>(form(), "Memo1");
    QCOMPARE(commonIn(*legend, legend->viewport()->geometry()), theme.color(QPalette::Base));
    for (const char* name : {"chw1", "chw2", "chw3", "Label12", "Label13"})
        QVERIFY2(!named(form(), name)->autoFillBackground(), name);
    named<QTabWidget>(form(), "PageControl1")->setCurrentWidget(named(form(), "TabSheet1"));
    const QImage first = windowOnScreen(form());
    auto* chart = named<Chart>(form(), "Chart2");
    const QRect panel = placeOf(*chart, form(), QRect(2, 2, 20, 20));
    const qreal ratio = form().devicePixelRatioF();
    QCOMPARE(mostCommonColour(first.copy(QRect(panel.topLeft() * ratio, panel.size() * ratio))),
             theme.color(QPalette::Button));
}

void ThemeColoursTest::aPaletteChangeReachesTheScreenAtOnce_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("panel");
    const QColor lightSteelBlue(176, 196, 222);
    QPalette light = QPalette(Qt::black, LightButtonFace, QColor(255, 255, 255),
                              QColor(159, 159, 159), QColor(184, 184, 184), Qt::black, White);
    QPalette bevels = light;
    bevels.setColor(QPalette::Light, QColor(250, 250, 150));
    bevels.setColor(QPalette::Dark, QColor(120, 40, 40));
    QTest::newRow("other bevel colours") << bevels << LightButtonFace;
    QPalette button = light;
    button.setColor(QPalette::Button, lightSteelBlue);
    button.setColor(QPalette::Light, QColor(220, 230, 245));
    button.setColor(QPalette::Dark, QColor(60, 70, 90));
    QTest::newRow("another button face") << button << lightSteelBlue;
    // The black labels give the dark button face up for the design's.
    QTest::newRow("qt6ct's darker") << darkerPalette() << LightButtonFace;
}

// Both pages running, a palette comes: the screen, not only a fresh picture, shows the charts'
// bevels in its light and dark colours, their panels in its button face (or the design's, behind
// the black labels of a dark one) and their black frames, with no resize or tick in between; the
// palette going again brings back the very pixels there were.
void ThemeColoursTest::aPaletteChangeReachesTheScreenAtOnce()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, panel);
    QVERIFY(openWindow());
    for (const char* button : {"btn1", "btn2"})
        QTest::mouseClick(named<QToolButton>(form(), button), Qt::LeftButton);
    QVERIFY(tickSingleWave());
    QVERIFY(tickTwoWaves());
    const QImage before = windowOnScreen(form());

    QApplication::setPalette(palette);
    const QImage after = windowOnScreen(form());
    const qreal ratio = form().devicePixelRatioF();
    for (const char* name : {"Chart2", "Chart3"}) {
        auto* chart = named<Chart>(form(), name);
        const QRect place = placeOf(*chart, form());
        const QRect device(place.topLeft() * ratio, place.size() * ratio);
        const int middle = device.center().y();
        QVERIFY2(
            exactly(palette.color(QPalette::Light))(after.pixel(device.left() + 1, device.top())),
            name);
        QVERIFY2(exactly(palette.color(QPalette::Dark))(after.pixel(device.right(), middle)), name);
        QVERIFY2(exactly(palette.color(QPalette::Dark))(
                     after.pixel(device.center().x(), device.bottom())),
                 name);
        QVERIFY2(exactly(panel)(after.pixel(device.right() - 2 * ratio, middle)), name);
        const QRect frame = placeOf(*chart, form(), chart->plotArea());
        QVERIFY2(exactly(Black)(after.pixel(qRound(frame.right() * ratio),
                                            qRound(frame.center().y() * ratio))),
                 name);
    }

    // The window around them takes the button face too; the second page, whose texts are
    // black, the design's where the palette is dark.
    const QRect strip = placeOf(form(), form(), QRect(form().width() - 8, 100, 6, 200));
    QCOMPARE(mostCommonColour(after.copy(QRect(strip.topLeft() * ratio, strip.size() * ratio))),
             palette.color(QPalette::Button));
    named<QTabWidget>(form(), "PageControl1")->setCurrentWidget(named(form(), "TabSheet2"));
    const QImage second = windowOnScreen(form());
    const QRect belowBoxes = placeOf(*named(form(), "TabSheet2"), form(), QRect(0, 300, 160, 160));
    QCOMPARE(mostCommonColour(
                 second.copy(QRect(belowBoxes.topLeft() * ratio, belowBoxes.size() * ratio))),
             panel);

    named<QTabWidget>(form(), "PageControl1")->setCurrentWidget(named(form(), "TabSheet1"));
    QApplication::setPalette(mThemePalette);
    QVERIFY(windowOnScreen(form()) == before);
}

// The platform theme is chosen when the application is made: its configuration is written and
// its name given before that, in a directory of the test's own.
int main(int argc, char** argv)
{
    QTemporaryDir config;
    const QString theme = themeName();
    if (theme == QLatin1String("qt6ct-darker")) {
        if (!config.isValid() || !QDir(config.path()).mkpath(QStringLiteral("qt6ct"))) {
            std::fprintf(stderr, "theme_colours_test: no directory for qt6ct's configuration\n");
            return 1;
        }
        QFile file(config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "theme_colours_test: cannot write qt6ct's configuration\n");
            return 1;
        }
        file.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                   "custom_palette=true\n");
        file.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    } else if (theme == QLatin1String("adwaita-dark")) {
        qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
        qputenv("GTK_THEME", "Adwaita:dark");
    }
    QApplication application(argc, argv);
    ThemeColoursTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "theme_colours_test.moc"
