// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace kymalo::platform {

// Qt needs a private runtime directory as soon as the application object is made (it looks there
// for a sandbox's mark), and takes $XDG_RUNTIME_DIR only when that is an existing directory of
// ours, not a link, of mode 0700. Any other value (none, another user's directory, one of mode
// 0777, a path that does not exist) makes it create $TMPDIR/runtime-$USER, or the missing path
// itself, and both outlive the program. There, and only there, this gives Qt a fresh directory of
// the program's own instead, and removes it again on every way out that a process can see: the
// end of main, exit(), and the signals that would end the program. To be called before the
// application object is made, and before keepSessionBusUnlaunched.
void useOwnRuntimeDirectory();

// The directory made by useOwnRuntimeDirectory, or empty when the user's own was kept.
QByteArray privateRuntimeDirectory();

// Removes that directory now, for a way out that bypasses exit() (std::_Exit). Does nothing when
// none was made; a later useOwnRuntimeDirectory may make another.
void removePrivateRuntimeDirectory();

}  // namespace kymalo::platform
