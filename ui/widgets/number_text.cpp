// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/number_text.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace kymalo {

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
    // with a direction mark) would make two ways of writing numbers in one window. The digits are
    // changed in place where they fit: a string built anew character by character ends exactly
    // at its block, past which Qt's vectorised text code reads 16 bytes at a time, and memcheck
    // reports every such read.
    QString text = locale.toString(value, 'f', 3);
    const QString minus = locale.negativeSign();
    if (value < 0 && text.startsWith(minus))
        text.replace(0, minus.size(), QLatin1Char('-'));
    const QString zero = locale.zeroDigit();
    if (zero.size() == 1 && zero != QLatin1String("0")) {
        for (QChar& character : text) {
            if (character >= zero.front() && character.unicode() <= zero.front().unicode() + 9)
                character = QLatin1Char(
                    static_cast<char>('0' + (character.unicode() - zero.front().unicode())));
        }
    } else if (zero.size() > 1) {  // digits beyond the 16-bit range, as in Chakma
        const char32_t first = zero.toUcs4().value(0);
        QList<uint> characters = text.toUcs4();
        for (uint& character : characters) {
            if (character >= first && character <= first + 9)
                character = U'0' + (character - first);
        }
        text = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                 characters.size());
    }
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    if (text == QLatin1String("-0"))  // -0.0001 rounds to 0, which has no sign
        text.remove(0, 1);
    return text;
}

}  // namespace kymalo
