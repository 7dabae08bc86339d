// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' labels are in the window's font whatever font the desktop's theme gives programs.
// The test runs under the qt6ct platform theme with a configuration of its own that sets a large
// serif font: qt6ct makes it the application's font once the event loop runs, after the window
// is built, as a desktop that sets a big font for a projector would. The charts must then show
// every label whole, with its minus sign, exactly as they show them in the window's own font.
#include "startup/application.h"
#include "widgets/chart.h"
#include "widgets/window_font.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace kymalo;

namespace {

const QString ThemeFamily = QStringLiteral("FreeSerif");
constexpr int ThemePointSize = 20;

QImage pictureOf(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class ThemeFontTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void axisLabelsAreInTheWindowsFont_data();
    void axisLabelsAreInTheWindowsFont();

private:
};

void ThemeFontTest::initTestCase()
{
    configureApplication(*qApp);
    QVERIFY(openWindow());
    // The theme's font arrives from the event loop; without it the test proves nothing.
    QTRY_VERIFY2(QApplication::font().family() == ThemeFamily,
                 "qt6ct did not make its font the application's (is qt6ct installed?)");
    QCOMPARE(QApplication::font().pointSize(), ThemePointSize);
    mForm->Timer2Timer();
    mForm->Timer1Timer();
    letEventLoopRun();
}

void ThemeFontTest::axisLabelsAreInTheWindowsFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("verticalLabels");

    QTest::newRow("Chart2") << "Chart2" << QStringList{"-100", "-80", "-60", "-40", "-20", "0",
                                                       "20",   "40",  "60",  "80",  "100"};
    QTest::newRow("Chart1") << "Chart1" << QStringList{"-50", "-40", "-30", "-20", "-10", "0",
                                                       "10",  "20",  "30",  "40",  "50"};
}

void ThemeFontTest::axisLabelsAreInTheWindowsFont()
{
    QFETCH(QString, name);
    QFETCH(QStringList, verticalLabels);
    auto* chart = named<Chart>(*mForm, name);
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentWidget(chart->parentWidget());
    // Drawn afresh under the theme's font, not kept from before it came.
    chart->markChanged();
    const QImage underTheme = pictureOf(*chart);
    QCOMPARE(chart->yAxis->tickVectorLabels(), verticalLabels);
    QCOMPARE(chart->xAxis->tickVector().constLast(), 1000.0);
    QCOMPARE(chart->xAxis->tickVectorLabels().size(), chart->xAxis->tickVector().size());

    // The same chart with the application's font back at the window's: not a pixel changes.
    const QFont themeFont = QApplication::font();
    QApplication::setFont(windowFont());
    letEventLoopRun();
    chart->markChanged();
    const QImage inWindowFont = pictureOf(*chart);
    QApplication::setFont(themeFont);
    letEventLoopRun();
    QCOMPARE(chart->yAxis->tickVectorLabels(), verticalLabels);
    QVERIFY(underTheme == inWindowFont);
}

// The platform theme is chosen when the application is made: the configuration is written and the
// theme named before that, in a directory of the test's own.
int main(int argc, char** argv)
{
    QTemporaryDir config;
    if (!config.isValid() || !QDir(config.path()).mkpath(QStringLiteral("qt6ct"))) {
        std::fprintf(stderr, "theme_font_test: no directory for qt6ct's configuration\n");
        return 1;
    }
    QFile file(config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "theme_font_test: cannot write qt6ct's configuration\n");
        return 1;
    }
    file.write(QStringLiteral("[Fonts]\ngeneral=\"%1,%2,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n"
                              "fixed=\"FreeMono,%2,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n")
                   .arg(ThemeFamily)
                   .arg(ThemePointSize)
                   .toUtf8());
    file.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    QApplication application(argc, argv);
    ThemeFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "theme_font_test.moc"
