// What a screen reader says of each control. Nothing here changes what the window shows.
#include "unit1.h"

#include "chart.h"
#include "picture_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {

// Dynamic properties that ask for one of the interfaces below.
constexpr char ReadingTopic[] = "kymaloReadingTopic";
constexpr char InvertedBar[] = "kymaloInvertedBar";

QString StartStopKeyText()
{
    return QKeySequence(TForm1::StartStopKey).toString(QKeySequence::NativeText);
}

// A label that shows a value ("100 m", "3.333 s") is read with what it is the value of, as it reads
// now. The label announces each new text itself, as long as it has no fixed accessible name.
class ReadingInterface : public QAccessibleWidget {
public:
    explicit ReadingInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const auto* label = static_cast<const QLabel*>(widget());
        // Some texts put a word or a symbol of their own before the value ("c: 30 m/s",
        // "Lambda = 100 m"); the topic says it in full.
        QString value = label->text();
        const qsizetype symbolEnd = std::max(value.lastIndexOf(QLatin1Char(':')), value.lastIndexOf(QLatin1Char('=')));
        value = value.mid(symbolEnd + 1).trimmed();
        return label->property(ReadingTopic).toString() + QStringLiteral(" : ") + value;
    }
};

// The amplitude bar has its largest amplitude at the top, where a scroll bar has its minimum: its
// value is read as the amplitude, not as the position of the thumb.
class InvertedBarInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit InvertedBarInterface(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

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
    void setCurrentValue(const QVariant& value) override { bar()->setValue(readValue(value.toInt())); }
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
    explicit ChartInterface(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
};

QAccessibleInterface* KymaloInterface(const QString&, QObject* object)
{
    if (auto* label = qobject_cast<QLabel*>(object); label && label->property(ReadingTopic).isValid())
        return new ReadingInterface(label);
    if (auto* bar = qobject_cast<QScrollBar*>(object); bar && bar->property(InvertedBar).toBool())
        return new InvertedBarInterface(bar);
    if (auto* chart = dynamic_cast<Chart*>(object))
        return new ChartInterface(chart);
    return nullptr;
}

// Qt builds a control's ordinary interface as soon as the control reports a first change (a label's
// text, a bar's position), and keeps it: drop it, so that the next query asks the factory again.
void UseOwnInterface(QObject* object)
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(KymaloInterface);
        return true;
    }();
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
}

void Describe(QWidget* control, const QString& name, const QString& description = QString())
{
    control->setAccessibleName(name);
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}

void DescribeReading(QLabel* label, const QString& topic)
{
    label->setProperty(ReadingTopic, topic);
    UseOwnInterface(label);
}

}  // namespace

void TForm1::describeControls()
{
    const QString key = StartStopKeyText();
    setAccessibleDescription(QStringLiteral("Ondes progressives et ondes stationnaires. La touche %1 démarre ou "
                                            "arrête l'animation de la page affichée.")
                                 .arg(key));
    Describe(PageControl1, QStringLiteral("Pages"));
    Describe(TabSheet1, QStringLiteral("Une onde"),
             QStringLiteral("Une onde progressive vers la droite : amplitude, longueur d'onde et vitesse, "
                            "période et fréquence."));
    Describe(TabSheet2, QStringLiteral("Deux ondes"),
             QStringLiteral("Deux ondes de sens contraires et leur somme."));

    const QString startStop = QStringLiteral("Démarrer ou arrêter l'animation");
    Describe(btn1, startStop, QStringLiteral("Anime l'onde de la page. Touche %1.").arg(key));
    Describe(btn2, startStop, QStringLiteral("Anime les deux ondes et leur somme. Touche %1.").arg(key));

    Describe(scrolla, QStringLiteral("Amplitude"), QStringLiteral("De 0 à 100 u ; le haut de la barre donne 100 u."));
    scrolla->setProperty(InvertedBar, true);
    UseOwnInterface(scrolla);
    Describe(scrolll, QStringLiteral("Longueur d'onde"), QStringLiteral("De 40 à 200 m."));
    Describe(scrollv, QStringLiteral("Vitesse"), QStringLiteral("De 10 à 100 m/s."));
    Describe(scrolllb, QStringLiteral("Longueur d'onde de l'onde verte"), QStringLiteral("De 20 à 200 m."));

    DescribeReading(Label1, QStringLiteral("Amplitude réglée"));
    DescribeReading(Label2, QStringLiteral("Longueur d'onde réglée"));
    DescribeReading(Label7, QStringLiteral("Vitesse réglée"));
    DescribeReading(Label3, QStringLiteral("Longueur d'onde"));
    DescribeReading(Label6, QStringLiteral("Vitesse de l'onde"));
    DescribeReading(Label9, QStringLiteral("Période"));
    DescribeReading(Label11, QStringLiteral("Fréquence"));
    DescribeReading(Label12, QStringLiteral("Longueur d'onde de l'onde verte"));
    DescribeReading(Label13, QStringLiteral("Longueur d'onde de l'onde rouge"));
    // The symbols alone ("T:") mean little when heard; their tooltips stay their descriptions.
    Describe(Label4, QStringLiteral("Lambda, longueur d'onde"));
    Describe(Label5, QStringLiteral("c, vitesse de l'onde"));
    Describe(Label8, QStringLiteral("T, période"));
    Describe(Label10, QStringLiteral("f, fréquence"));
    Describe(GroupBox1, QStringLiteral("Paramètres de l'onde"));

    Describe(Image1, QStringLiteral("Schéma de la longueur d'onde — lien vers le site du fabricant"),
             QStringLiteral("Un clic ouvre %1 dans le navigateur.").arg(MakerSiteAddress));

    Describe(Chart2, QStringLiteral("Onde progressive"),
             QStringLiteral("L'élongation de l'onde, de -100 à 100 u, le long de x, de 0 à 1000 m. La courbe rouge "
                            "avance vers la droite pendant l'animation."));
    Describe(Chart3, QStringLiteral("Source de l'onde"),
             QStringLiteral("Un point rouge à l'élongation de la source, en x = 0, au même instant que la courbe."));
    Describe(Chart1, QStringLiteral("Deux ondes et leur somme"),
             QStringLiteral("L'élongation, de -50 à 50 u, le long de x, de 0 à 1000 m : en rouge l'onde qui va vers "
                            "la droite, en vert celle qui va vers la gauche, en bleu leur somme."));
    for (Chart* chart : {Chart2, Chart3, Chart1})
        UseOwnInterface(chart);

    Describe(Memo1, QStringLiteral("Légende des couleurs"));
    Describe(chw1, QStringLiteral("Afficher l'onde rouge"), QStringLiteral("L'onde qui va vers la droite."));
    Describe(chw2, QStringLiteral("Afficher l'onde verte"), QStringLiteral("L'onde qui va vers la gauche."));
    Describe(chw3, QStringLiteral("Afficher la somme"), QStringLiteral("La courbe bleue, somme des deux ondes."));
}
