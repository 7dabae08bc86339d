// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/url_opener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kymalo::platform {

namespace {
constexpr char Opener[] = "xdg-open";
}

bool startUrlOpener(const QUrl& address, const QProcessEnvironment& environment)
{
    if (!address.isValid())
        return false;
    // An empty list would have findExecutable search the program's own PATH instead.
    const QStringList searched =
        environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString opener = searched.isEmpty()
        ? QString()
        : QStandardPaths::findExecutable(QString::fromLatin1(Opener), searched);
    if (opener.isEmpty())
        return false;
    QProcess process;
    process.setProgram(opener);
    process.setArguments({QString::fromLatin1(address.toEncoded())});
    process.setProcessEnvironment(environment);
    // The browser reads nothing of the program's input; its messages go where the program's go.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace kymalo::platform
