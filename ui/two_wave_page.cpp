// The two-wave page: two waves in opposite directions and their sum, a standing wave when their
// wavelengths agree.
#include "unit1.h"

#include "chart.h"
#include "controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

void TForm1::btn2Click()
{
    const bool down = btn2->isChecked();
    btn2->setText(down ? QStringLiteral("Stop") : QStringLiteral("Start"));
    SwitchTimer(*Timer1, down);
}

void TForm1::scrolllbChange()
{
    State.LeftWaveLength = scrolllb->value();
    SetLabelText(Label12, QStringLiteral("lambda = %1 m").arg(scrolllb->value()));
}

void TForm1::chw1Click() { showCheckedCurves(); }
void TForm1::chw2Click() { showCheckedCurves(); }
void TForm1::chw3Click() { showCheckedCurves(); }

// Whichever box was clicked, all three are applied: what is drawn depends only on their states.
void TForm1::showCheckedCurves()
{
    Series1->setLineVisible(chw1->isChecked());
    Series2->setLineVisible(chw2->isChecked());
    Series5->setLineVisible(chw3->isChecked());
}

void TForm1::Timer1Timer()
{
    State.AdvanceClock();
    Series5->Clear();
    Series1->Clear();
    Series2->Clear();
    interf(State, *Series1, *Series2, *Series5);
}
