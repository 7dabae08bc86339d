// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows the link goes to the shell as the design has it: ShellExecuteW with the verb "open",
// the window's own handle as the owner, no parameters and no folder, shown with SW_SHOW; and the
// shell's answer counts as success only above 32. Run on Qt's Windows platform (under Wine's null
// display driver), where the window has a handle of its own.
#include "shell_execute_hook.h"
#include "startup/application.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QGuiApplication>
#include <QtTest>
#include <qt_windows.h>

using namespace kymalo;

class ShellExecuteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        configureApplication(*qApp);
    }
    void init() { shell_execute_hook::clear(); }
    void cleanup() { shell_execute_hook::answerWith(shell_execute_hook::NoProgramForIt); }

    void clickReachesTheShellWithTheWindowAsOwner();
    void successIsAnAnswerAbove32_data();
    void successIsAnAnswerAbove32();
};

void ShellExecuteTest::clickReachesTheShellWithTheWindowAsOwner()
{
    shell_execute_hook::answerWith(shell_execute_hook::Opened);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QTest::mouseClick(named<PictureBox>(form, "Image1"), Qt::LeftButton, {}, QPoint(20, 20));

    QCOMPARE(shell_execute_hook::calls().size(), 1);
    const ShellExecuteCall& call = shell_execute_hook::calls().first();
    QCOMPARE(call.owner, reinterpret_cast<void*>(form.winId()));
    QVERIFY(call.owner != nullptr);
    QCOMPARE(call.verb, QStringLiteral("open"));
    QCOMPARE(call.file, QStringLiteral("http://") + MakerSiteAddress);
    QVERIFY(!call.hasParameters);
    QVERIFY(!call.hasDirectory);
    QCOMPARE(call.showCommand, SW_SHOW);
    QVERIFY(openErrorBoxes().isEmpty());
}

void ShellExecuteTest::successIsAnAnswerAbove32_data()
{
    QTest::addColumn<qintptr>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no program for it (31)") << qintptr(SE_ERR_NOASSOC) << false;
    QTest::newRow("out of memory (0)") << qintptr(0) << false;
    QTest::newRow("the last error value (32)") << qintptr(32) << false;
    QTest::newRow("the first success (33)") << qintptr(33) << true;
    QTest::newRow("a large handle value") << qintptr(0x7fff0000) << true;
}

void ShellExecuteTest::successIsAnAnswerAbove32()
{
    QFETCH(qintptr, answer);
    QFETCH(bool, opened);
    shell_execute_hook::answerWith(answer);
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the Windows shell could not open"));
    QCOMPARE(OpenWebAddress(QStringLiteral("www.example.org")), opened);
    QCOMPARE(shell_execute_hook::calls().size(), 1);
    QCOMPARE(shell_execute_hook::calls().first().file, QStringLiteral("http://www.example.org"));
}

QTEST_MAIN(ShellExecuteTest)
#include "shell_execute_test.moc"
