// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <chrono>

namespace kymalo::platform {

// What a display said to a connection of the program's own, within the time it was given. A
// refusal is an answer too: only a display that takes the connection and then says nothing is
// silent, and only that one would hold the window system's plugin for ever.
enum class Heard { Answer, Silence };

// An X display, by the name DISPLAY gives it: connected to as libxcb connects (the same addresses,
// the user's authorisation), and heard as soon as the server's first reply comes.
Heard listenToXDisplay(const QByteArray& name, std::chrono::milliseconds patience);

// A Wayland compositor, by the path of its socket: asked for a round trip, and heard as soon as
// any event comes back.
Heard listenToWaylandDisplay(const QByteArray& socketPath, std::chrono::milliseconds patience);

// Whether libxcb reads the name as one of an X display ([host]:number[.screen]).
bool isXDisplayName(const QByteArray& name);

}  // namespace kymalo::platform
