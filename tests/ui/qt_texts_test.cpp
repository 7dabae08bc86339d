// SPDX-License-Identifier: GPL-3.0-or-later
// The texts that Qt draws or says by itself (the context menus of the legend and of the scroll
// bars, the error box, the tab bar's hidden scroll buttons, the actions a screen reader offers) are
// French like every text of the program, whatever the locale it starts under: the registrations
// run this under a French, an English, a German and the C locale.
#include "startup/application.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace kymalo;

namespace {

// Qt's own English for what these controls show or say, without accelerator marks.
const QStringList QtEnglish{
    // a text box's menu
    QStringLiteral("Undo"),
    QStringLiteral("Redo"),
    QStringLiteral("Cut"),
    QStringLiteral("Copy"),
    QStringLiteral("Paste"),
    QStringLiteral("Delete"),
    QStringLiteral("Select All"),
    QStringLiteral("Copy Link Location"),
    // a scroll bar's menu
    QStringLiteral("Scroll here"),
    QStringLiteral("Left edge"),
    QStringLiteral("Right edge"),
    QStringLiteral("Top"),
    QStringLiteral("Bottom"),
    QStringLiteral("Page left"),
    QStringLiteral("Page right"),
    QStringLiteral("Page up"),
    QStringLiteral("Page down"),
    QStringLiteral("Scroll left"),
    QStringLiteral("Scroll right"),
    QStringLiteral("Scroll up"),
    QStringLiteral("Scroll down"),
    // the message box's other buttons and the tab bar's scroll buttons
    QStringLiteral("Cancel"),
    QStringLiteral("Close"),
    QStringLiteral("Show Details..."),
    QStringLiteral("Hide Details..."),
    QStringLiteral("Scroll Left"),
    QStringLiteral("Scroll Right"),
    // what a screen reader's actions are called and described as
    QStringLiteral("Press"),
    QStringLiteral("Toggle"),
    QStringLiteral("SetFocus"),
    QStringLiteral("Increase"),
    QStringLiteral("Decrease"),
    QStringLiteral("Triggers the action"),
    QStringLiteral("Toggles the state"),
    QStringLiteral("Sets the focus"),
    QStringLiteral("Increase the value"),
    QStringLiteral("Decrease the value"),
};

// What the user reads of a menu entry or a button: without its accelerator mark or its shortcut.
QString shown(const QString& text)
{
    return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).trimmed();
}

QStringList english(const QStringList& texts)
{
    QStringList english;
    for (const QString& text : texts) {
        if (QtEnglish.contains(shown(text), Qt::CaseInsensitive))
            english.append(text);
    }
    return english;
}

// The entries of the context menu a right click on the control opens, read while it is open, and
// then closed.
QStringList contextMenuEntries(QWidget* control)
{
    QStringList entries;
    const auto read = [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries.append(shown(action->text()));
        }
        menu->close();
    };
    QTimer reader;
    reader.setSingleShot(true);
    QObject::connect(&reader, &QTimer::timeout, read);
    reader.start(0);
    const QPoint point = control->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, control->mapToGlobal(point));
    QApplication::sendEvent(control, &event);
    // A scroll bar's menu runs its own event loop, where it was read; the legend's stays open.
    reader.stop();
    read();
    return entries;
}

}  // namespace

class QtTextsTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void init();
    void cleanup();

    void contextMenusAreFrench_data();
    void contextMenusAreFrench();
    void errorBoxIsFrench();
    void tabScrollButtonsAreNamedInFrench();
    void accessibleActionsAreFrench_data();
    void accessibleActionsAreFrench();

private:
};

void QtTextsTest::init() { QVERIFY(openWindow()); }

void QtTextsTest::cleanup() { closeWindow(); }

void QtTextsTest::contextMenusAreFrench_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("entries");

    const QStringList horizontal{QStringLiteral("Défiler jusqu'ici"),
                                 QStringLiteral("Bord gauche"),
                                 QStringLiteral("Bord droit"),
                                 QStringLiteral("Page précédente"),
                                 QStringLiteral("Page suivante"),
                                 QStringLiteral("Défiler vers la gauche"),
                                 QStringLiteral("Défiler vers la droite")};
    QTest::newRow("legend") << 1 << "Memo1"
                            << QStringList{QStringLiteral("Copier"),
                                           QStringLiteral("Tout sélectionner")};
    QTest::newRow("amplitude bar, vertical") << 0 << "scrolla"
                                             << QStringList{QStringLiteral("Défiler jusqu'ici"),
                                                            QStringLiteral("Haut"),
                                                            QStringLiteral("Bas"),
                                                            QStringLiteral("Page précédente"),
                                                            QStringLiteral("Page suivante"),
                                                            QStringLiteral("Défiler vers le haut"),
                                                            QStringLiteral("Défiler vers le bas")};
    QTest::newRow("wavelength bar") << 0 << "scrolll" << horizontal;
    QTest::newRow("green wavelength bar") << 1 << "scrolllb" << horizontal;
}

void QtTextsTest::contextMenusAreFrench()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QStringList, entries);
    named<QTabWidget>(*mForm, "PageControl1")->setCurrentIndex(page);
    QWidget* target = named(*mForm, control);
    QVERIFY(target != nullptr);
    // The legend's menu belongs to the surface its text is drawn on.
    if (auto* box = qobject_cast<QPlainTextEdit*>(target))
        target = box->viewport();

    const QStringList shown = contextMenuEntries(target);
    QVERIFY2(english(shown).isEmpty(), qPrintable(english(shown).join(QStringLiteral(", "))));
    QCOMPARE(shown, entries);
}

void QtTextsTest::errorBoxIsFrench()
{
    named<QTimer>(*mForm, "Timer2")->setInterval(-1);
    QTest::ignoreMessage(QtWarningMsg,
                         "QObject::startTimer: Timers cannot have negative intervals");
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    QTRY_COMPARE(openErrorBoxes().size(), 1);
    QMessageBox* box = openErrorBoxes().first();

    QStringList texts;
    for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
        texts.append(button->text());
    for (QWidget* part : box->findChildren<QWidget*>()) {
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(part))
            texts.append(accessible->text(QAccessible::Name));
    }
    QVERIFY2(english(texts).isEmpty(), qPrintable(english(texts).join(QStringLiteral(", "))));
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(shown(box->buttons().first()->text()), QStringLiteral("OK"));
}

// The page control never shows them, but a screen reader lists them with the tabs.
void QtTextsTest::tabScrollButtonsAreNamedInFrench()
{
    QStringList names;
    for (const QToolButton* button :
         named<QTabWidget>(*mForm, "PageControl1")->tabBar()->findChildren<QToolButton*>())
        names.append(button->accessibleName());
    names.sort();
    QCOMPARE(names,
             (QStringList{QStringLiteral("Défiler vers la droite"),
                          QStringLiteral("Défiler vers la gauche")}));
}

void QtTextsTest::accessibleActionsAreFrench_data()
{
    QTest::addColumn<QString>("control");

    QTest::newRow("scroll bar") << "scrolla";
    QTest::newRow("check box") << "chw1";
    QTest::newRow("Start/Stop button") << "btn1";
    QTest::newRow("legend") << "Memo1";
    QTest::newRow("picture") << "Image1";
}

void QtTextsTest::accessibleActionsAreFrench()
{
    QFETCH(QString, control);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(named(*mForm, control));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(!actions->actionNames().isEmpty());
    QStringList said;
    for (const QString& action : actions->actionNames())
        said << actions->localizedActionName(action) << actions->localizedActionDescription(action);
    QVERIFY2(english(said).isEmpty(), qPrintable(english(said).join(QStringLiteral(", "))));
}

QTEST_MAIN(QtTextsTest)
#include "qt_texts_test.moc"
