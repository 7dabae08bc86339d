// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts of a fixed colour stay legible under a dark theme. The design fixes some text colours
// (black, red, green, navy) and leaves the backgrounds behind them to the theme: under a light
// theme they read as designed, under a dark one black would lie on dark grey. Where the theme is
// dark behind such a text and the text falls below LegibleContrast against it, the background
// takes the light colour the design has there (the button face, the window's white); under a
// light theme nothing changes, not even where the design's own colours fall short of it (green
// on the button face).
#include <QColor>
#include <QPalette>

class QWidget;

namespace kymalo {

// Against the background behind it, as much as the web's guidelines ask of text.
constexpr double LegibleContrast = 4.5;

// The ratio of the lighter colour's relative luminance to the darker one's, each plus 0.05: 1
// for two equal colours, 21 for black on white.
double contrastRatio(const QColor& first, const QColor& second);

// The background to draw behind text of the colour ink, where the theme (a palette) has the
// background role given: the theme's own, unless the theme is dark there (its own text for that
// background is lighter than the background) and ink falls below LegibleContrast against it, in
// which case the design's light colour for that background.
QColor legibleBackground(const QPalette& theme, QPalette::ColorRole background, const QColor& ink);

// The design's light colour for a background role: the light button face for windows and buttons,
// white for text boxes.
QColor designBackground(QPalette::ColorRole background);

// Gives the widget's texts the colour (its own, its buttons', its text boxes'), and keeps the
// backgrounds behind them legible as the theme comes and goes: its children, which take its
// colours, with it.
void fixTextColour(QWidget& widget, const QColor& colour);

}  // namespace kymalo
