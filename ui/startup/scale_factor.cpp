// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/scale_factor.h"

#include <QtGlobal>

namespace kymalo {

QString scaleFactorRefusal()
{
    const QString given = qEnvironmentVariable("QT_SCALE_FACTOR");
    if (given.trimmed().isEmpty())
        return {};
    // As Qt reads it: in the C locale, blanks around it ignored; "inf" and "nan" are numbers too.
    bool number = false;
    const double scale = given.toDouble(&number);
    if (number && scale >= SmallestScale && scale <= LargestScale)
        return {};
    const QString range = QStringLiteral("from %1 to %2").arg(SmallestScale).arg(LargestScale);
    const QString what = number
        ? QStringLiteral("QT_SCALE_FACTOR is \"%1\", and the window is shown only at scales %2")
              .arg(given, range)
        : QStringLiteral("QT_SCALE_FACTOR is \"%1\", which is not a number").arg(given);
    return what
        + QStringLiteral(". Set it to a number %1, written with a point (1.5 shows the window half "
                         "as large again), or unset it.")
              .arg(range);
}

}  // namespace kymalo
