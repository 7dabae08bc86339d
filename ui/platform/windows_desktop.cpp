// SPDX-License-Identifier: GPL-3.0-or-later
// Windows.
#include "platform/platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qt_windows.h>

#include <cstdint>
#include <shellapi.h>

namespace kymalo::platform {

namespace {

// The window's own handle where it is a Windows window; none on Qt's other platforms (offscreen),
// whose window ids are not handles.
HWND windowHandle(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return reinterpret_cast<HWND>(window.winId());
}

// The link is clicked in the window, so the active one owns whatever the shell shows; a call made
// while no window of the program is active takes its first top-level one that is shown.
HWND ownerWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return windowHandle(*active);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            return windowHandle(*window);
    }
    return nullptr;
}

// ShellExecute's values of 32 and below are its errors.
constexpr std::intptr_t LastShellError = 32;

}  // namespace

// No runtime directory and no session bus: nothing of the process is set up beforehand, and
// nothing is left to take back.
void prepareProcess() { }

// Windows names no display: the window opens on the desktop the user is logged on to, which
// always answers.
std::optional<DisplayProblem> misnamedDisplay(const QString&) { return std::nullopt; }

std::optional<DisplayProblem> silentDisplay(std::chrono::milliseconds) { return std::nullopt; }

bool displayMayFallSilent() { return false; }

void cleanUpBeforeQuickExit() { }

// Windows places windows in the screen's own pixels once the process is aware of each monitor's
// scale, as Qt makes it: the frame's corner goes where the position says, whatever the scale,
// instead of on the multiple of the scale that Qt's own pixels would give.
void placeOnScreenPixel(QWidget& window, QPoint position)
{
    const HWND handle = windowHandle(window);
    if (handle == nullptr)
        return;
    SetWindowPos(handle, nullptr, position.x(), position.y(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The taskbar lists a window under its title, which the window already has.
void nameForTaskBars(QWidget&) { }

// The frame Windows draws for a window of fixed size offers no maximise button.
bool drawsOwnFrame() { return false; }

// The Windows shell opens the address with the program registered for it, the user's browser, as
// the owner's child, shown as it usually shows. The text goes to the shell as it stands: no
// command line is built from it.
bool openAddress(const QString& address)
{
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(ownerWindow(), L"open", reinterpret_cast<const wchar_t*>(address.utf16()),
                      nullptr, nullptr, SW_SHOW));
    if (result > LastShellError)
        return true;
    // As Qt itself says of an address that the desktop would not open.
    qWarning("kymalo: the Windows shell could not open %ls (error %lld)",
             reinterpret_cast<const wchar_t*>(address.utf16()), static_cast<long long>(result));
    return false;
}

// The classic dialog font itself, MS Sans Serif, is a bitmap font, of which Qt draws the 10-point
// size where 8 points are asked for (it matches the 13-pixel line of the 8-point size, then asks
// Windows for 13-pixel characters), and which no scale of the screen enlarges. Microsoft Sans
// Serif is Windows' outline version of it, with its widths; Tahoma stands in where it is missing
// (as under Wine).
QStringList windowFontFamilies()
{
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
            QStringLiteral("Arial")};
}

QString missingFontRemedy()
{
    return QStringLiteral("Restore Windows' own fonts (Microsoft Sans Serif is one of them).");
}

}  // namespace kymalo::platform
