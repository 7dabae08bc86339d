// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start, as a user gets it: this test's entry is the program's, and a probe that
// the application object calls into as soon as it exists looks at the running program from inside
// its event loop, once the start-up has done its work, then ends it with the verdict as its exit
// status. Nothing of the start-up is copied here, so leaving out a step of it fails.
#include "startup/program.h"
#include "widgets/error_box.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <unistd.h>

using namespace kymalo;

namespace {

// Longer than any start-up takes on a loaded machine; the probe ends the program long before.
constexpr int GiveUpMs = 60000;

QStringList Failures;

void expect(bool holds, const char* what)
{
    if (!holds)
        Failures << QString::fromUtf8(what);
}

// What reaches the process's stderr while SAYING runs: a pipe stands in for it meanwhile.
QByteArray stderrWhile(const std::function<void()>& saying)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "(no pipe)";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    saying();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(ends[0]);
    return said;
}

TForm1* theWindow()
{
    TForm1* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TForm1*>(widget))
            found = form;
    }
    return found;
}

void lookAtTheRunningProgram()
{
    expect(QApplication::applicationName() == QLatin1String("Kymalo"),
           "the application is named Kymalo");
    expect(QApplication::applicationVersion() == QLatin1String("1.0.0.0"),
           "its version is 1.0.0.0");
    // The desktop finds the program's entry, and with it its name and icon, by this name.
    expect(QApplication::desktopFileName() == QLatin1String("kymalo"),
           "its desktop entry is kymalo");
    expect(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)),
           "it has its 32 x 32 icon");
    expect(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) == 500,
           "tooltips wake after 500 ms");
    expect(QFontInfo(QApplication::font()).pixelSize() == 11, "its font is 11 pixels high");

    // Run with Qt's own options too (-reverse, -stylesheet, -qwindowgeometry ...): none of them
    // reaches the program.
    expect(QApplication::layoutDirection() == Qt::LeftToRight, "the layout runs left to right");
    expect(qApp->styleSheet().isEmpty(), "no style sheet restyles the window");
    expect(QGuiApplication::platformName() == qEnvironmentVariable("QT_QPA_PLATFORM"),
           "the display system is the one the environment names");

    const TForm1* window = theWindow();
    expect(window != nullptr && window->isVisible(), "the window is shown");
    if (window != nullptr) {
        expect(window->windowTitle() == QLatin1String("Des Kymalo"), "the window's caption");
        expect(window->windowHandle() != nullptr
                   && window->windowHandle()->title() == QLatin1String("Des Kymalo"),
               "the caption the desktop is given");
        expect(window->frameGeometry().topLeft() == QPoint(401, 200),
               "the window's corner at (401, 200)");
        expect(window->size() == QSize(1011, 476), "the window 1011 x 476");
        expect(window->isLeftToRight()
                   && named<QTabWidget>(*window, "PageControl1")->isLeftToRight(),
               "the window is not mirrored");
        expect(named<QTabWidget>(*window, "PageControl1")->currentWidget()
                   == named(*window, "TabSheet1"),
               "the first page is in front");
    }

    // Qt's messages are held only while the application object is made: from then on they reach
    // stderr, and the one Qt's X11 plugin gives as the display goes away is said in the
    // program's name.
    const QByteArray later = stderrWhile([] { qWarning("A message of Qt after the start"); });
    expect(later.contains("A message of Qt after the start\n"),
           "a message of Qt after the start reaches stderr");
    const QByteArray broken = stderrWhile(
        [] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); });
    expect(broken.startsWith("kymalo: the window is gone: the connection to the X display ")
               && broken.endsWith(" Start Kymalo again once the display is back.\n")
               && broken.count('\n') == 1,
           "a broken X connection is said in the program's name, with what to do");

    runHandler([] { throw std::runtime_error("Essai"); });
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<QMessageBox*>(widget))
            box = found;
    }
    expect(box != nullptr, "an escaping error opens the error box");
    if (box != nullptr) {
        expect(box->windowTitle() == QLatin1String("Kymalo"), "the error box is titled Kymalo");
        expect(!box->windowIcon().isNull(), "the error box carries the program's icon");
        expect(!box->iconPixmap().isNull(), "the error box shows the error icon");
        box->close();
    }

    for (const QString& failure : std::as_const(Failures))
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(failure));
    if (Failures.isEmpty())
        std::fprintf(stderr, "the program's start-up sets up everything looked at\n");
    QCoreApplication::exit(Failures.isEmpty() ? 0 : 1);
}

// Called by the application object's constructor: the probe waits for the event loop, which runs
// only once the start-up has set everything up and shown the window.
void planTheProbe()
{
    QTimer::singleShot(0, lookAtTheRunningProgram);
    QTimer::singleShot(GiveUpMs, [] {
        std::fprintf(stderr, "FAIL: the probe never ran\n");
        QCoreApplication::exit(2);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(planTheProbe)

int main(int argc, char* argv[]) { return runKymalo(argc, argv); }
