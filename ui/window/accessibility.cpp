// What a screen reader says of each control. Nothing here changes what the window shows.
#include "widgets/chart.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {

// Dynamic properties that ask for one of the interfaces below.
constexpr char ReadingTopic[] = "kymaloReadingTopic";
constexpr char InvertedBar[] = "kymaloInvertedBar";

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

// The amplitude bar has its largest amplitude at the top, where a scroll bar has its minimum: its
// value is read as the amplitude, not as the position of the thumb.
class InvertedBarInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit InvertedBarInterface(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar)
    { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString::number(readValue(bar()->value()));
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
    // Mirrors a position in the bar's range; the mirror of a value is the position again.
    int readValue(int position) const { return bar()->minimum() + bar()->maximum() - position; }
};

class ChartInterface : public QAccessibleWidget {
public:
    explicit ChartInterface(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Chart) { }
};

// A plain widget that is a top-level window is read as a frame, by its title. Qt would read it as
// a filler, and while it is minimised by its icon text, which this window never sets.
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

QAccessibleInterface* kymaloInterface(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<TForm1*>(object))
        return new WindowInterface(window);
    if (auto* picture = qobject_cast<PictureBox*>(object))
        return new PictureInterface(picture);
    if (auto* label = qobject_cast<QLabel*>(object);
        label && label->property(ReadingTopic).isValid())
        return new ReadingInterface(label);
    if (auto* bar = qobject_cast<QScrollBar*>(object); bar && bar->property(InvertedBar).toBool())
        return new InvertedBarInterface(bar);
    if (auto* chart = dynamic_cast<Chart*>(object))
        return new ChartInterface(chart);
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

void describeReading(QLabel* label, const QString& topic)
{
    label->setProperty(ReadingTopic, topic);
    useOwnInterface(label);
}

}  // namespace

void TForm1::describeControls()
{
    const QString key = startStopKeyText();
    setAccessibleDescription(
        QStringLiteral("Ondes progressives et ondes stationnaires. La touche %1 démarre ou "
                       "arrête l'animation de la page affichée.")
            .arg(key));
    useOwnInterface(this);
    describe(PageControl1, QStringLiteral("Pages"));
    // The page control's own stack of pages, which a screen reader meets between the tabs' control
    // and the page in front.
    if (auto* stack = PageControl1->findChild<QStackedWidget*>())
        describe(stack, QStringLiteral("Page affichée"));
    describe(TabSheet1, QStringLiteral("Une onde"),
             QStringLiteral(
                 "Une onde progressive vers la droite : amplitude, longueur d'onde et vitesse, "
                 "période et fréquence."));
    describe(TabSheet2, QStringLiteral("Deux ondes"),
             QStringLiteral("Deux ondes de sens contraires et leur somme."));

    // The buttons are read by what they show, "Start" or "Stop", and whether they are down: a fixed
    // name would hide both.
    btn1->setAccessibleDescription(
        QStringLiteral("Démarrer ou arrêter l'animation de l'onde de la page. Touche %1.")
            .arg(key));
    btn2->setAccessibleDescription(
        QStringLiteral(
            "Démarrer ou arrêter l'animation des deux ondes et de leur somme. Touche %1.")
            .arg(key));

    describe(scrolla, QStringLiteral("Amplitude"),
             QStringLiteral("De 0 à 100 u ; le haut de la barre donne 100 u."));
    scrolla->setProperty(InvertedBar, true);
    useOwnInterface(scrolla);
    describe(scrolll, QStringLiteral("Longueur d'onde"), QStringLiteral("De 40 à 200 m."));
    describe(scrollv, QStringLiteral("Vitesse"), QStringLiteral("De 10 à 100 m/s."));
    describe(scrolllb, QStringLiteral("Longueur d'onde de l'onde verte"),
             QStringLiteral("De 20 à 200 m."));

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

    describe(
        Chart2, QStringLiteral("Onde progressive"),
        QStringLiteral(
            "L'élongation de l'onde, de -100 à 100 u, le long de x, de 0 à 1000 m. La courbe rouge "
            "avance vers la droite pendant l'animation."));
    describe(Chart3, QStringLiteral("Source de l'onde"),
             QStringLiteral("Un point rouge à l'élongation de la source, en x = 0, au même instant "
                            "que la courbe."));
    describe(Chart1, QStringLiteral("Deux ondes et leur somme"),
             QStringLiteral("L'élongation, de -50 à 50 u, le long de x, de 0 à 1000 m : en rouge "
                            "l'onde qui va vers "
                            "la droite, en vert celle qui va vers la gauche, en bleu leur somme."));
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
}
