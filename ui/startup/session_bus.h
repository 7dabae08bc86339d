#pragma once

#include <sys/types.h>
#include <unistd.h>

// Where no D-Bus session bus can be found, says so in the environment, so that asking for one
// (Qt's screen-reader bridge does, as soon as the window is built) starts none. Where one can be
// found, changes nothing. To be called before the application object is made. A user bus counts
// only when it belongs to `user`, the user the program runs as.
void keepFromLaunchingASessionBus(uid_t user = ::getuid());
