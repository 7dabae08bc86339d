// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>

namespace kymalo::platform {

// Keeps the environment as the program was given it, for the processes it starts. What the
// start-up then changes serves the program alone: a browser started with a runtime directory of
// the program's would write into a directory that is removed as the program ends (and then cannot
// be), and one told that there is no session bus would run without the user's. To be called before
// anything changes the environment, while no other thread runs.
void keepEnvironmentAtStart();

// The environment kept by keepEnvironmentAtStart, or where none was kept the one the process has
// now; either way less what was meant for this program alone: the start-up notice its launcher
// gave it (DESKTOP_STARTUP_ID on X11, XDG_ACTIVATION_TOKEN on Wayland), which Qt takes for the
// first window, and which a browser must not answer in its place.
QProcessEnvironment environmentAtStart();

}  // namespace kymalo::platform
