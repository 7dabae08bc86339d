// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/screen_reader.h"

#include "widgets/chart.h"
#include "widgets/page_controls.h"
#include "widgets/picture_box.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <map>

namespace kymalo {

namespace {

// Dynamic properties that ask for one of the interfaces below.
constexpr char ReadingTopic[] = "kymaloReadingTopic";
constexpr char MirroredBar[] = "kymaloMirroredBar";
constexpr char BarReading[] = "kymaloBarReading";
constexpr char ReadAsWindow[] = "kymaloReadAsWindow";
// A role of its own for a widget that Qt would read as something it is not.
constexpr char OwnRole[] = "kymaloRole";

// A label that shows a value, read with what it is the value of. The label announces each new text
// itself, as long as it has no fixed accessible name.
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
        return label->property(ReadingTopic).toString() + QStringLiteral(" : ")
            + unitsInWords(value);
    }
};

// A bar's value as it is heard: its number with its unit and what the move changed with it (period
// and frequency), kept in a property by its page; the same words head its description, which a
// screen reader reads when the bar takes the focus. A mirrored bar (the amplitude's, largest at the
// top where a scroll bar has its minimum) has the value it sets, not the position of its thumb.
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
            return bar()->property(BarReading).toString();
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
    bool mirrored() const { return bar()->property(MirroredBar).toBool(); }
    // The mirror of a value is the position again.
    int readValue(int position) const
    {
        return mirrored() ? mirroredPosition(*bar(), position) : position;
    }
};

class ChartInterface : public QAccessibleWidget {
public:
    explicit ChartInterface(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Chart) { }
};

// A plain widget that is a top-level window is read as a frame, by its title.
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

QAccessibleInterface* ownInterface(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<QWidget*>(object);
        window && window->isWindow() && window->property(ReadAsWindow).toBool())
        return new WindowInterface(window);
    if (auto* picture = qobject_cast<PictureBox*>(object))
        return new PictureInterface(picture);
    if (auto* label = qobject_cast<QLabel*>(object);
        label && label->property(ReadingTopic).isValid())
        return new ReadingInterface(label);
    if (auto* bar = qobject_cast<QScrollBar*>(object); bar && bar->property(BarReading).isValid())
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

// Every move of a scroll bar reaches a screen reader as a change of its value, which Orca 43 speaks
// as the bare number: it would read a value in words only from an object attribute ("valuetext")
// that Qt 6.4 never gives. The bar's page announces each move itself, with its unit and what it
// changed, so that Orca says one thing per step. A bar read by its reading therefore keeps its
// moves to that announcement: Qt's report of them stops here, and everything else goes on to where
// Qt would have sent it. The bar's value stays readable as before (its value interface, asked when
// it takes the focus or when the user asks where they are); only the unsolicited number goes.
QAccessible::UpdateHandler passedOnTo = nullptr;

bool isBarMove(const QAccessibleEvent& event)
{
    auto* bar = qobject_cast<QScrollBar*>(event.object());
    return event.type() == QAccessible::ValueChanged && bar != nullptr
        && bar->property(BarReading).isValid();
}

void withoutBarMoves(QAccessibleEvent* event)
{
    if (isBarMove(*event))
        return;
    if (passedOnTo != nullptr) {
        passedOnTo(event);
        return;
    }
    // Qt hands an event to the platform's bridge only while no handler is installed; it has
    // already done what it does before the handler (a table's model change: the window shows no
    // table), so the second pass only delivers.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(withoutBarMoves);
}

void keepBarMovesToAnnouncements()
{
    [[maybe_unused]] static const bool installed = [] {
        passedOnTo = QAccessible::installUpdateHandler(withoutBarMoves);
        return true;
    }();
}

// Qt builds a control's ordinary interface as soon as the control reports a first change (a label's
// text, a bar's position), and keeps it: drop it, so that the next query asks the factory again.
void useOwnInterface(QObject* object)
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(ownInterface);
        return true;
    }();
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
}

}  // namespace

QString unitsInWords(const QString& text)
{
    struct Unit {
        QLatin1String symbol;
        QString one;
        QString many;
    };
    // "m/s" before "m", so that a speed is not read as a length.
    static const std::array<Unit, 5> units{{
        {QLatin1String("m/s"), QStringLiteral("mètre par seconde"),
         QStringLiteral("mètres par seconde")},
        {QLatin1String("m"), QStringLiteral("mètre"), QStringLiteral("mètres")},
        {QLatin1String("s"), QStringLiteral("seconde"), QStringLiteral("secondes")},
        {QLatin1String("Hz"), QStringLiteral("hertz"), QStringLiteral("hertz")},
        {QLatin1String("u"), QStringLiteral("unité"), QStringLiteral("unités")},
    }};
    const auto isDigit = [&](qsizetype at) { return at < text.size() && text.at(at).isDigit(); };
    // A symbol ends where no letter, digit or slash goes on: "3 mètres" and "10 ms" stay as they
    // are.
    const auto endsAt = [&](qsizetype at) {
        return at >= text.size()
            || !(text.at(at).isLetterOrNumber() || text.at(at) == QLatin1Char('/'));
    };

    QString spoken;
    qsizetype copied = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        // A number: digits, and a decimal part after either separator; a sign before it counts
        // for nothing but its size.
        if (!isDigit(at) || (at > 0 && (text.at(at - 1).isLetterOrNumber()))) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (isDigit(at))
            ++at;
        if (at + 1 < text.size()
            && (text.at(at) == QLatin1Char('.') || text.at(at) == QLatin1Char(','))
            && isDigit(at + 1)) {
            ++at;
            while (isDigit(at))
                ++at;
        }
        if (at >= text.size() || text.at(at) != QLatin1Char(' '))
            continue;
        const qsizetype symbolStart = at + 1;
        const auto unit = std::find_if(units.begin(), units.end(), [&](const Unit& candidate) {
            return QStringView(text).mid(symbolStart).startsWith(candidate.symbol)
                && endsAt(symbolStart + candidate.symbol.size());
        });
        if (unit == units.end())
            continue;
        // French puts a unit in the plural from 2 on: "1,5 seconde", "2 secondes".
        const double number =
            text.mid(start, at - start).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        spoken += text.mid(copied, symbolStart - copied);
        spoken += number >= 2 ? unit->many : unit->one;
        at = symbolStart + unit->symbol.size();
        copied = at;
    }
    return spoken + text.mid(copied);
}

void describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}

void setDescription(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

void readAs(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(OwnRole, static_cast<int>(role));
    useOwnInterface(widget);
}

void readAsWindow(QWidget* window)
{
    window->setProperty(ReadAsWindow, true);
    useOwnInterface(window);
}

void readAsReading(QLabel* label, const QString& topic)
{
    label->setProperty(ReadingTopic, topic);
    useOwnInterface(label);
}

void readAsBar(QScrollBar* bar, bool mirrored)
{
    bar->setProperty(MirroredBar, mirrored);
    bar->setProperty(BarReading, QString());
    useOwnInterface(bar);
    keepBarMovesToAnnouncements();
}

void setBarReading(QScrollBar* bar, const QString& value, const QString& range)
{
    const QString reading = unitsInWords(value);
    bar->setProperty(BarReading, reading);
    setDescription(bar, reading + QStringLiteral(". ") + unitsInWords(range));
}

QString barReading(const QScrollBar* bar) { return bar->property(BarReading).toString(); }

void readAsPicture(PictureBox* picture) { useOwnInterface(picture); }

void readAsChart(Chart* chart) { useOwnInterface(chart); }

void readAsPages(QTabWidget* pages)
{
    if (auto* stack = pages->findChild<QStackedWidget*>())
        useOwnInterface(stack);
    useOwnInterface(pages->tabBar());
    new TabFollower(pages->tabBar());
}

Announcer::Announcer(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("Announcer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    readAs(this, QAccessible::Notification);
}

void Announcer::announce(const QString& message)
{
    hide();
    setAccessibleName(message);
    show();
}

}  // namespace kymalo
