// SPDX-License-Identifier: GPL-3.0-or-later
// X11 and Wayland desktops.
#include "platform/platform.h"
#include "platform/runtime_directory.h"
#include "platform/session_bus.h"
#include "platform/start_environment.h"
#include "platform/url_opener.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <xcb/xcb.h>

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

bool onDesktop()
{
    const QString system = QGuiApplication::platformName();
    return system == QLatin1String("xcb") || system.startsWith(QLatin1String("wayland"));
}

}  // namespace

void prepareProcess()
{
    // Before anything below changes it.
    keepEnvironmentAtStart();
    // The runtime directory first: libdbus looks for the user's bus in it.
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

}  // namespace kymalo::platform
