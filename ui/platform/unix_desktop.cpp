// SPDX-License-Identifier: GPL-3.0-or-later
// X11 and Wayland desktops.
#include "platform/default_signals.h"
#include "platform/display_probe.h"
#include "platform/platform.h"
#include "platform/runtime_directory.h"
#include "platform/session_bus.h"
#include "platform/start_environment.h"
#include "platform/url_opener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <wayland-client.h>

namespace kymalo::platform {

namespace {

// The X11 connection the window lives on; none on any other display system, including those that
// offer the interface without an X11 window (the offscreen one does).
xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// libxcb writes its requests with a plain writev, so a request written after the X server has gone
// raises SIGPIPE, whose default action ends the program on the spot: whether the user hears that
// the window is gone, or the program just vanishes, depended on which came first, that write or
// the X connection's reader thread finding the connection closed. With a handler that does nothing
// the write fails with EPIPE instead, libxcb marks the connection broken, and Qt ends the program
// as it does when the reader finds it closed. A handler rather than SIG_IGN, since exec gives
// SIGPIPE's default back to a program started from here (the browser) only from a handler.
extern "C" void letTheWriteFail(int /*signal*/) { }

void survivePipesClosedUnderUs() { handleIfDefault(SIGPIPE, letTheWriteFail, SA_RESTART); }

// A display the window system's plugins may connect to, as the environment names it.
struct NotedDisplay {
    bool wayland;
    QByteArray name;
    // Where a connection goes: the X display's name, the Wayland socket's path.
    QByteArray address;
};

// In the order Qt tries them. Written by the main thread before any other thread runs, read only
// afterwards: the thread that asks about them runs beside Qt's start, and must not read the
// environment while Qt may change it.
QList<NotedDisplay> notedDisplays;

void noteDisplays()
{
    notedDisplays.clear();
    const QByteArray x11 = qgetenv("DISPLAY");
    QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const bool waylandSession = !wayland.isEmpty() || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland.isEmpty())
        wayland = "wayland-0";
    // libwayland takes a socket's name in the runtime directory (the one Qt is given), or a path;
    // a socket handed over already (WAYLAND_SOCKET) is none to connect to.
    QByteArray socket = wayland;
    if (!wayland.startsWith('/'))
        socket = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
            ? QByteArray()
            : qgetenv("XDG_RUNTIME_DIR") + '/' + wayland;
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        socket.clear();

    // QT_QPA_PLATFORM lists the display systems to try, each with options after a colon; without
    // it Qt tries Wayland first in a Wayland session, then X11.
    QList<QByteArray> systems;
    for (const QByteArray& asked : qgetenv("QT_QPA_PLATFORM").split(';')) {
        const qsizetype options = asked.indexOf(':');
        if (!asked.isEmpty())
            systems << (options < 0 ? asked : asked.left(options));
    }
    if (systems.isEmpty()) {
        if (waylandSession)
            systems << "wayland";
        systems << "xcb";
    }
    bool x11Noted = false;
    bool waylandNoted = false;
    for (const QByteArray& system : std::as_const(systems)) {
        if (system == "xcb" && !x11.isEmpty() && !x11Noted) {
            notedDisplays.append({false, x11, x11});
            x11Noted = true;
        } else if (system.startsWith("wayland") && !socket.isEmpty() && !waylandNoted) {
            notedDisplays.append({true, wayland, socket});
            waylandNoted = true;
        }
    }
}

bool onDesktop()
{
    const QString system = QGuiApplication::platformName();
    return system == QLatin1String("xcb") || system.startsWith(QLatin1String("wayland"));
}

// Whether the Wayland compositor draws the windows' frames itself: it then offers the
// xdg-decoration protocol's manager, through which Qt's Wayland plugin (6.4) leaves a window that
// is not frameless to it. Asked on a connection of its own, to the compositor Qt has connected to.
bool compositorDrawsFrames()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return false;
    bool offered = false;
    static const wl_registry_listener Listener{
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &Listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

}  // namespace

void prepareProcess()
{
    // Before the runtime directory, whose clean-up on the signals that end the program then finds
    // SIGPIPE handled and leaves it so.
    survivePipesClosedUnderUs();
    // Before anything below changes it.
    keepEnvironmentAtStart();
    // The runtime directory before the session bus: libdbus looks for the user's bus in it.
    useOwnRuntimeDirectory();
    keepSessionBusUnlaunched();
    // Last: the Wayland socket lies in the runtime directory Qt is given.
    noteDisplays();
}

std::optional<DisplayProblem> misnamedDisplay(const QString& name)
{
    if (isXDisplayName(QFile::encodeName(name)))
        return std::nullopt;
    return DisplayProblem{
        QStringLiteral("DISPLAY is \"%1\", which is not the name of an X display").arg(name),
        QStringLiteral("Set DISPLAY to the X display to use, in the form :0 or host:0.0")};
}

bool displayMayFallSilent() { return true; }

std::optional<DisplayProblem> silentDisplay(std::chrono::milliseconds patience)
{
    for (const NotedDisplay& display : std::as_const(notedDisplays)) {
        const Heard heard = display.wayland ? listenToWaylandDisplay(display.address, patience)
                                            : listenToXDisplay(display.address, patience);
        if (heard == Heard::Answer)
            continue;
        const QString name = QFile::decodeName(display.name);
        if (display.wayland)
            return DisplayProblem{
                QStringLiteral("the Wayland display %1 takes connections but does not answer "
                               "them")
                    .arg(name),
                QStringLiteral("Check that its compositor runs and is not stopped, or start Kymalo "
                               "on another display")};
        return DisplayProblem{
            QStringLiteral("the X display %1 takes connections but does not answer them").arg(name),
            QStringLiteral("Check that its X server runs and is not stopped (for a display "
                           "forwarded by ssh, that the ssh connection still works), or set DISPLAY "
                           "to another display")};
    }
    return std::nullopt;
}

void cleanUpBeforeQuickExit() { removePrivateRuntimeDirectory(); }

// Qt places a window in its own pixels, which a scaled screen scales: at twice the size it could
// put a corner on even device pixels only. On X11 the position is given to the window system as it
// stands; elsewhere the position in Qt's pixels, as near as they come, stays.
void placeOnScreenPixel(QWidget& window, QPoint position)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const std::int32_t corner[] = {position.x(), position.y()};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    xcb_flush(connection);
}

// Qt gives the window its icon name in the property of today's desktops only; older task bars and
// window managers read the one of X11 itself, which holds Latin-1 text.
void nameForTaskBars(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const QByteArray name = window.windowIconText().toLatin1();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_ICON_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()),
                        name.constData());
    xcb_flush(connection);
}

// Qt's own frame on Wayland always offers a maximise button; a compositor's own frame offers none
// for a window whose smallest and largest sizes are one. Every Wayland platform Qt has is named
// "wayland" and more ("wayland-egl"), and Qt reports the one it took from a list ("xcb;wayland"),
// in lower case and without its arguments.
bool drawsOwnFrame()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        && !compositorDrawsFrames();
}

// The desktop's own URL opener starts the browser: no shell, no command line built from text. Qt's
// way to it would start it from the environment as the program has it now, with the runtime
// directory and the session bus set for the program alone; it gets the user's own instead. Away
// from a desktop (the offscreen or a framebuffer display system) no browser could show, and Qt's
// way stays, which opens nothing there unless the program has a handler of its own for the scheme.
bool openAddress(const QString& address)
{
    const QUrl url(address);
    if (!onDesktop())
        return QDesktopServices::openUrl(url);
    return startUrlOpener(url, environmentAtStart());
}

// FreeSans comes closest; the Debian package depends on it.
QStringList windowFontFamilies()
{
    return {QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("Helvetica"), QStringLiteral("Sans Serif")};
}

QString missingFontRemedy() { return QStringLiteral("Install the package fonts-freefont-ttf."); }

}  // namespace kymalo::platform
