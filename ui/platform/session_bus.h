// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>
#include <unistd.h>

class QByteArray;

namespace kymalo::platform {

// Where no D-Bus session bus can be found, says so in the environment, so that asking for one
// (Qt's screen-reader bridge does, as soon as the window is built) starts none. Where one can be
// found, changes nothing. To be called before the application object is made. A user bus counts
// only when it belongs to `user`, the user the program runs as.
void keepSessionBusUnlaunched(uid_t user = ::getuid());

// Where the program gives Qt a runtime directory of its own (useOwnRuntimeDirectory), libdbus
// would look for the user bus there, find none and launch a bus: a user bus in the directory the
// desktop gave is then named outright, as the session bus's address. Changes nothing where an
// address is set already or that directory holds no user bus.
void nameUserBus(const QByteArray& runtimeDirectory, uid_t user = ::getuid());

}  // namespace kymalo::platform
