// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/start_environment.h"

#include <QString>

#include <optional>

namespace kymalo::platform {

namespace {

// Set by the main thread before any other thread exists, read only afterwards.
std::optional<QProcessEnvironment> kept;

const char* const ForThisProgramAlone[] = {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};

}  // namespace

void keepEnvironmentAtStart() { kept = QProcessEnvironment::systemEnvironment(); }

QProcessEnvironment environmentAtStart()
{
    QProcessEnvironment environment = kept ? *kept : QProcessEnvironment::systemEnvironment();
    for (const char* name : ForThisProgramAlone)
        environment.remove(QString::fromLatin1(name));
    return environment;
}

}  // namespace kymalo::platform
