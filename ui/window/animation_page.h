// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every page of the window has: an animation of its own, run by a Start/Stop button and a
// 100 ms timer whose ticks advance the clock that all pages share, and what a screen reader hears
// of it.
#include <QList>
#include <QString>
#include <QWidget>

class QScrollBar;
class QTimer;
class QToolButton;
struct WaveState;

namespace kymalo {

class AnimationPage : public QWidget {
    Q_OBJECT
public:
    // Starts or stops the page in front, as a click on its button does.
    static constexpr Qt::Key StartStopKey = Qt::Key_F5;
    // Has a screen reader say what the charts of the page in front show.
    static constexpr Qt::Key ChartsKey = Qt::Key_F6;

    // Its tab's caption.
    const QString& caption() const { return mCaption; }
    // The button that the Start/Stop key presses while this page is in front.
    QToolButton& startStopButton() const { return *mStartStop; }
    // Announces what the page's charts show, each by its name and its description.
    void announceCharts();

signals:
    // What a screen reader must say wherever the focus is.
    void announcement(const QString& message);

protected:
    // The page's name is its tab's caption; `description` is what a screen reader says after it.
    AnimationPage(WaveState& state, const char* objectName, const QString& caption,
                  const QString& description);

    // The Start/Stop button and the timer it switches, in their stored state: up, "Start", off.
    QToolButton* makeStartStopButton(const char* name, const QRect& geometry,
                                     const QString& description);
    QTimer* makeTimer(const char* name);

    // What both Start/Stop buttons do: the caption, then the timer. A refused timer is an error
    // of the handler, which the error box reports.
    void startOrStop();
    // After the handler: the animation started or stopped, in words.
    void announceAnimation();
    // A refused timer stays active without ticking: its page does not move.
    bool animates() const;
    // After a bar's move: its reading, and what the move changed in kind in what is shown.
    void announceMove(const QScrollBar& bar, const QString& change);
    // The page's charts, in the order they are read.
    virtual QList<QWidget*> charts() const = 0;

    static QString startStopKeyText();
    // The values a bar sets, in words: "De 40 à 200 m".
    static QString rangeText(int lowest, int highest, const QString& unit);
    static QString rangeText(const QScrollBar& bar, const QString& unit);

    WaveState& mState;

private:
    QString mCaption;
    QToolButton* mStartStop = nullptr;
    QTimer* mTimer = nullptr;
};

}  // namespace kymalo
