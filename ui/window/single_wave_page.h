// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page "Une onde": a wave travelling to the right, its amplitude, wavelength and speed set by
// three bars, and the period and frequency they give. It builds its controls in their stored state,
// runs its handlers and its timer's ticks, and tells a screen reader what it shows.
#include "window/animation_page.h"
#include "window/chart_descriptions.h"
#include "window/deferred_sampling.h"

#include <optional>

class QGroupBox;
class QLabel;
class QScrollBar;
class QTimer;
class QToolButton;

namespace kymalo {

class Chart;
class LineSeries;
class PictureBox;
class PointSeries;

class SingleWavePage : public AnimationPage {
    Q_OBJECT
public:
    explicit SingleWavePage(WaveState& state);
    ~SingleWavePage() override;

    // Loads the wavelength picture from the program's resources; throws when it is missing.
    void loadPicture();

    void Image1Click();
    void btn1Click();
    void scrollaChange();
    void scrolllChange();
    void scrollvChange();
    void Timer2Timer();

protected:
    void changeEvent(QEvent* event) override;
    QList<QWidget*> charts() const override;

private:
    // The values of a tick, kept while its curves are still to be computed.
    struct Tick {
        double time;
        double waveLength;
        double speed;
        double amplitude;
    };

    void build();
    void connectHandlers();
    void describeControls();
    void followForScreenReaders();
    void describeState();
    SingleWaveSettings settings() const;
    // What a change of wavelength or speed shows, once its field is set: the new value in its
    // label under the bars and in the box, then period and frequency.
    void showSetting(QLabel* underBars, QLabel* inBox, const QString& text);
    void sample(const Tick& tick);

    DeferredSampling<Tick> mSampling;
    // Read at start-up and again when the regional settings change.
    QString mDecimalSeparator;
    // The bars' settings at the last tick, which a stopped chart still shows.
    std::optional<SingleWaveSettings> mDrawn;
    // The bars' settings as the descriptions last told them.
    SingleWaveSettings mDescribed;

    // In the page's stacking order.
    QToolButton* btn1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label7;
    PictureBox* Image1;
    Chart* Chart2;
    QScrollBar* scrolla;
    Chart* Chart3;
    QScrollBar* scrolll;
    QGroupBox* GroupBox1;
    QScrollBar* scrollv;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    LineSeries* Series3;
    PointSeries* Series4;
    QTimer* Timer2;
};

}  // namespace kymalo
