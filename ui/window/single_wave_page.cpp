// The single-wave page: a wave travelling to the right, its amplitude, wavelength and speed, and
// the period and frequency they give. Its controls are built here in their stored state, and its
// handlers follow.
#include "widgets/chart.h"
#include "widgets/number_text.h"
#include "widgets/page_controls.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace {

constexpr int FullAmplitude = 100;  // the amplitude bar is inverted: its top end is the largest

// The plot areas of the wave chart and of the source strip beside it share their vertical extent,
// so that the dot stands level with the wave's left end. The right margin leaves room for half of
// the last label, which the chart would otherwise drop as cut off.
constexpr QMargins WavePlotMargins{36, 8, 18, 22};
constexpr QMargins SourcePlotMargins{4, 8, 4, 6};
constexpr int SourceDotHalfSize = 5;

}  // namespace

void TForm1::buildSingleWavePage()
{
    QWidget* page = TabSheet1;
    btn1 = makeToggleButton(page, "btn1", {48, 376, 65, 40}, QStringLiteral("Start"));
    Label1 = makeLabel(page, "Label1", 840, 200, QStringLiteral("Amplitude: 50 u"));
    Label2 = makeLabel(page, "Label2", 216, 400, QStringLiteral("Longueur d'onde: 100 m"));
    Label7 = makeLabel(page, "Label7", 432, 400, QStringLiteral("c: 30 m/s"));

    Image1 = new PictureBox(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(816, 344, 145, 81);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("En plus, chez Tollmarek..."));
    Image1->setToolTipDuration(HintShownMs);

    Chart2 = new Chart(page);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setGeometry(72, 32, 689, 321);
    Chart2->setVerticalRange(-100, 100);
    Chart2->setIdleHorizontalRange(0, CurvePointCount - 1);
    Chart2->setPlotMargins(WavePlotMargins);
    Series3 = Chart2->addLineSeries(QStringLiteral("Series3"), Red);

    scrolla = makeScrollBar(page, "scrolla", Qt::Vertical, {784, 48, 17, 257}, 0, 100, 50);

    Chart3 = new Chart(page);
    Chart3->setObjectName(QStringLiteral("Chart3"));
    Chart3->setGeometry(40, 32, 33, 305);
    Chart3->setVerticalRange(-100, 100);
    Chart3->setAxesVisible(false);
    Chart3->setPlotMargins(SourcePlotMargins);
    Series4 = Chart3->addPointSeries(QStringLiteral("Series4"), Red, SourceDotHalfSize);
    for (Chart* chart : {Chart2, Chart3})
        chart->setPendingFill([this] { fillSingleWave(); });

    scrolll = makeScrollBar(page, "scrolll", Qt::Horizontal, {176, 376, 160, 17}, 40, 200, 100);

    GroupBox1 = new QGroupBox(QStringLiteral("Paramètres"), page);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(840, 32, 121, 129);
    Label4 = makeHintedLabel(GroupBox1, "Label4", 8, 32, QStringLiteral("Lambda:"),
                             QStringLiteral("Longueur d'onde"));
    Label3 = makeLabel(GroupBox1, "Label3", 72, 32, QStringLiteral("100 m"));
    Label5 = makeHintedLabel(GroupBox1, "Label5", 8, 56, QStringLiteral("c:"),
                             QStringLiteral("Vitesse de l'onde"));
    Label6 = makeLabel(GroupBox1, "Label6", 72, 56, QStringLiteral("30 m/s"));
    Label8 = makeHintedLabel(GroupBox1, "Label8", 8, 80, QStringLiteral("T:"),
                             QStringLiteral("Période"));
    // Fixed texts until the first change of wavelength or speed computes the real values.
    Label9 = makeLabel(GroupBox1, "Label9", 72, 80, QStringLiteral("3.3 s"));
    Label10 = makeHintedLabel(GroupBox1, "Label10", 8, 104, QStringLiteral("f:"),
                              QStringLiteral("Fréquence"));
    Label11 = makeLabel(GroupBox1, "Label11", 72, 104, QStringLiteral("0,3 Hz"));

    scrollv = makeScrollBar(page, "scrollv", Qt::Horizontal, {384, 376, 160, 17}, 10, 100, 30);

    setTabOrder(scrolla, scrolll);
    setTabOrder(scrolll, scrollv);
}

void TForm1::btn1Click() { startOrStop(*btn1, *Timer2); }

void TForm1::scrollaChange()
{
    const int amplitude = FullAmplitude - scrolla->value();
    mState.SingleAmplitude = amplitude;
    setLabelText(Label1, QStringLiteral("Amplitude: %1 u").arg(amplitude));
}

// From the first change on the labels under the bars show the number alone, without their
// start-up words.
void TForm1::scrolllChange()
{
    mState.SingleWaveLength = scrolll->value();
    showSingleWaveSetting(Label2, Label3, QStringLiteral("%1 m").arg(scrolll->value()));
}

void TForm1::scrollvChange()
{
    mState.SingleSpeed = scrollv->value();
    showSingleWaveSetting(Label7, Label6, QStringLiteral("%1 m/s").arg(scrollv->value()));
}

void TForm1::showSingleWaveSetting(QLabel* underBars, QLabel* inBox, const QString& text)
{
    mState.UpdateSinglePeriod();
    setLabelText(underBars, text);
    setLabelText(inBox, underBars->text());
    setLabelText(
        Label9, formatThreeDecimals(mState.SinglePeriod, mDecimalSeparator) + QStringLiteral(" s"));
    setLabelText(Label11,
                 formatThreeDecimals(mState.SingleFrequency, mDecimalSeparator)
                     + QStringLiteral(" Hz"));
}

void TForm1::Timer2Timer()
{
    mState.AdvanceClock();
    mSingleWaveDue = SingleWaveTick{mState.SimTime, mState.SingleWaveLength, mState.SingleSpeed,
                                    mState.SingleAmplitude};
    if (Chart2->isVisible())
        fillSingleWave();
}

void TForm1::fillSingleWave()
{
    if (!mSingleWaveDue)
        return;
    const SingleWaveTick tick = *mSingleWaveDue;
    mSingleWaveDue.reset();
    Series3->Clear();
    sin3(tick.time, tick.waveLength, tick.speed, tick.amplitude, *Series3, *Series4);
}
