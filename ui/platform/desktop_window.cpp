// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens on every desktop system: at its place on the screen.
#include "platform/platform.h"

#include <QWidget>

namespace kymalo::platform {

// Qt places windows in its own pixels, of which a scaled screen has fewer than of its own.
void placeWindow(QWidget& window, QPoint desktopPosition)
{
    window.move(desktopPosition / window.devicePixelRatioF());
}

}  // namespace kymalo::platform
