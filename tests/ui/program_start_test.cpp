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
#include <sys/wait.h>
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

// What reaches stderr from planTheProbe, inside the application object's making, to the probe: the
// messages held back meanwhile are passed on in between.
int stderrBeforeCapture = -1;
int capturedStderr = -1;

void captureStderr()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    std::fflush(stderr);
    stderrBeforeCapture = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    capturedStderr = ends[0];
}

QByteArray endCapture()
{
    if (capturedStderr < 0)
        return "(no pipe)";
    std::fflush(stderr);
    ::dup2(stderrBeforeCapture, STDERR_FILENO);
    ::close(stderrBeforeCapture);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(capturedStderr, buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(capturedStderr);
    return said;
}

// A fatal message of Qt's after the start, in a copy of the running program: what it says on
// stderr, and how it ends. The copy takes the program's private runtime directory with it as it
// ends, which the program no longer needs once its application object is made.
struct Ending {
    QByteArray said;
    int status = -1;
};

Ending endingOfAFatalMessage()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t copy = ::fork();
    if (copy == 0) {
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[0]);
        qFatal("A fatal error of Qt after the start");
        ::_exit(99);
    }
    ::close(ends[1]);
    Ending ending;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        ending.said.append(buffer, got);
    ::close(ends[0]);
    int status = 0;
    if (copy > 0 && ::waitpid(copy, &status, 0) == copy)
        ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ending;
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
    // Qt's messages held back while the application object was made reach stderr as Qt writes
    // them: with their category, and with none where they came without one.
    const QByteArray held = endCapture();
    expect(held.contains("kymalo.test: A held message of Qt in a category\n"),
           "a held message is passed on with its category");
    expect((held.startsWith("A held message of Qt without a category\n")
            || held.contains("\nA held message of Qt without a category\n")),
           "a held message without a category is passed on as Qt writes it, without \": \"");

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

    const QByteArray uncategorised =
        stderrWhile([] { QMessageLogger().warning("A message of Qt without a category"); });
    expect(uncategorised == "A message of Qt without a category\n",
           "a message of Qt without a category after the start, as Qt writes it");
    const QByteArray waylandBroken = stderrWhile(
        [] { qWarning("The Wayland connection broke. Did the Wayland compositor die?"); });
    expect(waylandBroken
               == "kymalo: the window is gone: the connection to the Wayland compositor broke, and "
                  "the compositor may have stopped. Start Kymalo again once the desktop is back.\n",
           "a broken Wayland connection is said in the program's name, with what to do");
    const Ending fatal = endingOfAFatalMessage();
    expect(fatal.said
               == "kymalo: the window is gone: Qt met an error it cannot go on from (A fatal error "
                  "of Qt after the start). Start Kymalo again.\n",
           "a fatal message of Qt after the start is said in the program's name, in one line");
    expect(fatal.status == 1, "a fatal message of Qt after the start ends the program with 1");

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
    captureStderr();
    QMessageLogger().warning("A held message of Qt without a category");
    QMessageLogger(nullptr, 0, nullptr, "kymalo.test")
        .warning("A held message of Qt in a category");
    QTimer::singleShot(0, lookAtTheRunningProgram);
    QTimer::singleShot(GiveUpMs, [] {
        std::fprintf(stderr, "FAIL: the probe never ran\n");
        QCoreApplication::exit(2);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(planTheProbe)

int main(int argc, char* argv[]) { return runKymalo(argc, argv); }
