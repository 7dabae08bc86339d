// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave_state.h"
#include "window/web_link.h"

#include <QWidget>

class QTabWidget;

namespace kymalo {
class Announcer;
class SingleWavePage;
class TwoWavePage;
}  // namespace kymalo

// The one window: its frame, its page control with one page per animation, the one WaveState that
// the pages share, and the keys that act on whichever page is in front. Each page builds, runs and
// describes its own controls; the window's handlers of the form's design hand each event on to
// the page that owns the control, in the same order. Every control has its name in the code as its
// object name, by which tests and screen readers find it.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The simulation values, as the handlers have left them.
    const WaveState& state() const { return mState; }

    // Runs once, after the window is built and before it is first shown.
    void FormCreate();
    void Image1Click();

    void btn1Click();
    void scrollaChange();
    void scrolllChange();
    void scrollvChange();
    void Timer2Timer();

    void btn2Click();
    void scrolllbChange();
    void chw1Click();
    void chw2Click();
    void chw3Click();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showButtonFace();
    void describeWindow();
    void installStartStopKey();
    // The key that has a screen reader say what the charts of the page in front show.
    void installChartsKey();
    // Keys that every tabbed program has: Ctrl+Page Up and Down, Shift+F10.
    void installPageKeys();

    WaveState mState;
    QTabWidget* PageControl1;
    kymalo::SingleWavePage* TabSheet1;
    kymalo::TwoWavePage* TabSheet2;
    kymalo::Announcer* mAnnouncer = nullptr;
    bool mPlacedOnScreen = false;
};
