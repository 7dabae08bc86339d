// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/program.h"

#include "platform/platform.h"
#include "startup/application.h"
#include "startup/scale_factor.h"
#include "window/unit1.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kymalo {

namespace {

// Qt ends the program with abort(), and so a core dump, when it cannot start on any display: no
// plugin for the display system it was told to use, a plugin that will not load, no display set,
// or a display that does not answer. Only the window system can fail that early, so while the
// application object is made, its messages are held back; a fatal one ends the program with a
// plain message that says which of these went wrong and what to do, and exit status 1.
struct HeldMessage {
    QtMsgType type;
    // Null where the message came without one (qErrnoWarning's, for one): Qt's own output then
    // writes no category, where an empty one would be written as ": " before the text.
    std::optional<QByteArray> category;
    QString text;
};
// Qt's threads (the X connection's reader among them) may speak while the main thread does.
std::mutex heldMessagesLock;
QList<HeldMessage> heldMessages;
QtMessageHandler usualHandler = nullptr;

// Qt's plugin loader gives its reason for a plugin that it found but could not load (a library
// the plugin needs is missing, the file is damaged) only in a debug message of this category. The
// category is heard while the application object is made; what it said is dropped afterwards,
// unless the user had asked for it anyway.
constexpr char LibraryCategory[] = "qt.core.library";
QLoggingCategory::CategoryFilter usualFilter = nullptr;
bool libraryDebugOnlyForUs = false;

void hearLibraryLoader(QLoggingCategory* category)
{
    if (usualFilter != nullptr)
        usualFilter(category);
    if (qstrcmp(category->categoryName(), LibraryCategory) == 0 && !category->isDebugEnabled()) {
        category->setEnabled(QtDebugMsg, true);
        libraryDebugOnlyForUs = true;
    }
}

// Qt's own words, in the order it says them: each plugin it looked for and did not find; the
// loader's reason for a plugin file that did not load; the plugin it found but could not start,
// and, where that plugin loaded, its own reason (no display named, or one that does not answer);
// as it gives up, the plugins it has.
const QRegularExpression MissingPlugin(
    QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
const QRegularExpression NotLoadedLibrary(
    QStringLiteral("^\"([^\"]*/platforms/[^\"]*)\" cannot load: (.*)$"));
const QRegularExpression UnstartedPlugin(
    QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
const QRegularExpression UnansweredDisplay(QStringLiteral("^could not connect to display ?(.*)$"));
const QRegularExpression AvailablePlugins(
    QStringLiteral("Available platform plugins are: ([^\n]*)\\."));
// Said by Qt's X11 plugin when the display goes away while the program runs, just before it ends
// the program with exit(1).
const QRegularExpression BrokenXConnection(
    QStringLiteral("^The X11 connection broke \\(error ([0-9]+)\\)"));
// Said by Qt's Wayland plugin when the compositor goes away, just before it ends the program with
// exit(1).
const QRegularExpression BrokenWaylandConnection(
    QStringLiteral("^The Wayland connection broke\\."));

QByteArray displayName;

// What went wrong, and what the user can do about it.
struct Failure {
    QString what;
    QString remedy;
};

QString firstLine(const QString& message) { return message.section(QLatin1Char('\n'), 0, 0); }

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QList<Failure> whyNoWindow(const QString& fatal)
{
    QStringList missing;
    QList<Failure> failures;
    QString notLoadedBecause;
    bool displaySaid = false;
    QStringList otherCauses;
    for (const HeldMessage& held : std::as_const(heldMessages)) {
        if (held.type == QtDebugMsg) {
            const QRegularExpressionMatch notLoaded = NotLoadedLibrary.match(held.text);
            if (notLoaded.hasMatch())
                notLoadedBecause = notLoaded.captured(2);
            continue;
        }
        const QRegularExpressionMatch plugin = MissingPlugin.match(held.text);
        const QRegularExpressionMatch unstarted = UnstartedPlugin.match(held.text);
        const QRegularExpressionMatch unanswered = UnansweredDisplay.match(held.text);
        if (plugin.hasMatch()) {
            missing.append(quoted(plugin.captured(1)));
        } else if (unstarted.hasMatch()) {
            // Qt says the same of a plugin that loaded and then found no display; that plugin has
            // said why itself, and the display is to blame.
            if (!notLoadedBecause.isEmpty())
                failures.append({QStringLiteral("the display system's plugin %1 could not be "
                                                "loaded (%2)")
                                     .arg(quoted(unstarted.captured(1)), notLoadedBecause),
                                 QStringLiteral("Reinstall it and the libraries it needs")});
            notLoadedBecause.clear();
        } else if (unanswered.hasMatch()) {
            displaySaid = true;
            const QString display = unanswered.captured(1).trimmed();
            const std::optional<platform::DisplayProblem> misnamed =
                display.isEmpty() ? std::nullopt : platform::misnamedDisplay(display);
            if (display.isEmpty())
                failures.append({qEnvironmentVariableIsSet("DISPLAY")
                                     ? QStringLiteral("no display is set (DISPLAY is empty)")
                                     : QStringLiteral("no display is set (DISPLAY is unset)"),
                                 QStringLiteral("Start Kymalo from a desktop session, or set "
                                                "DISPLAY to the X display to use")});
            else if (misnamed)
                failures.append({misnamed->what, misnamed->remedy});
            else
                failures.append({QStringLiteral("the X display %1 does not answer").arg(display),
                                 QStringLiteral("Check that its X server runs and lets this user "
                                                "in, or set DISPLAY to another display")});
        } else {
            otherCauses.append(firstLine(held.text));
        }
    }

    if (!missing.isEmpty()) {
        const QRegularExpressionMatch available = AvailablePlugins.match(fatal);
        failures.prepend(
            {QStringLiteral("the display system's plugin %1 %2 missing (%3)")
                 .arg(missing.join(QStringLiteral(", ")),
                      missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                      available.hasMatch()
                          ? QStringLiteral("the plugins there are: %1").arg(available.captured(1))
                          : QStringLiteral("no display plugin is installed")),
             QStringLiteral("Install it, or name one that is there in QT_QPA_PLATFORM")});
    }
    // A list of display systems ("wayland;xcb") may also have met one whose display did not
    // answer, in words of its own.
    if ((!otherCauses.isEmpty() && !displaySaid) || failures.isEmpty())
        failures.append({QStringLiteral("no display could be reached (%1)")
                             .arg(otherCauses.isEmpty() ? firstLine(fatal) : otherCauses.first()),
                         QStringLiteral("Check DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM")});
    return failures;
}

// "What went wrong, and what else went wrong. What to do." on one line.
QString told(const QList<Failure>& failures)
{
    QStringList what;
    QStringList remedies;
    for (const Failure& failure : failures) {
        what.append(failure.what);
        if (!remedies.contains(failure.remedy))
            remedies.append(failure.remedy);
    }
    return what.join(QStringLiteral(", and ")) + QStringLiteral(". ")
        + remedies.join(QStringLiteral(". ")) + QLatin1Char('.');
}

// Says why the window cannot be shown, and ends the program with status 1. With heldMessagesLock
// held, so that only one of the threads that may come here speaks. _Exit, since the half-made
// application object must not be destroyed, nor Qt's state while another thread is inside it; and
// so no atexit.
[[noreturn]] void cannotShowTheWindow(const QString& why)
{
    std::fprintf(stderr, "kymalo: cannot show the window: %s\n", qPrintable(why));
    kymalo::platform::cleanUpBeforeQuickExit();
    std::_Exit(EXIT_FAILURE);
}

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::lock_guard<std::mutex> lock(heldMessagesLock);
    if (type != QtFatalMsg) {
        heldMessages.append({type,
                             context.category != nullptr
                                 ? std::optional<QByteArray>(context.category)
                                 : std::nullopt,
                             message});
        return;
    }
    cannotShowTheWindow(told(whyNoWindow(message)));
}

// Once the program runs, Qt's messages reach stderr as usual; the one that comes as the display
// goes away is said as the start-up's are, in the program's name and with what to do. So is a
// fatal one, which Qt would follow with abort() and a core dump: the program ends with status 1.
void tellOrPassOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QRegularExpressionMatch broken = BrokenXConnection.match(message);
    if (broken.hasMatch()) {
        std::fprintf(stderr,
                     "kymalo: the window is gone: the connection to the X display %s broke (X11 "
                     "connection error %s), and its X server may have stopped. Start Kymalo again "
                     "once the display is back.\n",
                     displayName.isEmpty() ? "(unnamed)" : displayName.constData(),
                     qPrintable(broken.captured(1)));
        return;
    }
    if (BrokenWaylandConnection.match(message).hasMatch()) {
        std::fprintf(stderr,
                     "kymalo: the window is gone: the connection to the Wayland compositor broke, "
                     "and the compositor may have stopped. Start Kymalo again once the desktop is "
                     "back.\n");
        return;
    }
    if (type != QtFatalMsg) {
        usualHandler(type, context, message);
        return;
    }
    const std::lock_guard<std::mutex> lock(heldMessagesLock);
    std::fprintf(stderr,
                 "kymalo: the window is gone: Qt met an error it cannot go on from (%s). Start "
                 "Kymalo again.\n",
                 qPrintable(firstLine(message)));
    // As for a failed start: Qt's state is not to be undone, and other threads may be inside it.
    kymalo::platform::cleanUpBeforeQuickExit();
    std::_Exit(EXIT_FAILURE);
}

void passOnWhatWasHeld()
{
    const std::lock_guard<std::mutex> lock(heldMessagesLock);
    for (const HeldMessage& held : std::as_const(heldMessages)) {
        if (held.type == QtDebugMsg && held.category == LibraryCategory && libraryDebugOnlyForUs)
            continue;
        usualHandler(held.type,
                     QMessageLogContext(nullptr, 0, nullptr,
                                        held.category ? held.category->constData() : nullptr),
                     held.text);
    }
    heldMessages.clear();
}

// A display that takes the connection and never answers (a stopped X server, an ssh tunnel gone
// dead) holds the making of the application object for ever, and Qt says nothing. Where that
// takes longer than any start does, the platform is asked whether a display is silent: a slow
// start over a slow link goes on, a silent display is said so, and ends the program.
constexpr std::chrono::seconds FirstLook{3};
constexpr std::chrono::seconds DisplayPatience{5};

class SilentDisplayWatch {
public:
    SilentDisplayWatch() : mThread([this] { watch(); }) { }
    SilentDisplayWatch(const SilentDisplayWatch&) = delete;
    SilentDisplayWatch& operator=(const SilentDisplayWatch&) = delete;

    // The application object is made: the watch ends, at once unless it is listening to a
    // display, which answers soon where Qt got through.
    ~SilentDisplayWatch()
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mMade = true;
        }
        mMadeOrNot.notify_all();
        mThread.join();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mLock);
        if (mMadeOrNot.wait_for(lock, FirstLook, [this] { return mMade; }))
            return;
        lock.unlock();
        const std::optional<platform::DisplayProblem> silent =
            platform::silentDisplay(DisplayPatience);
        if (!silent)
            return;
        lock.lock();
        // Qt got through after all while the display was listened to.
        if (mMade)
            return;
        const std::lock_guard<std::mutex> speaking(heldMessagesLock);
        cannotShowTheWindow(QStringLiteral("%1: it has said nothing for %2 seconds. %3.")
                                .arg(silent->what)
                                .arg((FirstLook + DisplayPatience).count())
                                .arg(silent->remedy));
    }

    std::mutex mLock;
    std::condition_variable mMadeOrNot;
    bool mMade = false;
    std::thread mThread;
};

// Where the display system's plugin started but found no screen (a framebuffer that is not there),
// the first window's making would end the program with abort(). What the plugin said while it
// looked for one, held back, is its reason.
bool screenFound()
{
    if (!QGuiApplication::screens().isEmpty())
        return true;
    QString reason;
    {
        const std::lock_guard<std::mutex> lock(heldMessagesLock);
        for (const HeldMessage& held : std::as_const(heldMessages)) {
            if (held.type != QtDebugMsg) {
                reason = firstLine(held.text);
                break;
            }
        }
        heldMessages.clear();
    }
    std::fprintf(
        stderr,
        "kymalo: cannot show the window: the display system \"%s\" found no screen "
        "(%s). Set QT_QPA_PLATFORM to one that has a screen here: xcb for X11, wayland for "
        "a Wayland desktop.\n",
        qPrintable(QGuiApplication::platformName()),
        reason.isEmpty() ? "it gave no reason" : qPrintable(reason));
    return false;
}

// Qt's raster paint draws into an image of the screen's own pixel format, and has one for 15, 16,
// 24, 30 and 32 bits per pixel only. On a screen of fewer (8 bits, a palette of 256 colours) no
// painter starts, and the style's first drawing crashes the program.
constexpr int FewestBitsPerPixel = 15;

bool screenCanShowTheWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->depth() >= FewestBitsPerPixel)
        return true;
    std::fprintf(stderr,
                 "kymalo: cannot show the window: the screen has %d bits per pixel, and Qt draws "
                 "windows only on screens of %d or more. Set the display to 16 or 24 bits per "
                 "pixel (the X server's depth), then start Kymalo again.\n",
                 screen->depth(), FewestBitsPerPixel);
    return false;
}

}  // namespace

int runKymalo(int argc, char* argv[])
{
    // Before anything is made or any display reached.
    const QString scaleRefused = scaleFactorRefusal();
    if (!scaleRefused.isEmpty()) {
        std::fprintf(stderr, "kymalo: cannot show the window: %s\n", qPrintable(scaleRefused));
        return EXIT_FAILURE;
    }
    // Before the application object: it starts threads, beside which changing the environment is
    // unsafe, and from then on anything of Qt may ask libdbus for the session bus.
    kymalo::platform::prepareProcess();
    usualFilter = QLoggingCategory::installFilter(hearLibraryLoader);
    usualHandler = qInstallMessageHandler(holdOrFail);
    // The program takes no options, and Qt's own would change its window (-reverse, -style,
    // -stylesheet, -qwindowgeometry ...): Qt is given the program's name alone. It keeps both for
    // as long as the application object lives.
    static char fallbackName[] = "kymalo";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    auto watch =
        kymalo::platform::displayMayFallSilent() ? std::make_unique<SilentDisplayWatch>() : nullptr;
    QApplication application(qtArgc, qtArgv);
    watch.reset();
    // Made, and so it has its platform: the messages held back until now are passed on, or, where
    // the platform found no screen, they are the reason the window cannot be shown.
    QLoggingCategory::installFilter(usualFilter);
    qInstallMessageHandler(tellOrPassOn);
    displayName = qgetenv("DISPLAY");
    // Nothing of what the plugin made without a screen is to be undone: it ends as a start that
    // found no display does.
    if (!screenFound()) {
        kymalo::platform::cleanUpBeforeQuickExit();
        std::_Exit(EXIT_FAILURE);
    }
    passOnWhatWasHeld();
    if (!screenCanShowTheWindow())
        return EXIT_FAILURE;
    configureApplication(application);
    const QString fonts = fontWarning();
    if (!fonts.isEmpty())
        std::fprintf(stderr, "kymalo: %s\n", qPrintable(fonts));
    TForm1 Form1;
    Form1.show();
    return application.exec();
}

}  // namespace kymalo
