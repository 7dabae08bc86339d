// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kymalo {

// The scales the window is shown at. Below 1 Qt 6.4's painter still draws every control at scale
// 1 while the window and the places of its controls shrink: the window shows cut off, with bands
// no control paints. Above 8 the window (1011 pixels wide) is wider than the widest screens (7680
// pixels), and the image it is drawn into grows toward gigabytes.
constexpr double SmallestScale = 1;
constexpr double LargestScale = 8;

// Qt scales the whole window by QT_SCALE_FACTOR, and takes any number there: at 0 it draws
// nothing and its painters warn without end, at a negative number or a huge one the window cannot
// be made. Why the scale asked for cannot show the window, and what to do, in the words of the
// start-up's messages; empty where it can, and where the variable is unset or empty.
QString scaleFactorRefusal();

}  // namespace kymalo
