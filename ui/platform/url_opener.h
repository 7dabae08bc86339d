// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>

class QUrl;

namespace kymalo::platform {

// Starts the desktop's URL opener, xdg-open, on the address, with the environment given: the
// opener is looked for in that environment's PATH and runs detached, so that the browser outlives
// the program as the user expects. The address is its one argument, encoded as a URL, and reaches
// it through no shell. True when the opener started.
bool startUrlOpener(const QUrl& address, const QProcessEnvironment& environment);

}  // namespace kymalo::platform
