// SPDX-License-Identifier: GPL-3.0-or-later
// X11 and Wayland desktops.
#include "platform/platform.h"
#include "platform/runtime_directory.h"
#include "platform/session_bus.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>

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

void survivePipesClosedUnderUs()
{
    struct sigaction current { };
    if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
        || (current.sa_flags & SA_SIGINFO) != 0)
        return;
    struct sigaction failing { };
    failing.sa_handler = letTheWriteFail;
    sigemptyset(&failing.sa_mask);
    failing.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &failing, nullptr);
}

}  // namespace

void prepareProcess()
{
    // Before the runtime directory, whose clean-up on the signals that end the program then finds
    // SIGPIPE handled and leaves it so.
    survivePipesClosedUnderUs();
    // The runtime directory before the session bus: libdbus looks for the user's bus in it.
    useOwnRuntimeDirectory();
    keepSessionBusUnlaunched();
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

// Qt's own frame on Wayland always offers a maximise button.
bool drawsOwnFrame()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The desktop's own URL opener starts the browser: no shell, no command line built from text.
bool openAddress(const QString& address) { return QDesktopServices::openUrl(QUrl(address)); }

// FreeSans comes closest; the Debian package depends on it.
QStringList windowFontFamilies()
{
    return {QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("Helvetica"), QStringLiteral("Sans Serif")};
}

QString missingFontRemedy() { return QStringLiteral("Install the package fonts-freefont-ttf."); }

}  // namespace kymalo::platform
