#include "program.h"

#include "application.h"
#include "session_bus.h"
#include "unit1.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Qt ends the program with abort(), and so a core dump, when it cannot reach any display: no
// DISPLAY, or one that does not answer. Only the window system can fail that early, so while the
// application object is made, its messages are held back; a fatal one ends the program with a
// plain message, naming what Qt said first (which display it could not reach), and exit status 1.
QStringList HeldMessages;

void HoldOrFail(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        HeldMessages.append(message);
        return;
    }
    const QString cause = HeldMessages.isEmpty() ? message : HeldMessages.first();
    std::fprintf(stderr, "kymalo: cannot show the window: no display could be reached (%s).\n",
                 qPrintable(cause.section(QLatin1Char('\n'), 0, 0)));
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

int RunKymalo(int argc, char* argv[])
{
    // Before the application object: it starts threads, beside which changing the environment is
    // unsafe, and from then on anything of Qt may ask libdbus for the session bus.
    KeepFromLaunchingASessionBus();
    const QtMessageHandler usual = qInstallMessageHandler(HoldOrFail);
    QApplication application(argc, argv);
    qInstallMessageHandler(usual);
    for (const QString& message : std::as_const(HeldMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    ConfigureApplication(application);
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
