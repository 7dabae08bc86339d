// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kymalo {

// The whole program, as its entry runs it: the application object set up, the window built and
// shown, the event loop until the window is closed. Returns the exit status.
int runKymalo(int argc, char* argv[]);

}  // namespace kymalo
