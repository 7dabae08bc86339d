// Building the window: every control in its stored state, no handler connected until the end, so
// that nothing runs while the window is put together.
#include "unit1.h"

#include "application.h"
#include "chart.h"
#include "controls.h"
#include "error_box.h"
#include "picture_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr QSize ClientSize{1011, 476};
constexpr QPoint WindowPosition{401, 200};
constexpr QRect PageControlGeometry{0, 0, 1001, 465};
// Both timers share this interval, so a running timer fires ten times a second.
constexpr int TickMs = 100;
constexpr int HintShownMs = 2500;

const QColor Red{255, 0, 0};
const QColor Green{0, 128, 0};
const QColor Blue{0, 0, 255};
const QColor Navy{0, 0, 128};

// The plot areas of the wave chart and of the source strip beside it share their vertical extent,
// so that the dot stands level with the wave's left end. The right margins leave room for half of
// the last label, which the chart would otherwise drop as cut off.
constexpr QMargins WavePlotMargins{36, 8, 18, 22};
// The strip and the wave chart both start at y = 32 with a top margin of 8, and their heights less
// the margins agree: 305 - 8 - 6 = 291 and 321 - 8 - 22 = 291. Changing a height or a vertical
// margin of one needs the matching change in the other.
constexpr QMargins SourcePlotMargins{4, 8, 4, 6};
constexpr QMargins PairPlotMargins{30, 8, 18, 22};
// Chart doubles this to a circle size of 10 and draws with a radius of 5.
constexpr int SourceDotHalfSize = 5;

// Each entry is one line of Memo1, broken by hand to its width. The box has room for these eleven
// lines and no scroll bars, so an added or wrapped line pushes the end out of view.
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

// Labels, text fields and buttons take their text colour from different palette roles, so all
// three are set. Children without a colour of their own inherit the result.
void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel* MakeHintedLabel(QWidget* parent, int left, int top, const QString& text, const QString& hint)
{
    QLabel* label = MakeLabel(parent, left, top, text);
    label->setToolTip(hint);
    label->setToolTipDuration(HintShownMs);
    return label;
}

// The box starts checked because a new series starts visible.
QCheckBox* MakeCheckBox(QWidget* parent, const QRect& geometry, const QString& caption, const QColor& color)
{
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(geometry);
    box->setChecked(true);
    SetTextColor(box, color);
    return box;
}

}  // namespace

// CustomizeWindowHint drops the default decorations, leaving those listed; there is no maximize
// button, in keeping with the fixed size.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Des Kymalo"));
    setWindowIcon(QIcon(QStringLiteral(":/kymalo.ico")));
    // Set before any child is made: MakeLabel sizes a label to its text at once, so the font must
    // be final by then.
    setFont(WindowFont());
    // The button colour is also what a Chart takes for its panel by default, so window and charts
    // match.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    // Every control has an absolute position and no layout would move it, so the window must not
    // be resized.
    setFixedSize(ClientSize);
    move(WindowPosition);

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    // Qt's default coarse timers may be off by 5 percent, here 5 ms a tick. Neither timer is
    // started yet.
    for (QTimer* timer : {Timer1, Timer2}) {
        timer->setInterval(TickMs);
        timer->setTimerType(Qt::PreciseTimer);
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(PageControlGeometry);
    PageControl1->setUsesScrollButtons(false);
    // Made without a parent: addTab hands each page to the tab widget, which then owns it.
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Une onde"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Deux ondes"));
    PageControl1->setCurrentWidget(TabSheet1);
    // Done before the page is filled, so its controls inherit black unless they get a colour of
    // their own.
    SetTextColor(TabSheet2, Qt::black);

    // The order matters: the second page continues the Tab order from scrollv, which the first one
    // creates.
    buildSingleWavePage();
    buildTwoWavePage();
    mDecimalSeparator = locale().decimalPoint();
    describeControls();
    // Connected any earlier, the scroll bars would call handlers while being set up: scrolll goes
    // from 0 to 40 when its range is set, then to 100, emitting valueChanged twice.
    connectHandlers();
    installShortcuts();

    // Called through RunHandler like the routed handlers, and last, when every control exists.
    RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// The label texts are literals that repeat the scroll bars' starting positions (50, 100 and 30),
// since no handler has run to write them. A new starting position needs its texts changed too.
void TForm1::buildSingleWavePage()
{
    QWidget* page = TabSheet1;
    btn1 = MakeToggleButton(page, {48, 376, 65, 40}, QStringLiteral("Start"));
    Label1 = MakeLabel(page, 840, 200, QStringLiteral("Amplitude: 50 u"));
    Label2 = MakeLabel(page, 216, 400, QStringLiteral("Longueur d'onde: 100 m"));
    Label7 = MakeLabel(page, 432, 400, QStringLiteral("c: 30 m/s"));

    Image1 = new PictureBox(page);
    Image1->setGeometry(816, 344, 145, 81);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("En plus, chez Tollmarek..."));
    Image1->setToolTipDuration(HintShownMs);

    Chart2 = new Chart(page);
    Chart2->setGeometry(72, 32, 689, 321);
    Chart2->setVerticalRange(-100, 100);
    Chart2->setIdleHorizontalRange(0, CurvePointCount - 1);
    Chart2->setPlotMargins(WavePlotMargins);
    Series3 = Chart2->addLineSeries(Red);

    // The upper end, 100, equals the limit of Chart2's vertical range.
    scrolla = MakeScrollBar(page, Qt::Vertical, {784, 48, 17, 257}, 0, 100, 50);

    Chart3 = new Chart(page);
    // Columns 40 to 72: the strip overlaps the wave chart's first column and, made later, lies on
    // top of it.
    Chart3->setGeometry(40, 32, 33, 305);
    Chart3->setVerticalRange(-100, 100);
    Chart3->setAxesVisible(false);
    Chart3->setPlotMargins(SourcePlotMargins);
    // While the points share one x, Chart widens the axis by 1 on either side, which keeps the dot
    // in the middle of the strip.
    Series4 = Chart3->addPointSeries(Red, SourceDotHalfSize);

    scrolll = MakeScrollBar(page, Qt::Horizontal, {176, 376, 160, 17}, 40, 200, 100);

    GroupBox1 = new QGroupBox(QStringLiteral("Paramètres"), page);
    // The labels below are children of the box, so their positions count from its corner: (8, 32)
    // is (848, 64) on the page.
    GroupBox1->setGeometry(840, 32, 121, 129);
    Label4 = MakeHintedLabel(GroupBox1, 8, 32, QStringLiteral("Lambda:"), QStringLiteral("Longueur d'onde"));
    Label3 = MakeLabel(GroupBox1, 72, 32, QStringLiteral("100 m"));
    Label5 = MakeHintedLabel(GroupBox1, 8, 56, QStringLiteral("c:"), QStringLiteral("Vitesse de l'onde"));
    Label6 = MakeLabel(GroupBox1, 72, 56, QStringLiteral("30 m/s"));
    Label8 = MakeHintedLabel(GroupBox1, 8, 80, QStringLiteral("T:"), QStringLiteral("Période"));
    // Fixed texts until the first change of wavelength or speed computes the real values.
    Label9 = MakeLabel(GroupBox1, 72, 80, QStringLiteral("3.3 s"));
    Label10 = MakeHintedLabel(GroupBox1, 8, 104, QStringLiteral("f:"), QStringLiteral("Fréquence"));
    Label11 = MakeLabel(GroupBox1, 72, 104, QStringLiteral("0,3 Hz"));

    // The minimum of 10 keeps the speed above zero. The starting 100 m at 30 m/s give the period
    // of 3.3 s shown above.
    scrollv = MakeScrollBar(page, Qt::Horizontal, {384, 376, 160, 17}, 10, 100, 30);

    setTabOrder(scrolla, scrolll);
    setTabOrder(scrolll, scrollv);
}

void TForm1::buildTwoWavePage()
{
    QWidget* page = TabSheet2;
    btn2 = MakeToggleButton(page, {208, 376, 65, 40}, QStringLiteral("Start"));
    Label12 = MakeLabel(page, 400, 408, QStringLiteral("Lambda = 100 m"));
    SetTextColor(Label12, Green);
    Label13 = MakeLabel(page, 512, 408, QStringLiteral("Lambda = 100 m"));
    SetTextColor(Label13, Red);

    Chart1 = new Chart(page);
    Chart1->setGeometry(168, 28, 793, 329);
    Chart1->setPanelColor(Qt::white);
    Chart1->setVerticalRange(-50, 50);
    Chart1->setIdleHorizontalRange(0, CurvePointCount - 1);
    Chart1->setPlotMargins(PairPlotMargins);
    // Drawn in this order, so that the sum lies over the green wave and the green over the red.
    Series1 = Chart1->addLineSeries(Red);
    Series2 = Chart1->addLineSeries(Green);
    Series5 = Chart1->addLineSeries(Blue);

    scrolllb = MakeScrollBar(page, Qt::Horizontal, {360, 384, 153, 17}, 20, 200, 100);

    Memo1 = new QPlainTextEdit(page);
    Memo1->setGeometry(8, 56, 145, 145);
    Memo1->setPlainText(Legend.join(QLatin1Char('\n')));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to chw1 instead of being taken as text input.
    Memo1->setTabChangesFocus(true);
    // Eleven lines of 13 pixels fill the box: the usual text margin would cut off the last one.
    Memo1->document()->setDocumentMargin(1);
    Memo1->setFocusPolicy(Qt::StrongFocus);

    chw1 = MakeCheckBox(page, {24, 216, 97, 17}, QStringLiteral("Onde  rouge"), Red);
    chw2 = MakeCheckBox(page, {24, 240, 81, 17}, QStringLiteral("Onde verte"), Green);
    // Only the caption is navy; the sum's curve, Series5, is drawn in Blue.
    chw3 = MakeCheckBox(page, {24, 264, 89, 17}, QStringLiteral("Somme"), Navy);

    // Links the two pages into one chain; Tab passes over the controls of the page that is not
    // shown.
    setTabOrder(scrollv, scrolllb);
    setTabOrder(scrolllb, Memo1);
    setTabOrder(Memo1, chw1);
    setTabOrder(chw1, chw2);
    setTabOrder(chw2, chw3);
}

// Every connection made here runs its handler inside RunHandler. The lambda takes no parameters,
// so Qt drops the signal's argument (the new value, the checked state) and a handler must read it
// from the control. With this as context object, the connection ends with the form.
template <typename Sender, typename Signal>
void TForm1::route(Sender* sender, Signal signal, void (TForm1::*handler)())
{
    connect(sender, signal, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

// The buttons and check boxes use clicked, which setChecked does not emit. The scroll bars use
// valueChanged, which setValue does emit, so code that moves a thumb also runs its handler.
void TForm1::connectHandlers()
{
    route(Image1, &PictureBox::clicked, &TForm1::Image1Click);
    route(btn1, &QToolButton::clicked, &TForm1::btn1Click);
    route(scrolla, &QScrollBar::valueChanged, &TForm1::scrollaChange);
    route(scrolll, &QScrollBar::valueChanged, &TForm1::scrolllChange);
    route(scrollv, &QScrollBar::valueChanged, &TForm1::scrollvChange);
    route(Timer2, &QTimer::timeout, &TForm1::Timer2Timer);
    route(btn2, &QToolButton::clicked, &TForm1::btn2Click);
    route(scrolllb, &QScrollBar::valueChanged, &TForm1::scrolllbChange);
    route(chw1, &QCheckBox::clicked, &TForm1::chw1Click);
    route(chw2, &QCheckBox::clicked, &TForm1::chw2Click);
    route(chw3, &QCheckBox::clicked, &TForm1::chw3Click);
    route(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
}

// The state is set first, so it holds its defaults even if loading the picture fails.
void TForm1::FormCreate()
{
    State.SetDefaults();
    Image1->loadResource(QStringLiteral("piconde"));
}

// Already called during the constructor, as by setFont and setPalette, when most controls do not
// exist yet; it must therefore not touch them without a check.
void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        mDecimalSeparator = locale().decimalPoint();
    QWidget::changeEvent(event);
}
