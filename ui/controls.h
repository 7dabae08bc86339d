#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QRect;
class QScrollBar;
class QTimer;
class QToolButton;
class QWidget;

// A one-line label that sizes itself to its text, its left edge fixed.
QLabel* MakeLabel(QWidget* parent, int left, int top, const QString& text);
void SetLabelText(QLabel* label, const QString& text);

// A scroll bar stepping by 1 for its arrows, its trough and the keys, with a thumb of the usual
// size, and a stop of the Tab key (Qt gives scroll bars no keyboard focus of their own).
QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QRect& geometry, int minimum,
                          int maximum, int position);

// A Start/Stop toggle that never takes the keyboard focus.
QToolButton* MakeToggleButton(QWidget* parent, const QRect& geometry, const QString& caption);

// Switches a page's timer. A timer the system refuses is an error for the error box; the caller has
// already set its button's caption, which stays as it is.
void SwitchTimer(QTimer& timer, bool on);
