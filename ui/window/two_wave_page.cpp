// The two-wave page: two waves in opposite directions and their sum, a standing wave when their
// wavelengths agree. Its controls are built here in their stored state, and its handlers follow.
#include "widgets/chart.h"
#include "widgets/page_controls.h"
#include "window/unit1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>

namespace {

constexpr QMargins PairPlotMargins{30, 8, 18, 22};

const QStringList Legend{
    QStringLiteral("Légende:"),
    QString(),
    QStringLiteral("-En vert: une onde va vers "),
    QStringLiteral("la gauche"),
    QString(),
    QStringLiteral("-En rouge: une onde va "),
    QStringLiteral("vers la droite"),
    QString(),
    QStringLiteral("-En bleu: la somme "),
    QStringLiteral("(superposition) des deux "),
    QStringLiteral("ondes"),
};

}  // namespace

void TForm1::buildTwoWavePage()
{
    QWidget* page = TabSheet2;
    btn2 = makeToggleButton(page, "btn2", {208, 376, 65, 40}, QStringLiteral("Start"));
    Label12 = makeLabel(page, "Label12", 400, 408, QStringLiteral("Lambda = 100 m"));
    setTextColor(Label12, Green);
    Label13 = makeLabel(page, "Label13", 512, 408, QStringLiteral("Lambda = 100 m"));
    setTextColor(Label13, Red);

    Chart1 = new Chart(page);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(168, 28, 793, 329);
    Chart1->setPanelColor(Qt::white);
    Chart1->setVerticalRange(-50, 50);
    Chart1->setIdleHorizontalRange(0, CurvePointCount - 1);
    Chart1->setPlotMargins(PairPlotMargins);
    // Drawn in this order, so that the sum lies over the green wave and the green over the red.
    Series1 = Chart1->addLineSeries(QStringLiteral("Series1"), Red);
    Series2 = Chart1->addLineSeries(QStringLiteral("Series2"), Green);
    Series5 = Chart1->addLineSeries(QStringLiteral("Series5"), Blue);
    Chart1->setPendingFill([this] { fillTwoWaves(); });

    scrolllb = makeScrollBar(page, "scrolllb", Qt::Horizontal, {360, 384, 153, 17}, 20, 200, 100);

    Memo1 = makeFixedTextBox(page, "Memo1", {8, 56, 145, 145}, Legend.join(QLatin1Char('\n')));
    // Eleven lines of 13 pixels fill the box: the usual text margin would cut off the last one.
    Memo1->document()->setDocumentMargin(1);

    chw1 = makeCheckBox(page, "chw1", {24, 216, 97, 17}, QStringLiteral("Onde  rouge"), Red);
    chw2 = makeCheckBox(page, "chw2", {24, 240, 81, 17}, QStringLiteral("Onde verte"), Green);
    chw3 = makeCheckBox(page, "chw3", {24, 264, 89, 17}, QStringLiteral("Somme"), Navy);

    setTabOrder(scrollv, scrolllb);
    setTabOrder(scrolllb, Memo1);
    setTabOrder(Memo1, chw1);
    setTabOrder(chw1, chw2);
    setTabOrder(chw2, chw3);
}

void TForm1::btn2Click() { startOrStop(*btn2, *Timer1); }

void TForm1::scrolllbChange()
{
    mState.LeftWaveLength = scrolllb->value();
    setLabelText(Label12, QStringLiteral("lambda = %1 m").arg(scrolllb->value()));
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
    mState.AdvanceClock();
    mTwoWavesDue = mState;
    if (Chart1->isVisible())
        fillTwoWaves();
}

void TForm1::fillTwoWaves()
{
    if (!mTwoWavesDue)
        return;
    const WaveState tick = *mTwoWavesDue;
    mTwoWavesDue.reset();
    Series5->Clear();
    Series1->Clear();
    Series2->Clear();
    interf(tick, *Series1, *Series2, *Series5);
}
