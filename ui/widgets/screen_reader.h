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

// A text as a voice should read it: each quantity written with its unit's symbol ("3.367 s",
// "30 m/s") has the unit in words instead ("3.367 secondes", "30 mètres par seconde"), singular
// below 2 as French has it. What is shown keeps its symbols; this is for what is heard.
QString unitsInWords(const QString& text);

// Reads a widget under a role of its own, where Qt would read it as something it is not.
void readAs(QWidget* widget, QAccessible::Role role);

// A top-level window read as a frame by its title, also while it is minimised, when Qt would read
// its icon text instead.
void readAsWindow(QWidget* window);

// A label that shows a value ("100 m", "3.333 s") read with what it is the value of, as it reads
// now, its unit in words: "Période : 3.333 secondes". It announces each new text itself.
void readAsReading(QLabel* label, const QString& topic);

// A scroll bar read by the value it sets rather than by its position: `mirrored` where its largest
// value lies at its minimum. Its moves are told by its page's announcement alone (see
// screen_reader.cpp): Orca would speak Qt's own report of the new position as a bare number first.
void readAsBar(QScrollBar* bar, bool mirrored = false);
// What the bar's value is read as, and its description: that value first, then the bar's range;
// units in words.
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
