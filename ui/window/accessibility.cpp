// What a screen reader says of each control, and what it hears as they change: a bar's value with
// what it changed, what each chart shows, an animation started or stopped. Nothing here changes
// what the window shows.
#include "widgets/chart.h"
#include "widgets/picture_box.h"
#include "widgets/title_bar.h"
#include "window/chart_descriptions.h"
#include "window/unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <map>

namespace {

// Dynamic properties that ask for one of the interfaces below.
constexpr char ReadingTopic[] = "kymaloReadingTopic";
constexpr char InvertedBar[] = "kymaloInvertedBar";
constexpr char BarValueText[] = "kymaloValueText";
// A role of its own for a widget that Qt would read as something it is not.
constexpr char OwnRole[] = "kymaloRole";

QString startStopKeyText()
{
    return QKeySequence(TForm1::StartStopKey).toString(QKeySequence::NativeText);
}

// A label that shows a value ("100 m", "3.333 s") is read with what it is the value of, as it reads
// now. The label announces each new text itself, as long as it has no fixed accessible name.
class ReadingInterface : public QAccessibleWidget {
public:
    explicit ReadingInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const auto* label = static_cast<const QLabel*>(widget());
        // Some texts put a word or a symbol of their own before the value ("c: 30 m/s",
        // "Lambda = 100 m"); the topic says it in full.
        QString value = label->text();
        const qsizetype symbolEnd =
            std::max(value.lastIndexOf(QLatin1Char(':')), value.lastIndexOf(QLatin1Char('=')));
        value = value.mid(symbolEnd + 1).trimmed();
        return label->property(ReadingTopic).toString() + QStringLiteral(" : ") + value;
    }
};

// A bar's value as it is heard: its number with its unit and what the move changed with it (period
// and frequency), kept in a property by the window; Orca reads a description change on the focused
// bar, so the window puts the same words at the head of its description. The amplitude bar has its
// largest amplitude at the top, where a scroll bar has its minimum: its value is the amplitude, not
// the position of the thumb.
class BarInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BarInterface(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return bar()->property(BarValueText).toString();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return readValue(bar()->value()); }
    void setCurrentValue(const QVariant& value) override
    {
        bar()->setValue(readValue(value.toInt()));
    }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

private:
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
    bool inverted() const { return bar()->property(InvertedBar).toBool(); }
    // Mirrors a position in the bar's range; the mirror of a value is the position again.
    int readValue(int position) const
    {
        return inverted() ? bar()->minimum() + bar()->maximum() - position : position;
    }
};

class ChartInterface : public QAccessibleWidget {
public:
    explicit ChartInterface(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Chart) { }
};

// A plain widget that is a top-level window is read as a frame, by its title, also while it is
// minimised, when Qt would read its icon text instead.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(kind);
    }
};

// The page control's stack of pages, read as a plain container that a screen reader passes over.
// Its pages stay in the order of their tabs: the stack raises the page in front above the others,
// which would otherwise reorder them at each change of page.
class PageStackInterface : public QAccessibleWidget {
public:
    explicit PageStackInterface(QStackedWidget* stack)
        : QAccessibleWidget(stack, QAccessible::Client)
    { }

    int childCount() const override { return stack()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        return QAccessible::queryAccessibleInterface(stack()->widget(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* page = child != nullptr ? qobject_cast<QWidget*>(child->object()) : nullptr;
        return page != nullptr ? stack()->indexOf(page) : -1;
    }

private:
    QStackedWidget* stack() const { return static_cast<QStackedWidget*>(widget()); }
};

// A widget read under the role its OwnRole property gives.
class RoleInterface : public QAccessibleWidget {
public:
    explicit RoleInterface(QWidget* widget)
        : QAccessibleWidget(widget,
                            static_cast<QAccessible::Role>(widget->property(OwnRole).toInt()))
    { }
};

// The picture is a link that takes no keyboard focus: a screen reader activates it by its one
// action, which does what a click does.
class PictureInterface : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit PictureInterface(PictureBox* picture)
        : QAccessibleWidget(picture, QAccessible::Graphic)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            picture()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return picture()->pixmap().size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    PictureBox* picture() const { return static_cast<PictureBox*>(widget()); }
};

// One tab of the page control: a part of its tab bar, with no object of its own. It is selected
// while its page is in front, and focused only while the tab bar itself has the keyboard focus.
class TabInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabInterface(QTabBar* bar, int index) : mBar(bar), mIndex(index) { }

    bool isValid() const override { return mBar && mIndex < mBar->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mBar ? mBar->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(mBar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return QString();
        if (kind == QAccessible::Name)
            return mBar->tabText(mIndex).remove(QLatin1Char('&'));
        if (kind == QAccessible::Description)
            return mBar->tabToolTip(mIndex);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect tab = mBar->tabRect(mIndex);
        return QRect(mBar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = mIndex == mBar->currentIndex();
        state.invisible = !mBar->isVisible();
        state.disabled = !mBar->isTabEnabled(mIndex);
        state.focusable = mBar->focusPolicy() != Qt::NoFocus;
        state.focused = current && mBar->hasFocus();
        state.selectable = true;
        state.selected = current;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (isValid() && action == pressAction())
            mBar->setCurrentIndex(mIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return mIndex; }

private:
    QPointer<QTabBar> mBar;
    int mIndex;
};

// The tab bar holds its tabs and nothing else: Qt would count its two scroll buttons among the
// tabs ("1 of 4"), though they are never shown. The keyboard focus is read on the tab in front,
// not on the bar, so that a screen reader says which page the arrow keys are on.
class TabBarInterface : public QAccessibleWidget {
public:
    explicit TabBarInterface(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) { }
    ~TabBarInterface() override
    {
        for (const auto& [index, id] : mTabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (const auto kept = mTabs.find(index); kept != mTabs.end())
            return QAccessible::accessibleInterface(kept->second);
        auto* tab = new TabInterface(bar(), index);
        mTabs.emplace(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr || child->role() != QAccessible::PageTab || child->parent() != this)
            return -1;
        return static_cast<const TabInterface*>(child)->index();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return child(bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override
    {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    mutable std::map<int, QAccessible::Id> mTabs;
};

// Says on the tabs themselves what Qt says on the tab bar: the focus coming to it lands on the tab
// in front, and a change of page unselects the tab left as well as selecting the new one (which Qt
// tells itself).
class TabFollower : public QObject {
public:
    explicit TabFollower(QTabBar* bar) : QObject(bar), mBar(bar), mCurrent(bar->currentIndex())
    {
        bar->installEventFilter(this);
        connect(bar, &QTabBar::currentChanged, this, [this](int current) {
            if (mCurrent >= 0)
                tell(QAccessible::SelectionRemove, mCurrent);
            mCurrent = current;
        });
    }

protected:
    // Qt tells the focus on the bar itself once the bar has taken it, after this event: the tab's
    // focus is told when the event loop comes round, so that it is the last word.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched == mBar) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (mBar->hasFocus())
                        tell(QAccessible::Focus, mBar->currentIndex());
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void tell(QAccessible::Event type, int index)
    {
        if (!QAccessible::isActive() || index < 0)
            return;
        QAccessibleEvent event(mBar, type);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }

    QTabBar* mBar;
    int mCurrent;
};

QAccessibleInterface* kymaloInterface(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<TForm1*>(object))
        return new WindowInterface(window);
    if (auto* picture = qobject_cast<PictureBox*>(object))
        return new PictureInterface(picture);
    if (auto* label = qobject_cast<QLabel*>(object);
        label && label->property(ReadingTopic).isValid())
        return new ReadingInterface(label);
    if (auto* bar = qobject_cast<QScrollBar*>(object); bar && bar->property(BarValueText).isValid())
        return new BarInterface(bar);
    if (auto* chart = dynamic_cast<Chart*>(object))
        return new ChartInterface(chart);
    if (auto* tabs = qobject_cast<QTabBar*>(object))
        return new TabBarInterface(tabs);
    if (auto* stack = qobject_cast<QStackedWidget*>(object); stack
        && stack->parentWidget() != nullptr
        && qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr)
        return new PageStackInterface(stack);
    if (auto* widget = qobject_cast<QWidget*>(object);
        widget && widget->property(OwnRole).isValid())
        return new RoleInterface(widget);
    return nullptr;
}

// Qt builds a control's ordinary interface as soon as the control reports a first change (a label's
// text, a bar's position), and keeps it: drop it, so that the next query asks the factory again.
void useOwnInterface(QObject* object)
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(kymaloInterface);
        return true;
    }();
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
}

void describe(QWidget* control, const QString& name, const QString& description = QString())
{
    control->setAccessibleName(name);
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}

void readAs(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(OwnRole, static_cast<int>(role));
    useOwnInterface(widget);
}

void describeReading(QLabel* label, const QString& topic)
{
    label->setProperty(ReadingTopic, topic);
    useOwnInterface(label);
}

// Every change sends an event that a screen reader may speak: only a real change is told.
void setDescription(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

// What the bar's value is read as, and its description: that value first, since it is what a
// screen reader says when the bar moves, then the bar's range.
void describeBarValue(QScrollBar* bar, const QString& value, const QString& range)
{
    bar->setProperty(BarValueText, value);
    setDescription(bar, value + QStringLiteral(". ") + range);
}

// A timer that was refused stays active without ticking: its page does not move.
bool animates(const QTimer& timer) { return timer.isActive() && timer.timerId() > 0; }

}  // namespace

void TForm1::describeControls()
{
    const QString key = startStopKeyText();
    setAccessibleDescription(
        QStringLiteral("Ondes progressives et ondes stationnaires. La touche %1 démarre ou "
                       "arrête l'animation de la page affichée.")
            .arg(key));
    useOwnInterface(this);
    // Neither the page control nor its stack of pages is anything a screen reader should say on
    // the way into a page: it says the page's own name.
    describe(PageControl1, QStringLiteral("Pages"));
    if (auto* stack = PageControl1->findChild<QStackedWidget*>()) {
        describe(stack, QStringLiteral("Page affichée"));
        useOwnInterface(stack);
    }
    describe(PageControl1->tabBar(), QStringLiteral("Pages"));
    useOwnInterface(PageControl1->tabBar());
    new TabFollower(PageControl1->tabBar());
    describe(TabSheet1, QStringLiteral("Une onde"),
             QStringLiteral(
                 "Une onde progressive vers la droite : amplitude, longueur d'onde et vitesse, "
                 "période et fréquence."));
    describe(TabSheet2, QStringLiteral("Deux ondes"),
             QStringLiteral("Deux ondes de sens contraires et leur somme."));
    for (QWidget* page : {TabSheet1, TabSheet2})
        readAs(page, QAccessible::Pane);

    // The buttons are read by what they show, "Start" or "Stop", and whether they are down: a fixed
    // name would hide both.
    btn1->setAccessibleDescription(
        QStringLiteral("Démarrer ou arrêter l'animation de l'onde de la page. Touche %1.")
            .arg(key));
    btn2->setAccessibleDescription(
        QStringLiteral(
            "Démarrer ou arrêter l'animation des deux ondes et de leur somme. Touche %1.")
            .arg(key));

    describe(scrolla, QStringLiteral("Amplitude"));
    scrolla->setProperty(InvertedBar, true);
    describe(scrolll, QStringLiteral("Longueur d'onde"));
    describe(scrollv, QStringLiteral("Vitesse"));
    describe(scrolllb, QStringLiteral("Longueur d'onde de l'onde verte"));
    for (QScrollBar* bar : {scrolla, scrolll, scrollv, scrolllb}) {
        bar->setProperty(BarValueText, QString());
        useOwnInterface(bar);
    }

    describeReading(Label1, QStringLiteral("Amplitude réglée"));
    describeReading(Label2, QStringLiteral("Longueur d'onde réglée"));
    describeReading(Label7, QStringLiteral("Vitesse réglée"));
    describeReading(Label3, QStringLiteral("Longueur d'onde"));
    describeReading(Label6, QStringLiteral("Vitesse de l'onde"));
    describeReading(Label9, QStringLiteral("Période"));
    describeReading(Label11, QStringLiteral("Fréquence"));
    describeReading(Label12, QStringLiteral("Longueur d'onde de l'onde verte"));
    describeReading(Label13, QStringLiteral("Longueur d'onde de l'onde rouge"));
    // The symbols alone ("T:") mean little when heard; their tooltips stay their descriptions.
    describe(Label4, QStringLiteral("Lambda, longueur d'onde"));
    describe(Label5, QStringLiteral("c, vitesse de l'onde"));
    describe(Label8, QStringLiteral("T, période"));
    describe(Label10, QStringLiteral("f, fréquence"));
    describe(GroupBox1, QStringLiteral("Paramètres de l'onde"));

    describe(Image1,
             QStringLiteral("Schéma de la longueur d'onde — lien vers le site du fabricant"),
             QStringLiteral("Un clic ouvre %1 dans le navigateur.").arg(MakerSiteAddress));
    useOwnInterface(Image1);

    describe(Chart2, QStringLiteral("Onde progressive"));
    describe(Chart3, QStringLiteral("Source de l'onde"));
    describe(Chart1, QStringLiteral("Deux ondes et leur somme"));
    for (Chart* chart : {Chart2, Chart3, Chart1})
        useOwnInterface(chart);

    describe(Memo1, QStringLiteral("Légende des couleurs"));
    // The parts the text box is made of: the surface its text is drawn on, and the scroll bars it
    // keeps hidden.
    describe(Memo1->viewport(), QStringLiteral("Texte de la légende"));
    const QString vertical = QStringLiteral("Défilement vertical de la légende, jamais affiché");
    const QString horizontal =
        QStringLiteral("Défilement horizontal de la légende, jamais affiché");
    for (QScrollBar* bar : {Memo1->verticalScrollBar(), Memo1->horizontalScrollBar()}) {
        const QString& name = bar->orientation() == Qt::Vertical ? vertical : horizontal;
        describe(bar, name);
        if (bar->parentWidget() != Memo1)
            describe(bar->parentWidget(), name);
    }
    describe(chw1, QStringLiteral("Afficher l'onde rouge"),
             QStringLiteral("L'onde qui va vers la droite."));
    describe(chw2, QStringLiteral("Afficher l'onde verte"),
             QStringLiteral("L'onde qui va vers la gauche."));
    describe(chw3, QStringLiteral("Afficher la somme"),
             QStringLiteral("La courbe bleue, somme des deux ondes."));

    if (auto* titleBar = findChild<TitleBar*>()) {
        describe(titleBar, QStringLiteral("Barre de titre"),
                 QStringLiteral("Réduire et fermer la fenêtre ; la faire glisser la déplace."));
        readAs(titleBar, QAccessible::TitleBar);
    }

    // What a screen reader speaks wherever the focus is: an object of the notification kind that
    // shows. It takes no room and draws nothing.
    mAnnouncer = new QWidget(this);
    mAnnouncer->setObjectName(QStringLiteral("Announcer"));
    mAnnouncer->setGeometry(0, 0, 0, 0);
    mAnnouncer->setFocusPolicy(Qt::NoFocus);
    mAnnouncer->setAttribute(Qt::WA_TransparentForMouseEvents);
    mAnnouncer->hide();
    describe(mAnnouncer, QStringLiteral("Annonces de l'animation"));
    readAs(mAnnouncer, QAccessible::Notification);

    describeState();
}

// After the handlers of the same signals, which were connected first: what is told is what they
// have just shown.
void TForm1::followForScreenReaders()
{
    // A screen reader says the bar's number when it moves, as Qt reports it, and speaks a
    // description change only through toolkits other than this one: the value with what it changed
    // is announced.
    for (QScrollBar* bar : {scrolla, scrolll, scrollv, scrolllb}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            describeState();
            announce(bar->property(BarValueText).toString());
        });
    }
    for (QCheckBox* box : {chw1, chw2, chw3})
        connect(box, &QCheckBox::clicked, this, &TForm1::describeState);
    connect(btn1, &QToolButton::clicked, this, [this] {
        describeState();
        announceAnimation(QStringLiteral("Une onde"), *Timer2);
    });
    connect(btn2, &QToolButton::clicked, this, [this] {
        describeState();
        announceAnimation(QStringLiteral("Deux ondes"), *Timer1);
    });
    // A stopped chart shows the curves of its last tick: what they were drawn with is kept, and
    // nothing is told.
    connect(Timer2, &QTimer::timeout, this, [this] { mDrawnSingleWave = singleWaveSettings(); });
    connect(Timer1, &QTimer::timeout, this, [this] { mDrawnLeftWaveLength = scrolllb->value(); });
}

SingleWaveSettings TForm1::singleWaveSettings() const
{
    return {scrolla->minimum() + scrolla->maximum() - scrolla->value(), scrolll->value(),
            scrollv->value()};
}

void TForm1::describeState()
{
    const SingleWaveSettings single = singleWaveSettings();
    describeBarValue(scrolla, QStringLiteral("%1 u").arg(single.amplitude),
                     QStringLiteral("De 0 à 100 u ; le haut de la barre donne 100 u."));
    // Period and frequency as the box shows them, start-up texts included.
    const QString periodAndFrequency =
        QStringLiteral(" ; période %1 ; fréquence %2").arg(Label9->text(), Label11->text());
    describeBarValue(scrolll, QStringLiteral("%1 m").arg(single.waveLength) + periodAndFrequency,
                     QStringLiteral("De 40 à 200 m."));
    describeBarValue(scrollv, QStringLiteral("%1 m/s").arg(single.speed) + periodAndFrequency,
                     QStringLiteral("De 10 à 100 m/s."));
    describeBarValue(scrolllb, QStringLiteral("%1 m").arg(scrolllb->value()),
                     QStringLiteral("De 20 à 200 m."));

    const bool singleRuns = animates(*Timer2);
    setDescription(Chart2, singleWaveDescription(mDrawnSingleWave, single, singleRuns));
    setDescription(Chart3, sourcePointDescription(mDrawnSingleWave, single, singleRuns));
    setDescription(Chart1,
                   twoWaveDescription(mDrawnLeftWaveLength, scrolllb->value(),
                                      {chw1->isChecked(), chw2->isChecked(), chw3->isChecked()},
                                      animates(*Timer1)));
}

// A refused timer is told by its error box, not here.
void TForm1::announceAnimation(const QString& page, const QTimer& timer)
{
    const bool started = animates(timer);
    if (!started && timer.isActive())
        return;
    announce(QStringLiteral("%1 : animation %2.")
                 .arg(page, started ? QStringLiteral("démarrée") : QStringLiteral("arrêtée")));
}

// Shown anew with each message, so that a screen reader speaks it wherever the focus is.
void TForm1::announce(const QString& message)
{
    mAnnouncer->hide();
    mAnnouncer->setAccessibleName(message);
    mAnnouncer->show();
}
