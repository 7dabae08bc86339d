// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// POSIX signals taken over only where nobody else has: a signal the parent ignores (nohup's
// SIGHUP) or one that something else handles already (a sanitizer's handler of a crash) is left
// as it is.
#include <csignal>

namespace kymalo::platform {

// Installs the handler, with these flags, where the signal's action is still the default; true
// when it did.
inline bool handleIfDefault(int signal, void (*handler)(int), int flags)
{
    struct sigaction current { };
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
        || (current.sa_flags & SA_SIGINFO) != 0)
        return false;
    struct sigaction taken { };
    taken.sa_handler = handler;
    sigemptyset(&taken.sa_mask);
    taken.sa_flags = flags;
    return ::sigaction(signal, &taken, nullptr) == 0;
}

}  // namespace kymalo::platform
