#pragma once

#include "wave_state.h"
#include "window/chart_descriptions.h"

#include <QString>
#include <QWidget>

#include <optional>

class Chart;
class LineSeries;
class PictureBox;
class PointSeries;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QScrollBar;
class QTabWidget;
class QTimer;
class QToolButton;

// The one window. It owns both pages' controls, both timers and the one WaveState. Each control
// has its name in the code as its object name, by which tests and screen readers find it; the
// handlers keep the names of the form's design.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Starts or stops the page in front, as a click on its button does.
    static constexpr Qt::Key StartStopKey = Qt::Key_F5;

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
    // Each page's controls, in its stored state: single_wave_page.cpp and two_wave_page.cpp.
    void buildSingleWavePage();
    void buildTwoWavePage();
    void connectHandlers();
    // What a screen reader says of each control, and tells as they change (accessibility.cpp).
    void describeControls();
    void followForScreenReaders();
    void describeState();
    void announceAnimation(const QString& page, const QTimer& timer);
    void announce(const QString& message);
    SingleWaveSettings singleWaveSettings() const;
    void installStartStopKey();
    // Keys that every tabbed program has: Ctrl+Page Up and Down, Shift+F10.
    void installPageKeys();
    // What both Start/Stop buttons do: the caption, then the page's timer.
    static void startOrStop(QToolButton& button, QTimer& timer);
    // What a change of wavelength or speed shows, once its field is set: the new value in its
    // label under the bars and in the box, then period and frequency.
    void showSingleWaveSetting(QLabel* underBars, QLabel* inBox, const QString& text);
    void showCheckedCurves();
    // A tick's sampling, done at the tick while its page is shown, else once its curves are
    // needed, with what the tick had: a page behind the other costs no sines (the charts call
    // these through Chart::setPendingFill). Each does nothing when no tick is waiting.
    void fillSingleWave();
    void fillTwoWaves();

    template <typename Sender, typename Signal>
    void route(Sender* sender, Signal signal, void (TForm1::*handler)());

    WaveState mState;
    // The values of a page's last tick, while its curves are still to be computed.
    struct SingleWaveTick {
        double time;
        double waveLength;
        double speed;
        double amplitude;
    };
    std::optional<SingleWaveTick> mSingleWaveDue;
    std::optional<WaveState> mTwoWavesDue;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QTimer* Timer1;
    QTimer* Timer2;

    // The single-wave page, in its stacking order.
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

    // The two-wave page, in its stacking order.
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

    // Read at start-up and again when the regional settings change.
    QString mDecimalSeparator;
    // What a screen reader is told: the curves' settings at their page's last tick, and the
    // object that speaks wherever the focus is.
    std::optional<SingleWaveSettings> mDrawnSingleWave;
    std::optional<int> mDrawnLeftWaveLength;
    QWidget* mAnnouncer = nullptr;
    bool mPlacedOnScreen = false;
};

// The host name of the maker's web site, without scheme or path.
extern const QString MakerSiteAddress;

// Opens the address in the desktop's default browser, with "http://" in front unless the address
// already holds it somewhere (in any letter case). True when the desktop accepted it.
bool OpenWebAddress(QString Address);
