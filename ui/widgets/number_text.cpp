#include "widgets/number_text.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

QString formatThreeDecimals(double value, const QString& decimalSeparator)
{
    // A double's 53-bit significand times 1000 fits the 64-bit extended significand, so the
    // product is exact and roundl decides halfway cases on the value itself, not on a
    // decimal approximation of it.
    const long double thousandths = std::roundl(static_cast<long double>(value) * 1000.0L);
    const long long whole = std::llroundl(thousandths);
    const long long magnitude = std::llabs(whole);
    QString text = QString::number(magnitude / 1000) + decimalSeparator
        + QString::number(magnitude % 1000).rightJustified(3, QLatin1Char('0'));
    if (whole < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString formatAxisValue(double value, const QLocale& locale)
{
    QString text = locale.toString(value, 'f', 3);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    if (text == QLatin1Char('-') + locale.zeroDigit())  // -0.0001 rounds to "-0"
        text = locale.zeroDigit();
    return text;
}
