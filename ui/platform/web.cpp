// SPDX-License-Identifier: GPL-3.0-or-later
// In a browser (WebAssembly). The screen is the page's area for the program (index.html), which
// the window fills from its top-left corner; the browser's tab stands for the title bar and the
// task bar; there is no runtime directory and no session bus; and Qt 6.4 tells the browser nothing
// of what a screen reader would hear, so the page shows it as text of its own.
#include "platform/platform.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <emscripten/val.h>
#include <private/qguiapplication_p.h>
#include <string>

namespace kymalo::platform {

namespace {

using emscripten::val;

val page() { return val::global("document"); }

val text(const QString& string) { return val(string.toStdString()); }

// The window's font travels in the program: a page can use no font of the system's.
void addWindowFont() { QFontDatabase::addApplicationFont(QStringLiteral(":/web/FreeSans.ttf")); }

// The page's text alternative (index.html): an entry per chart, by its name, with what the chart
// shows; the animation's announcements; the control that has the keyboard focus, with what it
// says. The page's regions are live: a screen reader reads their changes as they come.
void show(const char* regionId, const QString& name, const QString& words)
{
    val region = page().call<val>("getElementById", std::string(regionId));
    if (region.isNull())
        return;
    if (name.isEmpty()) {
        region.set("textContent", text(words));
        return;
    }
    const val name8 = text(name);
    val entry = region["firstElementChild"];
    while (!entry.isNull() && !(entry["dataset"]["name"] == name8))
        entry = entry["nextElementSibling"];
    if (entry.isNull()) {
        entry = page().call<val>("createElement", std::string("p"));
        entry["dataset"].set("name", name8);
        region.call<void>("appendChild", entry);
    }
    entry.set("textContent", text(name + QStringLiteral(" : ") + words));
}

void tellPage(QAccessibleEvent* event)
{
    QAccessibleInterface* told = event->accessibleInterface();
    if (told == nullptr || !told->isValid())
        return;
    const QAccessible::Role role = told->role();
    const QString name = told->text(QAccessible::Name);
    switch (event->type()) {
    case QAccessible::DescriptionChanged:
        if (role == QAccessible::Chart)
            show("kymalo-charts", name, told->text(QAccessible::Description));
        break;
    case QAccessible::NameChanged:
    case QAccessible::ObjectShow:
        if (role == QAccessible::Notification && !told->state().invisible)
            show("kymalo-announcements", QString(), name);
        break;
    case QAccessible::Focus: {
        // A bar's description starts with its value already.
        QString words = name;
        const QString value = told->text(QAccessible::Value);
        const QString description = told->text(QAccessible::Description);
        if (!value.isEmpty() && !description.startsWith(value))
            words += QStringLiteral(", ") + value;
        if (!description.isEmpty())
            words += QStringLiteral(", ") + description;
        show("kymalo-focus", QString(), words);
        break;
    }
    default:
        break;
    }
}

// Qt 6.4's browser platform has no bridge to the browser's accessibility: Qt's accessibility is
// off, and its events reach no one. Switched on before the window is built, as a desktop's screen
// reader would have it, they reach the page from the window's first descriptions on.
void followForThePage()
{
    QAccessible::installUpdateHandler(tellPage);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

// Once the application object has its platform: Qt calls these as it finishes making it.
void prepareApplication()
{
    addWindowFont();
    followForThePage();
}

}  // namespace

void prepareProcess() { qAddPreRoutine(prepareApplication); }

// The page is the display: it has no name to be wrong, and it answers as long as the page runs.
std::optional<DisplayProblem> misnamedDisplay(const QString&) { return std::nullopt; }

std::optional<DisplayProblem> silentDisplay(std::chrono::milliseconds) { return std::nullopt; }

bool displayMayFallSilent() { return false; }

// Nothing outlives the page's program.
void cleanUpBeforeQuickExit() { }

// Qt shows a window full-screen in a page (its platform asks for it): over the whole of the
// page's area for the program, which the page gives the window's size, from its top-left corner
// and without a title bar, whatever the window's place on a desktop. The browser scales that area
// to the device's pixels itself.
void placeOnScreenPixel(QWidget&, QPoint) { }

// A browser lists its tabs by the page's title: the window's, as its title bar would show it.
void nameForTaskBars(QWidget& window) { page().set("title", text(window.windowTitle())); }

// The browser's tab is the frame: the window has none, of the system's or its own.
bool drawsOwnFrame() { return false; }

// A new tab of the same browser; the page that opened it gets no hold on it. The browser refuses
// (window.open gives null) where it blocks pop-ups.
bool openAddress(const QString& address)
{
    val tab = val::global("window").call<val>("open", text(address), std::string("_blank"));
    if (tab.isNull() || tab.isUndefined())
        return false;
    tab.set("opener", val::null());
    return true;
}

// The window's font travels in the program, as prepareProcess adds it: no other is looked for.
QStringList windowFontFamilies() { return {QStringLiteral("FreeSans")}; }

QString missingFontRemedy()
{
    return QStringLiteral("The site was built without it: build it again (make web).");
}

}  // namespace kymalo::platform
