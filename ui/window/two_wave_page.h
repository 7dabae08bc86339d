// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page "Deux ondes": two waves in opposite directions and their sum, a standing wave when
// their wavelengths agree; a bar sets the green wave's wavelength and three boxes show or hide
// the curves. It builds its controls in their stored state, runs its handlers and its timer's
// ticks, and tells a screen reader what it shows.
#include "wave_state.h"
#include "window/animation_page.h"
#include "window/deferred_sampling.h"

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QScrollBar;
class QTimer;
class QToolButton;

namespace kymalo {

class Chart;
class LineSeries;

class TwoWavePage : public AnimationPage {
    Q_OBJECT
public:
    explicit TwoWavePage(WaveState& state);
    ~TwoWavePage() override;

    void btn2Click();
    void scrolllbChange();
    void chw1Click();
    void chw2Click();
    void chw3Click();
    void Timer1Timer();

protected:
    QList<QWidget*> charts() const override;

private:
    void build();
    void connectHandlers();
    void describeControls();
    void followForScreenReaders();
    void describeState();
    void showCheckedCurves();
    void sample(const WaveState& tick);

    DeferredSampling<WaveState> mSampling;
    // The green wave's wavelength at the last tick, which a stopped chart still shows.
    std::optional<int> mDrawnLeftWaveLength;
    // The green wave's wavelength as the description last told it.
    int mDescribedLeftWaveLength = 0;

    // In the page's stacking order.
    QToolButton* btn2;
    QLabel* Label12;
    QLabel* Label13;
    Chart* Chart1;
    QScrollBar* scrolllb;
    QPlainTextEdit* Memo1;
    QCheckBox* chw1;
    QCheckBox* chw2;
    QCheckBox* chw3;
    LineSeries* Series1;
    LineSeries* Series2;
    LineSeries* Series5;
    QTimer* Timer1;
    // The curves, their boxes and the labels of their wavelengths, in the order of their rows.
    std::array<LineSeries*, 3> mSeries;
    std::array<QCheckBox*, 3> mBoxes;
};

}  // namespace kymalo
