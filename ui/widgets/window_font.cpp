// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/window_font.h"

#include "platform/platform.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace kymalo {

QString preferredFontFamily() { return platform::windowFontFamilies().constFirst(); }

QFont windowFont()
{
    // The layout gives each text the width the classic 8-point dialog font needed: the system's
    // preferred family at 11 pixels is that font or comes closest to it; a wider stand-in (where
    // it is missing) would push texts out of their boxes, so it is taken a pixel smaller until one
    // of the longest texts fits again.
    constexpr int PixelSize = 11;
    constexpr int SmallestPixelSize = 8;
    const QString probe = QStringLiteral("Longueur d'onde: 100 m");
    constexpr int ProbeWidth = 117;  // its stored width, and the two pixels FreeSans needs more

    QFont font;
    font.setFamilies(platform::windowFontFamilies());
    font.setPixelSize(PixelSize);
    while (font.pixelSize() > SmallestPixelSize
           && QFontMetrics(font).horizontalAdvance(probe) > ProbeWidth)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

}  // namespace kymalo
