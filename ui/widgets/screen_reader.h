// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader is told of the controls, beyond what Qt tells of them by itself: the
// vocabulary each page describes its own controls with. Nothing here changes what is drawn.
#include <QAccessible>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollBar;
class QTabWidget;

namespace kymalo {

class Chart;
class PictureBox;

// Gives a control the name a screen reader says for it, and the description it says after.
void describe(QWidget* control, const QString& name, const QString& description = QString());

// Sets a description only when it changes: each change is an event that a screen reader may speak.
void setDescription(QWidget* widget, const QString& description);

// Reads a widget under a role of its own, where Qt would read it as something it is not.
void readAs(QWidget* widget, QAccessible::Role role);

// A top-level window read as a frame by its title, also while it is minimised, when Qt would read
// its icon text instead.
void readAsWindow(QWidget* window);

// A label that shows a value ("100 m", "3.333 s") read with what it is the value of, as it reads
// now: "Période : 3.333 s". It announces each new text itself.
void readAsReading(QLabel* label, const QString& topic);

// A scroll bar read by the value it sets rather than by its position: `mirrored` where its largest
// value lies at its minimum.
void readAsBar(QScrollBar* bar, bool mirrored = false);
// What the bar's value is read as, and its description: that value first, since it is what a
// screen reader says when the bar moves, then the bar's range.
void setBarReading(QScrollBar* bar, const QString& value, const QString& range);
QString barReading(const QScrollBar* bar);

// The picture as a link that takes no keyboard focus: its one action does what a click does.
void readAsPicture(PictureBox* picture);
void readAsChart(Chart* chart);

// The page control read as its tabs and its pages: the tab bar holds the tabs alone, the focus is
// read on the tab in front, and the pages keep the order of their tabs.
void readAsPages(QTabWidget* pages);

// What a screen reader speaks wherever the focus is: an object of the notification kind, shown
// anew with each message. It takes no room and draws nothing.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);

    void announce(const QString& message);
};

}  // namespace kymalo
