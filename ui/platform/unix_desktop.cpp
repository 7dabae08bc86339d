// SPDX-License-Identifier: GPL-3.0-or-later
// X11 and Wayland desktops.
#include "platform/platform.h"
#include "platform/runtime_directory.h"
#include "platform/session_bus.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <xcb/xcb.h>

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

// Qt's own frame on Wayland always offers a maximise button; a compositor's own frame offers none
// for a window whose smallest and largest sizes are one. Every Wayland platform Qt has is named
// "wayland" and more ("wayland-egl"), and Qt reports the one it took from a list ("xcb;wayland"),
// in lower case and without its arguments.
bool drawsOwnFrame()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        && !compositorDrawsFrames();
}

// The desktop's own URL opener starts the browser: no shell, no command line built from text.
bool openAddress(const QString& address) { return QDesktopServices::openUrl(QUrl(address)); }

}  // namespace kymalo::platform
