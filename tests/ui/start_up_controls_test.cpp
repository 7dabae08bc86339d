// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of both pages as the window opens: where it lies and how large it is, what it
// says, whether it takes the keyboard focus, its tooltip and its text colour. A label sizes itself
// to its text, which must come close to the stored width and leave its neighbours alone.
#include "legend_text.h"
#include "startup/application.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

using namespace kymalo;

namespace {

constexpr int HintShownMs = 2500;
// The stand-in font gives the start-up texts the widths the layout was made for, to within a
// few pixels of them, where a fallback font would be far off.
constexpr int StoredWidthSlack = 3;

// The colours of the layout; an invalid colour: the system's window text, left as it is.
const QColor Red{255, 0, 0};
// Half-strength green, unlike Qt::green, which is 0, 255, 0.
const QColor Green{0, 128, 0};
const QColor Navy{0, 0, 128};
// Rows with Black have their colour compared, while rows left at SystemText skip that check, even
// where the two would look alike.
const QColor Black{0, 0, 0};
const QColor SystemText;

// Finds the text by the control's type, since these widget classes share no common text accessor.
// Scroll bars, charts and other types fall through to an empty string, so their rows carry "".
QString textOf(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText();
    // A label showing a pixmap counts as a picture and yields no text.
    if (const auto* label = qobject_cast<const QLabel*>(control);
        label != nullptr && label->pixmap().isNull())
        return label->text();
    return QString();
}

}  // namespace

class StartUpControlsTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpControls_data();
    void startUpControls();

private:
};

void StartUpControlsTest::initTestCase()
{
    configureApplication(*qApp);
    QVERIFY(openWindow());
}

void StartUpControlsTest::startUpControls_data()
{
    // The columns have to be added before any row, in the order in which the row helper streams
    // its values. The QFETCH calls must use the same names and types.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("stored");  // a width of 0: sized by what it shows
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tabStop");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QColor>("colour");

    const QString page1 = QStringLiteral("TabSheet1");
    const QString page2 = QStringLiteral("TabSheet2");
    const QString box = QStringLiteral("GroupBox1");
    // The row name doubles as the object name by which the control is looked up. Left-out
    // arguments mean no tab stop, no tooltip and no colour check.
    auto row = [](const char* name, const QString& parent, QRect stored, const QString& text,
                  bool tabStop = false, const QString& hint = {}, QColor colour = SystemText) {
        QTest::newRow(name) << name << parent << stored << text << tabStop << hint << colour;
    };

    row("btn1", page1, {48, 376, 65, 40}, "Start");
    row("Label1", page1, {840, 200, 73, 13}, "Amplitude: 50 u");
    row("Label2", page1, {216, 400, 115, 13}, "Longueur d'onde: 100 m");
    row("Label7", page1, {432, 400, 45, 13}, "c: 30 m/s");
    // With a width of 0 the picture's size is not compared, but its position still is.
    row("Image1", page1, {816, 344, 0, 0}, "", false, "En plus, chez Tollmarek...");
    row("Chart2", page1, {72, 32, 689, 321}, "");
    row("scrolla", page1, {784, 48, 17, 257}, "", true);
    row("Chart3", page1, {40, 32, 33, 305}, "");
    row("scrolll", page1, {176, 376, 160, 17}, "", true);
    row("GroupBox1", page1, {840, 32, 121, 129}, QStringLiteral("Paramètres"));
    row("scrollv", page1, {384, 376, 160, 17}, "", true);
    // Positions are relative to the parent: at 8, 32 inside the group box at 840, 32, this label
    // lies at 848, 64 on the page.
    row("Label4", box, {8, 32, 41, 13}, "Lambda:", false, "Longueur d'onde");
    row("Label3", box, {72, 32, 29, 13}, "100 m");
    row("Label5", box, {8, 56, 9, 13}, "c:", false, "Vitesse de l'onde");
    row("Label6", box, {72, 56, 33, 13}, "30 m/s");
    row("Label8", box, {8, 80, 10, 13}, "T:", false, QStringLiteral("Période"));
    row("Label9", box, {72, 80, 23, 13}, "3.3 s");
    row("Label10", box, {8, 104, 6, 13}, "f:", false, QStringLiteral("Fréquence"));
    row("Label11", box, {72, 104, 31, 13}, "0,3 Hz");

    row("btn2", page2, {208, 376, 65, 40}, "Start", false, {}, Black);
    row("Label12", page2, {400, 408, 79, 13}, "Lambda = 100 m", false, {}, Green);
    row("Label13", page2, {512, 408, 79, 13}, "Lambda = 100 m", false, {}, Red);
    row("Chart1", page2, {168, 28, 793, 329}, "");
    row("scrolllb", page2, {360, 384, 153, 17}, "", true);
    row("Memo1", page2, {8, 56, 145, 145}, StoredLegend, true, {}, Black);
    // Texts are compared exactly, so the two blanks between the words count.
    row("chw1", page2, {24, 216, 97, 17}, "Onde  rouge", true, {}, Red);
    row("chw2", page2, {24, 240, 81, 17}, "Onde verte", true, {}, Green);
    row("chw3", page2, {24, 264, 89, 17}, "Somme", true, {}, Navy);
}

void StartUpControlsTest::startUpControls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, stored);
    QFETCH(QString, text);
    QFETCH(bool, tabStop);
    QFETCH(QString, hint);
    QFETCH(QColor, colour);
    QWidget* control = named(*mForm, name);
    QVERIFY(control != nullptr);

    QCOMPARE(control->parentWidget(), named(*mForm, parent));
    QCOMPARE(control->pos(), stored.topLeft());
    QCOMPARE(textOf(control), text);
    if (tabStop)
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
    else
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    QCOMPARE(control->toolTip(), hint);
    if (!hint.isEmpty())
        QCOMPARE(control->toolTipDuration(), HintShownMs);
    if (colour.isValid())
        QCOMPARE(control->palette().color(QPalette::WindowText), colour);

    const auto* label = qobject_cast<const QLabel*>(control);
    if (label == nullptr || qobject_cast<const PictureBox*>(control) != nullptr) {
        if (stored.width() > 0)
            QCOMPARE(control->size(), stored.size());
        return;
    }
    QCOMPARE(label->size(), label->sizeHint());
    // The stored widths are those of the layout's font. Where the system lacks it (Wine has no
    // Microsoft Sans Serif) the stand-in's widths are its own, and only what follows must hold.
    if (fontWarning().isEmpty()) {
        QVERIFY2(
            qAbs(label->width() - stored.width()) <= StoredWidthSlack,
            qPrintable(
                QStringLiteral("%1 px wide, stored %2").arg(label->width()).arg(stored.width())));
    }
    QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
    for (const QObject* sibling : label->parentWidget()->children()) {
        const auto* widget = qobject_cast<const QWidget*>(sibling);
        if (widget != nullptr && widget != label && !widget->isHidden())
            QVERIFY2(!widget->geometry().intersects(label->geometry()),
                     qPrintable(widget->objectName()));
    }
}

QTEST_MAIN(StartUpControlsTest)
#include "start_up_controls_test.moc"
