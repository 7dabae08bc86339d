// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the start-up tests set up around the program: environment variables read and set with "not
// set" as a value of its own, and a socket at a path, as a bus or a display server leaves one.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Stands for a variable that is not set at all, which is not the same as one set to "".
inline const QByteArray Unset = "(unset)";

inline QByteArray variable(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : Unset;
}

inline void setVariable(const char* name, const QByteArray& value)
{
    if (value == Unset)
        qunsetenv(name);
    else
        qputenv(name, value);
}

// A Unix socket bound at the path, and closed again: the path stays, a socket nobody listens on.
inline bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}
