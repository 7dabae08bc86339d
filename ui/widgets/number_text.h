// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLocale;

namespace kymalo {

// A value in the format "0.000": rounded to three decimals, a value exactly halfway rounding away
// from zero (2.8125 gives "2.813", as pupils round), at least one digit before the separator,
// digits never grouped.
QString formatThreeDecimals(double value, const QString& decimalSeparator);

// An axis value in the format "#,##0.###": thousands grouped as the locale groups them, with its
// separators, at most three decimals and no trailing zeros; Latin digits and a leading "-",
// whatever the locale's own digits and sign.
QString formatAxisValue(double value, const QLocale& locale);

}  // namespace kymalo
