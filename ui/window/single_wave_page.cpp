// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Une onde". Its controls are built in their stored state, its handlers connected only
// once all of them exist, so that none runs while the page is put together.
#include "window/single_wave_page.h"

#include "wave_sampling.h"
#include "wave_state.h"
#include "widgets/chart.h"
#include "widgets/error_box.h"
#include "widgets/number_text.h"
#include "widgets/page_controls.h"
#include "widgets/picture_box.h"
#include "widgets/screen_reader.h"
#include "window/curves.h"
#include "window/series_sink.h"
#include "window/web_link.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace kymalo {

namespace {

// The vertical axis of both charts reaches this far on either side of 0: the largest amplitude.
constexpr int AxisExtent = 100;
// The plot areas of the wave chart and of the source strip beside it share their vertical extent,
// so that the dot stands level with the wave's left end. The right margin leaves room for half of
// the last label, which the chart would otherwise drop as cut off.
constexpr QMargins WavePlotMargins{36, 8, 18, 22};
constexpr QMargins SourcePlotMargins{4, 8, 4, 6};
constexpr int SourceDotHalfSize = 5;

}  // namespace

SingleWavePage::SingleWavePage(WaveState& state)
    : AnimationPage(state, "TabSheet1", QStringLiteral("Une onde"),
                    QStringLiteral("Une onde progressive vers la droite : amplitude, longueur "
                                   "d'onde et vitesse, période et fréquence.")),
      mSampling([this](const Tick& tick) { sample(tick); })
{
    build();
    mDecimalSeparator = locale().decimalPoint();
    describeControls();
    connectHandlers();
    followForScreenReaders();
}

// The charts outlive this part of the page: nothing they do on their way out may fill them.
SingleWavePage::~SingleWavePage()
{
    for (Chart* chart : {Chart2, Chart3})
        chart->setPendingFill(nullptr);
}

void SingleWavePage::build()
{
    btn1 =
        makeStartStopButton("btn1", {48, 376, 65, 40},
                            QStringLiteral("Démarrer ou arrêter l'animation de l'onde de la page"));
    Label1 = makeLabel(this, "Label1", 840, 200, QStringLiteral("Amplitude: 50 u"));
    Label2 = makeLabel(this, "Label2", 216, 400, QStringLiteral("Longueur d'onde: 100 m"));
    Label7 = makeLabel(this, "Label7", 432, 400, QStringLiteral("c: 30 m/s"));

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(816, 344, 145, 81);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("En plus, chez Tollmarek..."));
    Image1->setToolTipDuration(HintShownMs);

    Chart2 = new Chart(this);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setGeometry(72, 32, 689, 321);
    Chart2->setVerticalRange(-AxisExtent, AxisExtent);
    Chart2->setIdleHorizontalRange(0, LastX);
    Chart2->setPlotMargins(WavePlotMargins);
    Series3 = Chart2->addLineSeries(QLatin1String(TravellingWave.series), TravellingWave.colour);

    scrolla = makeScrollBar(this, "scrolla", Qt::Vertical, {784, 48, 17, 257}, 0, 100, 50);

    Chart3 = new Chart(this);
    Chart3->setObjectName(QStringLiteral("Chart3"));
    Chart3->setGeometry(40, 32, 33, 305);
    Chart3->setVerticalRange(-AxisExtent, AxisExtent);
    Chart3->setAxesVisible(false);
    Chart3->setPlotMargins(SourcePlotMargins);
    Series4 = Chart3->addPointSeries(QLatin1String(SourcePoint.series), SourcePoint.colour,
                                     SourceDotHalfSize);
    for (Chart* chart : {Chart2, Chart3})
        chart->setPendingFill([this] { mSampling.fill(); });

    scrolll = makeScrollBar(this, "scrolll", Qt::Horizontal, {176, 376, 160, 17}, 40, 200, 100);

    GroupBox1 = new QGroupBox(QStringLiteral("Paramètres"), this);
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

    scrollv = makeScrollBar(this, "scrollv", Qt::Horizontal, {384, 376, 160, 17}, 10, 100, 30);

    Timer2 = makeTimer("Timer2");

    setTabOrder(scrolla, scrolll);
    setTabOrder(scrolll, scrollv);
}

void SingleWavePage::connectHandlers()
{
    route(Image1, &PictureBox::clicked, this, &SingleWavePage::Image1Click);
    route(btn1, &QToolButton::clicked, this, &SingleWavePage::btn1Click);
    route(scrolla, &QScrollBar::valueChanged, this, &SingleWavePage::scrollaChange);
    route(scrolll, &QScrollBar::valueChanged, this, &SingleWavePage::scrolllChange);
    route(scrollv, &QScrollBar::valueChanged, this, &SingleWavePage::scrollvChange);
    route(Timer2, &QTimer::timeout, this, &SingleWavePage::Timer2Timer);
}

void SingleWavePage::loadPicture() { Image1->loadResource(QStringLiteral("piconde")); }

void SingleWavePage::Image1Click() { OpenWebAddress(MakerSiteAddress); }

void SingleWavePage::btn1Click() { startOrStop(); }

// The bar is upside down: its top end gives the largest amplitude.
void SingleWavePage::scrollaChange()
{
    const int amplitude = mirroredPosition(*scrolla, scrolla->value());
    mState.SingleAmplitude = amplitude;
    setLabelText(Label1, QStringLiteral("Amplitude: %1 u").arg(amplitude));
}

// From the first change on the labels under the bars show the number alone, without their
// start-up words.
void SingleWavePage::scrolllChange()
{
    mState.SingleWaveLength = scrolll->value();
    showSetting(Label2, Label3, QStringLiteral("%1 m").arg(scrolll->value()));
}

void SingleWavePage::scrollvChange()
{
    mState.SingleSpeed = scrollv->value();
    showSetting(Label7, Label6, QStringLiteral("%1 m/s").arg(scrollv->value()));
}

void SingleWavePage::showSetting(QLabel* underBars, QLabel* inBox, const QString& text)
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

void SingleWavePage::Timer2Timer()
{
    mState.AdvanceClock();
    mSampling.tick(
        {mState.SimTime, mState.SingleWaveLength, mState.SingleSpeed, mState.SingleAmplitude},
        Chart2->isVisible());
}

void SingleWavePage::sample(const Tick& tick)
{
    SeriesSink wave(*Series3);
    SeriesSink source(*Series4);
    wave.Clear();
    sin3(tick.time, tick.waveLength, tick.speed, tick.amplitude, wave, source);
}

void SingleWavePage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        mDecimalSeparator = locale().decimalPoint();
    AnimationPage::changeEvent(event);
}

void SingleWavePage::describeControls()
{
    describe(scrolla, QStringLiteral("Amplitude"));
    readAsBar(scrolla, true);
    describe(scrolll, QStringLiteral("Longueur d'onde"));
    readAsBar(scrolll);
    describe(scrollv, QStringLiteral("Vitesse"));
    readAsBar(scrollv);

    readAsReading(Label1, QStringLiteral("Amplitude réglée"));
    readAsReading(Label2, QStringLiteral("Longueur d'onde réglée"));
    readAsReading(Label7, QStringLiteral("Vitesse réglée"));
    readAsReading(Label3, QStringLiteral("Longueur d'onde"));
    readAsReading(Label6, QStringLiteral("Vitesse de l'onde"));
    readAsReading(Label9, QStringLiteral("Période"));
    readAsReading(Label11, QStringLiteral("Fréquence"));
    // The symbols alone ("T:") mean little when heard; their tooltips stay their descriptions.
    describe(Label4, QStringLiteral("Lambda, longueur d'onde"));
    describe(Label5, QStringLiteral("c, vitesse de l'onde"));
    describe(Label8, QStringLiteral("T, période"));
    describe(Label10, QStringLiteral("f, fréquence"));
    describe(GroupBox1, QStringLiteral("Paramètres de l'onde"));

    // What the picture teaches, then where a click leads.
    describe(Image1,
             QStringLiteral("Schéma de la longueur d'onde — lien vers le site du fabricant"),
             QStringLiteral("Une onde le long de l'axe de l'espace ; des flèches rouges vont d'une "
                            "crête à la crête suivante et d'un creux au creux suivant : c'est la "
                            "longueur d'onde, lambda. Dessous, lambda = c · T : la longueur "
                            "d'onde est la vitesse multipliée par la période, le chemin que l'onde "
                            "parcourt pendant une période. Un clic ouvre %1 dans le navigateur.")
                 .arg(MakerSiteAddress));
    readAsPicture(Image1);

    describe(Chart2, QStringLiteral("Onde progressive"));
    describe(Chart3, QStringLiteral("Source de l'onde"));
    for (Chart* chart : {Chart2, Chart3})
        readAsChart(chart);

    describeState();
}

// After the handlers of the same signals, which were connected first: what is told is what they
// have just shown.
void SingleWavePage::followForScreenReaders()
{
    // Each move is said once, wherever the focus is: the value with its unit and what it changed,
    // and what the wave now shows of another kind.
    for (QScrollBar* bar : {scrolla, scrolll, scrollv}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            const SingleWaveSettings before = mDescribed;
            describeState();
            announceMove(*bar, animates() ? singleWaveChange(before, mDescribed) : QString());
        });
    }
    connect(btn1, &QToolButton::clicked, this, [this] {
        describeState();
        announceAnimation();
    });
    // A stopped chart shows the curves of its last tick: what they were drawn with is kept, and
    // nothing is told.
    connect(Timer2, &QTimer::timeout, this, [this] { mDrawn = settings(); });
}

SingleWaveSettings SingleWavePage::settings() const
{
    return {mirroredPosition(*scrolla, scrolla->value()), scrolll->value(), scrollv->value()};
}

void SingleWavePage::describeState()
{
    const SingleWaveSettings set = settings();
    // The bar's top end, its minimum, gives the largest amplitude.
    const int largest = mirroredPosition(*scrolla, scrolla->minimum());
    setBarReading(
        scrolla, QStringLiteral("%1 u").arg(set.amplitude),
        rangeText(mirroredPosition(*scrolla, scrolla->maximum()), largest, QStringLiteral("u"))
            + QStringLiteral(" ; le haut de la barre donne %1 u.").arg(largest));
    // Period and frequency as the box shows them, start-up texts included.
    const QString periodAndFrequency =
        QStringLiteral(" ; période %1 ; fréquence %2").arg(Label9->text(), Label11->text());
    setBarReading(scrolll, QStringLiteral("%1 m").arg(set.waveLength) + periodAndFrequency,
                  rangeText(*scrolll, QStringLiteral("m")) + QLatin1Char('.'));
    setBarReading(scrollv, QStringLiteral("%1 m/s").arg(set.speed) + periodAndFrequency,
                  rangeText(*scrollv, QStringLiteral("m/s")) + QLatin1Char('.'));

    const bool running = animates();
    // A stopped strip shows its point where the last tick left it; the point is computed first
    // if that tick left it to be computed when needed.
    const double elongation =
        !running && mDrawn && Series4->count() > 0 ? Series4->point(0).y() : 0;
    setDescription(Chart2, singleWaveDescription(mDrawn, set, running, AxisExtent));
    setDescription(Chart3, sourcePointDescription(mDrawn, set, running, elongation));
    mDescribed = set;
}

QList<QWidget*> SingleWavePage::charts() const { return {Chart2, Chart3}; }

}  // namespace kymalo
