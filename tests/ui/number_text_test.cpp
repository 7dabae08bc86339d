// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts of the window: the readouts' "0.000" and the axis labels' "#,##0.###".
#include "widgets/number_text.h"

#include <QLocale>
#include <QObject>
#include <QtTest>

using namespace kymalo;

// Checks two number formatters table by table: formatThreeDecimals, which takes its decimal
// separator as text, and formatAxisValue, which takes a QLocale. QtTest finds the private slots
// through the meta-object and runs each test once for each row that the slot with the same name
// plus _data has filled in. The rows share no state, so one can be added or removed without
// touching the others.
class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    void threeDecimals_data();
    void threeDecimals();
    void axisValues_data();
    void axisValues();
};

void NumberTextTest::threeDecimals_data()
{
    // Rows must stream their values in this column order and with these exact types, so a whole
    // number is written 20.0: an int would not match the double column.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    // 2.8125 is 2 + 13/16, which a double holds exactly, so this is a true tie: rounding half to
    // even would give 2.812. The next row pins ties as going away from zero.
    QTest::newRow("exactly halfway rounds up") << 2.8125 << "."
                                               << "2.813";
    QTest::newRow("exactly halfway below zero rounds down") << -2.8125 << "."
                                                            << "-2.813";
    QTest::newRow("halfway at the third decimal") << 0.0625 << "."
                                                  << "0.063";
    QTest::newRow("a third") << 3.3333333333333335 << "."
                             << "3.333";
    QTest::newRow("zeros pad three decimals") << 0.3 << "."
                                              << "0.300";
    QTest::newRow("a whole number") << 20.0 << "."
                                    << "20.000";
    QTest::newRow("a digit before the separator") << 0.05 << "."
                                                  << "0.050";
    // Neither 0.0005 nor 1.0005 has an exact double. The nearest ones fall just above and just
    // below the tie, so rounding has to follow the stored value, not the decimal digits in the
    // source.
    QTest::newRow("the double 0.0005 lies above halfway") << 0.0005 << "."
                                                          << "0.001";
    QTest::newRow("the double 1.0005 lies below halfway") << 1.0005 << "."
                                                          << "1.000";
    QTest::newRow("rounding carries into the units") << 1.9996 << "."
                                                     << "2.000";
    QTest::newRow("digits never grouped") << 12345.6789 << "."
                                          << "12345.679";
    QTest::newRow("the separator given") << 3.3333333333333335 << ","
                                         << "3,333";
}

void NumberTextTest::threeDecimals()
{
    // QFETCH looks columns up by name, so the variable names and types here must match those in
    // addColumn.
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(formatThreeDecimals(value, separator), text);
}

void NumberTextTest::axisValues_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const QLocale english(QLocale::English);
    const QLocale french(QLocale::French);
    QTest::newRow("thousands grouped") << english << 1000.0 << "1,000";
    QTest::newRow("millions grouped") << english << 1234567.0 << "1,234,567";
    QTest::newRow("zero") << english << 0.0 << "0";
    QTest::newRow("negative") << english << -100.0 << "-100";
    QTest::newRow("trailing zeros dropped") << english << 2.5 << "2.5";
    QTest::newRow("three decimals kept") << english << 0.125 << "0.125";
    // At three decimals this is 0.300, and dropping the trailing zeros leaves 0.3.
    QTest::newRow("at most three decimals") << english << 0.30000000000000004 << "0.3";
    // The value rounds to zero at three decimals, and the sign must go with it: "-0" would fail.
    QTest::newRow("a tiny negative is zero") << english << -0.0001 << "0";
    // Qt 6.4 groups French digits with a narrow no-break space.
    QTest::newRow("French grouping") << french << 1000.0 << QStringLiteral("1\u202F000");
    QTest::newRow("French decimal comma") << french << 2.5 << "2,5";
    // The locale decides how digits are grouped, and with what; the digits stay Latin and the
    // sign a plain "-" before them, however the locale writes its own.
    const QLocale egyptian(QStringLiteral("ar_EG"));
    QTest::newRow("Arabic separators, Latin digits") << egyptian << 1000.5 << "1\u066C000\u066B5";
    QTest::newRow("Arabic minus") << egyptian << -50.0 << "-50";
    QTest::newRow("Persian minus and digits")
        << QLocale(QStringLiteral("fa_IR")) << -1000.0 << "-1\u066C000";
    // Chakma digits each take two UTF-16 units in a QString, so code that swaps digits one QChar
    // at a time would miss them.
    QTest::newRow("Chakma digits, beyond 16 bits")
        << QLocale(QStringLiteral("ccp_BD")) << 1234.25 << "1,234.25";
    QTest::newRow("Devanagari digits") << QLocale(QStringLiteral("mr_IN")) << 1234.25 << "1,234.25";
    QTest::newRow("Swedish minus") << QLocale(QStringLiteral("sv_SE")) << -2.5 << "-2,5";
    // Four digits stay ungrouped in this locale, unlike the English 1,000.
    QTest::newRow("Spanish groups from five digits")
        << QLocale(QStringLiteral("es_ES")) << 1000.0 << "1000";
    // The last three digits form one group and those before them go in pairs: 12, 34, 567.
    QTest::newRow("Indian groups of two")
        << QLocale(QStringLiteral("hi_IN")) << 1234567.0 << "12,34,567";
    QTest::newRow("a tiny negative is zero in Arabic") << egyptian << -0.0001 << "0";
}

void NumberTextTest::axisValues()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatAxisValue(value, locale), text);
}

// Runs the tests without creating an application object, which QLocale and QString do not need.
QTEST_APPLESS_MAIN(NumberTextTest)
#include "number_text_test.moc"
