// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime_directory.h"

#include "platform/default_signals.h"
#include "platform/session_bus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kymalo::platform {

namespace {

constexpr char RuntimeVariable[] = "XDG_RUNTIME_DIR";
constexpr mode_t PrivateMode = 0700;

// Read by a signal handler, so a plain buffer: it is filled before the handlers are installed, and
// emptied only after the directory is gone.
char ownDirectory[PATH_MAX] = {};

// The signals whose default action ends the program. Where something else already handles one (a
// sanitizer's handler for a crash, a parent that ignores hang-ups), it is left to that.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGABRT,
                                 SIGBUS,  SIGFPE,  SIGSEGV, SIGUSR1, SIGUSR2,
                                 SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ};

// The same test Qt makes of $XDG_RUNTIME_DIR, without its side effects: it creates a directory
// that does not exist, which is the very thing to avoid here.
bool qtTakes(const QByteArray& directory)
{
    struct stat status { };
    return !directory.isEmpty() && ::lstat(directory.constData(), &status) == 0
        && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 0777) == PrivateMode;
}

extern "C" void removeAndEnd(int signal)
{
    ::rmdir(ownDirectory);
    // The handler was installed with SA_RESETHAND and SA_NODEFER: the signal comes again at once
    // and ends the program as it would have, with the same status (and core) its parent expects.
    ::raise(signal);
}

void removeAtExit() { removePrivateRuntimeDirectory(); }

void removeOnEndingSignals()
{
    for (const int signal : EndingSignals)
        handleIfDefault(signal, removeAndEnd, SA_RESETHAND | SA_NODEFER);
}

}  // namespace

void useOwnRuntimeDirectory()
{
    const QByteArray given = qgetenv(RuntimeVariable);
    if (ownDirectory[0] != '\0' || qtTakes(given))
        return;
    // Where Qt would have made its own, so that whoever sets TMPDIR (a test, a sandbox) sees it.
    // For a TMPDIR that names no folder Qt's temporary path is empty, which would put the directory
    // at the root; /tmp stands in, as it does in Qt where TMPDIR is unset.
    QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        temporary = QStringLiteral("/tmp");
    const QByteArray pattern = QFile::encodeName(
        QFileInfo(temporary + QStringLiteral("/kymalo-XXXXXX")).absoluteFilePath());
    if (pattern.size() >= static_cast<qsizetype>(sizeof ownDirectory))
        return;
    QByteArray made = pattern;
    // Where none can be made (a temporary directory that is read-only, or a file), Qt cannot make
    // its own there either and says so itself.
    if (::mkdtemp(made.data()) == nullptr)
        return;
    // mkdtemp's mode passes through the umask; Qt wants exactly 0700.
    ::chmod(made.constData(), PrivateMode);
    std::memcpy(ownDirectory, made.constData(), made.size() + 1);

    static const bool atExit = std::atexit(removeAtExit) == 0;
    Q_UNUSED(atExit)
    removeOnEndingSignals();
    if (qEnvironmentVariableIsSet(RuntimeVariable))
        nameUserBus(given);
    qputenv(RuntimeVariable, made);
}

QByteArray privateRuntimeDirectory() { return QByteArray(ownDirectory); }

void removePrivateRuntimeDirectory()
{
    if (ownDirectory[0] == '\0')
        return;
    ::rmdir(ownDirectory);
    ownDirectory[0] = '\0';
}

}  // namespace kymalo::platform
