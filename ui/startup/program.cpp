#include "startup/program.h"

#include "startup/application.h"
#include "startup/session_bus.h"
#include "window/unit1.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Qt ends the program with abort(), and so a core dump, when it cannot start on any display: no
// plugin for the display system it was told to use, or a display that does not answer. Only the
// window system can fail that early, so while the application object is made, its messages are
// held back; a fatal one ends the program with a plain message that says which of the two went
// wrong, and exit status 1.
QStringList HeldMessages;

// Qt's own words, in the order it says them: each plugin it looked for and did not find, then, as
// it gives up, the plugins it has.
const QRegularExpression MissingPlugin(
    QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
const QRegularExpression AvailablePlugins(
    QStringLiteral("Available platform plugins are: ([^\n]*)\\."));

QString firstLine(const QString& message) { return message.section(QLatin1Char('\n'), 0, 0); }

QString whyNoWindow(const QString& fatal)
{
    QStringList missing;
    QStringList causes;
    for (const QString& message : std::as_const(HeldMessages)) {
        const QRegularExpressionMatch plugin = MissingPlugin.match(message);
        if (plugin.hasMatch())
            missing.append(QLatin1Char('"') + plugin.captured(1) + QLatin1Char('"'));
        else
            causes.append(firstLine(message));
    }
    const QString unreachable = QStringLiteral("no display could be reached (%1)")
                                    .arg(causes.isEmpty() ? firstLine(fatal) : causes.first());
    if (missing.isEmpty())
        return unreachable;

    const QRegularExpressionMatch available = AvailablePlugins.match(fatal);
    QString why =
        QStringLiteral("the display system's plugin %1 %2 missing (%3)")
            .arg(missing.join(QStringLiteral(", ")),
                 missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                 available.hasMatch()
                     ? QStringLiteral("the plugins there are: %1").arg(available.captured(1))
                     : QStringLiteral("no display plugin is installed"));
    // A list of display systems ("wayland;xcb") may also have met one whose display did not answer.
    if (!causes.isEmpty())
        why += QStringLiteral(", and ") + unreachable;
    return why;
}

void holdOrFail(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        HeldMessages.append(message);
        return;
    }
    std::fprintf(stderr, "kymalo: cannot show the window: %s.\n", qPrintable(whyNoWindow(message)));
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

int runKymalo(int argc, char* argv[])
{
    // Before the application object: it starts threads, beside which changing the environment is
    // unsafe, and from then on anything of Qt may ask libdbus for the session bus.
    keepFromLaunchingASessionBus();
    const QtMessageHandler usual = qInstallMessageHandler(holdOrFail);
    // The program takes no options, and Qt's own would change its window (-reverse, -style,
    // -stylesheet, -qwindowgeometry ...): Qt is given the program's name alone. It keeps both for
    // as long as the application object lives.
    static char fallbackName[] = "kymalo";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(usual);
    for (const QString& message : std::as_const(HeldMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    configureApplication(application);
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
