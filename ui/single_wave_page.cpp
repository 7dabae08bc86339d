// The single-wave page: a wave travelling to the right, its amplitude, wavelength and speed, and
// the period and frequency they give.
#include "unit1.h"

#include "chart.h"
#include "controls.h"
#include "number_text.h"

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace {
constexpr int FullAmplitude = 100;  // the amplitude bar is inverted: its top end is the largest
}

void TForm1::btn1Click()
{
    const bool down = btn1->isChecked();
    btn1->setText(down ? QStringLiteral("Stop") : QStringLiteral("Start"));
    SwitchTimer(*Timer2, down);
}

void TForm1::scrollaChange()
{
    const int amplitude = FullAmplitude - scrolla->value();
    State.SingleAmplitude = amplitude;
    SetLabelText(Label1, QStringLiteral("Amplitude: %1 u").arg(amplitude));
}

void TForm1::scrolllChange()
{
    State.SingleWaveLength = scrolll->value();
    State.UpdateSinglePeriod();
    // From the first change on the label shows the number alone, without its start-up words.
    SetLabelText(Label2, QStringLiteral("%1 m").arg(scrolll->value()));
    SetLabelText(Label3, Label2->text());
    showPeriodAndFrequency();
}

void TForm1::scrollvChange()
{
    State.SingleSpeed = scrollv->value();
    State.UpdateSinglePeriod();
    SetLabelText(Label7, QStringLiteral("%1 m/s").arg(scrollv->value()));
    SetLabelText(Label6, Label7->text());
    showPeriodAndFrequency();
}

void TForm1::Timer2Timer()
{
    State.AdvanceClock();
    Series3->Clear();
    sin3(State.SimTime, State.SingleWaveLength, State.SingleSpeed, State.SingleAmplitude, *Series3, *Series4);
}

void TForm1::showPeriodAndFrequency()
{
    SetLabelText(Label9, FormatThreeDecimals(State.SinglePeriod, mDecimalSeparator) + QStringLiteral(" s"));
    SetLabelText(Label11, FormatThreeDecimals(State.SingleFrequency, mDecimalSeparator) + QStringLiteral(" Hz"));
}
