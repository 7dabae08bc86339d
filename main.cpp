#include "application.h"
#include "unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts, with a core dump, when it cannot reach a display. Say so plainly instead.
bool DisplayReachable()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (!DisplayReachable()) {
        std::fputs("kymalo: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    ConfigureApplication(application);
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
