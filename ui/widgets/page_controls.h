// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kinds of control both pages are made of, each made in its stored state and named as in the
// code (its object name), so that a test or a screen reader finds it by that name.
#include <QColor>
#include <QString>
#include <Qt>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRect;
class QScrollBar;
class QToolButton;
class QWidget;

namespace kymalo {

inline const QColor Red{255, 0, 0};
inline const QColor Green{0, 128, 0};
inline const QColor Blue{0, 0, 255};
inline const QColor Navy{0, 0, 128};

// How long a tooltip stays once it has woken.
constexpr int HintShownMs = 2500;

// A one-line label that sizes itself to its text, its left edge fixed.
QLabel* makeLabel(QWidget* parent, const char* name, int left, int top, const QString& text);
// The same, with a tooltip.
QLabel* makeHintedLabel(QWidget* parent, const char* name, int left, int top, const QString& text,
                        const QString& hint);
void setLabelText(QLabel* label, const QString& text);

// A scroll bar stepping by 1 for its arrows, its trough and the keys, with a thumb of the usual
// size, and a stop of the Tab key (Qt gives scroll bars no keyboard focus of their own), which
// shows a mark while it has the focus.
QScrollBar* makeScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation,
                          const QRect& geometry, int minimum, int maximum, int position);

// A position mirrored within the bar's range, for a bar whose largest value lies at its minimum
// (a vertical bar that sets a height, largest at its top); the mirror of a value is the position
// again.
int mirroredPosition(const QScrollBar& bar, int position);

// A read-only text box, its words wrapped, with no scroll bars and nothing that scrolls it: every
// line it shows at first stays in view. The arrow keys move an undrawn caret through its text, for
// a screen reader to read; Tab leaves it, as it leaves any other control.
QPlainTextEdit* makeFixedTextBox(QWidget* parent, const char* name, const QRect& geometry,
                                 const QString& text);

// A Start/Stop toggle that never takes the keyboard focus.
QToolButton* makeToggleButton(QWidget* parent, const char* name, const QRect& geometry,
                              const QString& caption);

// A check box, checked, with its caption in the colour given.
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption, const QColor& color);

// The colour of a control's own text, whatever kind of control it is, and of its children's; the
// background behind it stays legible under a dark theme (widgets/legibility.h).
void setTextColor(QWidget* widget, const QColor& color);

}  // namespace kymalo
