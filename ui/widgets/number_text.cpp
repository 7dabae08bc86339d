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
    // The locale groups the digits (how many to a group, from how many on) and gives both
    // separators; the digits are Latin ones, as in every other number of the window, and the sign
    // a plain minus before them. A locale's own digits or its minus (after the digits in Arabic,
    // with a direction mark) would make two ways of writing numbers in one window.
    const QString localised = locale.toString(std::abs(value), 'f', 3);
    const char32_t zero = locale.zeroDigit().toUcs4().value(0, U'0');
    QString text;
    for (const char32_t character : localised.toUcs4()) {
        if (character >= zero && character <= zero + 9)
            text += QLatin1Char(static_cast<char>('0' + (character - zero)));
        else
            text += QString::fromUcs4(&character, 1);
    }
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    if (value < 0 && text != QLatin1String("0"))  // -0.0001 rounds to 0, which has no sign
        text.prepend(QLatin1Char('-'));
    return text;
}
