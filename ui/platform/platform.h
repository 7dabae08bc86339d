// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What differs between the systems the program runs on, behind one interface: each system has one
// file of its own in this folder that implements it, and the build takes the file of the system
// it builds for. The window and the start-up call these and nothing system-specific.
#include <QPoint>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QWidget;

namespace kymalo::platform {

// What is wrong with a display, and what the user can do about it, in the words of the start-up's
// messages.
struct DisplayProblem {
    QString what;
    QString remedy;
};

// Sets up what the process must have before the application object is made, while no other thread
// runs: on X11 and Wayland desktops a runtime directory that Qt takes and no session bus launched
// where none exists. Keeps the environment as it was given, for the processes the program starts,
// and notes the displays the window system may connect to, for silentDisplay.
void prepareProcess();

// Where the window system's plugin could not reach the display it was given by that name: what is
// wrong with the name itself, when it is not one at all (DISPLAY=foo on X11). Nothing where the
// name is well formed, and the display behind it is to blame.
std::optional<DisplayProblem> misnamedDisplay(const QString& name);

// Whether a display the window system may be connecting to takes connections and never answers
// them (a stopped X server, an ssh tunnel gone dead): a connection of its own waits up to
// `patience` for the display's first word. Asked when the application object takes longer to make
// than any start takes, from another thread while the main thread waits inside Qt. Nothing where
// every display answers, a slow one included, or where the system cannot tell.
std::optional<DisplayProblem> silentDisplay(std::chrono::milliseconds patience);

// Whether a display of this system can be silent at all, and so whether silentDisplay is worth a
// thread of its own during the start (a page in a browser has none to give).
bool displayMayFallSilent();

// Takes back what prepareProcess made that would outlive the program, for a way out that bypasses
// exit() (std::_Exit).
void cleanUpBeforeQuickExit();

// Puts the window's top-left corner on a pixel of the screen, once its native window exists: a
// scaled screen would otherwise let the window system place it on its own grid. Where the system
// places windows in the screen's own pixels anyway, nothing is left to do.
void placeOnScreenPixel(QWidget& window, QPoint position);

// Gives the window the name under which task bars list it, in every form the system's task bars
// read (the window's icon text).
void nameForTaskBars(QWidget& window);

// Whether the window must draw its own title bar: where the system's frame would offer a maximise
// button that a fixed-size window must not have.
bool drawsOwnFrame();

// Hands a web address to the desktop's default browser; true when the desktop took it.
bool openAddress(const QString& address);

// The font families the window's texts are drawn in, the preferred one first, then the stand-ins
// for it in the order they are tried: the one that comes closest, on this system, to the widths of
// the classic 8-point dialog font at 11 pixels. And what the user can do where the preferred one
// is missing, as a sentence.
QStringList windowFontFamilies();
QString missingFontRemedy();

}  // namespace kymalo::platform
