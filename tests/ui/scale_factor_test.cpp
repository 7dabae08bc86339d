// SPDX-License-Identifier: GPL-3.0-or-later
// Which QT_SCALE_FACTOR the program starts with, read as Qt reads it, and the words of a refusal:
// the range's ends on both sides, and what Qt would take and show nothing at.
#include "startup/scale_factor.h"

#include "variables_and_sockets.h"

#include <QtTest>

using namespace kymalo;

namespace {
constexpr char ScaleVariable[] = "QT_SCALE_FACTOR";
}

class ScaleFactorTest : public QObject {
    Q_OBJECT

private slots:
    void init() { mSaved = variable(ScaleVariable); }
    void cleanup() { setVariable(ScaleVariable, mSaved); }

    void scalesAreTakenOrRefused_data();
    void scalesAreTakenOrRefused();

private:
    QByteArray mSaved;
};

void ScaleFactorTest::scalesAreTakenOrRefused_data()
{
    QTest::addColumn<QByteArray>("given");
    // Empty where the scale is taken; else what the refusal says is wrong.
    QTest::addColumn<QString>("wrong");

    const QString outside = QStringLiteral(", and the window is shown only at scales from 1 to 8");
    const QString notANumber = QStringLiteral(", which is not a number");
    QTest::newRow("unset") << Unset << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("blanks") << QByteArray("  ") << QString();
    QTest::newRow("1") << QByteArray("1") << QString();
    QTest::newRow("1.5") << QByteArray("1.5") << QString();
    QTest::newRow("blanks around, as Qt reads them") << QByteArray(" 2 ") << QString();
    QTest::newRow("the smallest") << QByteArray("1.0") << QString();
    QTest::newRow("the largest") << QByteArray("8") << QString();
    QTest::newRow("the largest, written otherwise") << QByteArray("8e0") << QString();
    QTest::newRow("just below the smallest") << QByteArray("0.999") << outside;
    // Qt would show the window cut off, with bands that no control paints.
    QTest::newRow("three quarters") << QByteArray("0.75") << outside;
    QTest::newRow("just above the largest") << QByteArray("8.001") << outside;
    QTest::newRow("0") << QByteArray("0") << outside;
    QTest::newRow("-0") << QByteArray("-0") << outside;
    QTest::newRow("negative") << QByteArray("-1.5") << outside;
    QTest::newRow("absurd") << QByteArray("1e9") << outside;
    QTest::newRow("infinite") << QByteArray("inf") << outside;
    QTest::newRow("not a number, as Qt reads it") << QByteArray("nan") << outside;
    QTest::newRow("a decimal comma") << QByteArray("1,5") << notANumber;
    QTest::newRow("a word") << QByteArray("auto") << notANumber;
    QTest::newRow("a unit") << QByteArray("2x") << notANumber;
}

void ScaleFactorTest::scalesAreTakenOrRefused()
{
    QFETCH(QByteArray, given);
    QFETCH(QString, wrong);
    setVariable(ScaleVariable, given);
    const QString refusal = scaleFactorRefusal();
    if (wrong.isEmpty()) {
        QCOMPARE(refusal, QString());
        return;
    }
    QCOMPARE(refusal,
             QStringLiteral("QT_SCALE_FACTOR is \"%1\"%2. Set it to a number from 1 to 8, "
                            "written with a point (1.5 shows the window half as large again), or "
                            "unset it.")
                 .arg(QString::fromLatin1(given), wrong));
}

QTEST_APPLESS_MAIN(ScaleFactorTest)
#include "scale_factor_test.moc"
