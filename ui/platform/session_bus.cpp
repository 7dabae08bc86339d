// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session_bus.h"

#include <QByteArray>
#include <QtGlobal>

#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kymalo::platform {

namespace {

constexpr char SessionBusAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// No D-Bus library knows this transport: libdbus and GDBus fail on it at once, before any
// connection, and neither falls back on launching a bus. The processes we start (the browser that
// opens the maker's site) inherit it and so launch none either.
constexpr char NoSessionBusAddress[] = "disabled:";

// The same test libdbus makes for a user bus (systemd's, or any bus there): lstat, so a
// link does not count; ours; a socket; an empty directory's bus is "/bus". Anything looser or
// stricter than libdbus would either let it launch a bus after all or hide a real one from it.
bool userBusSocketIn(const QByteArray& runtimeDirectory, uid_t user)
{
    const QByteArray path = runtimeDirectory + "/bus";
    struct stat bus { };
    return ::lstat(path.constData(), &bus) == 0 && bus.st_uid == user && S_ISSOCK(bus.st_mode);
}

// A D-Bus address spells every byte but these as %XX.
QByteArray escapedForAddress(const QByteArray& value)
{
    QByteArray escaped;
    for (const char byte : value) {
        if (std::isalnum(static_cast<unsigned char>(byte)) != 0
            || (byte != '\0' && std::strchr("-_/.\\*", byte) != nullptr))
            escaped += byte;
        else
            escaped += '%'
                + QByteArray::number(static_cast<unsigned char>(byte), 16).rightJustified(2, '0');
    }
    return escaped;
}

}  // namespace

// libdbus, asked for the session bus, takes DBUS_SESSION_BUS_ADDRESS (empty counts as unset), then
// a user bus at $XDG_RUNTIME_DIR/bus, and failing both it "autolaunches": it runs dbus-launch,
// which writes ~/.dbus/session-bus/ and starts a dbus-daemon that outlives the program as long as
// the X display lasts. A bare X server, ssh -X or a thin client has no bus, and the program must
// leave nothing behind there; every desktop has one, found by the first two ways, and keeps it.
void keepSessionBusUnlaunched(uid_t user)
{
    if (!qEnvironmentVariableIsEmpty(SessionBusAddressVariable)
        || (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
            && userBusSocketIn(qgetenv("XDG_RUNTIME_DIR"), user)))
        return;
    qputenv(SessionBusAddressVariable, NoSessionBusAddress);
}

void nameUserBus(const QByteArray& runtimeDirectory, uid_t user)
{
    if (!qEnvironmentVariableIsEmpty(SessionBusAddressVariable)
        || !userBusSocketIn(runtimeDirectory, user))
        return;
    qputenv(SessionBusAddressVariable, "unix:path=" + escapedForAddress(runtimeDirectory + "/bus"));
}

}  // namespace kymalo::platform
