// SPDX-License-Identifier: GPL-3.0-or-later
// The wavelength picture's link to the maker's web site.
#include "window/web_link.h"

#include "platform/platform.h"

const QString MakerSiteAddress = QStringLiteral(KYMALO_MAKER_SITE);

namespace {
// The address always fitted a buffer of 256 characters with its terminating NUL. Cutting a longer
// one would open some other page, so a longer one is refused instead.
constexpr int LongestAddress = 255;
}  // namespace

bool OpenWebAddress(QString Address)
{
    // Only A to Z are lowered, and only for the test: the address keeps its own letter case.
    QString lowered = Address;
    for (QChar& character : lowered) {
        if (character >= QLatin1Char('A') && character <= QLatin1Char('Z'))
            character = QChar(character.unicode() + ('a' - 'A'));
    }
    if (!lowered.contains(QLatin1String("http://")))
        Address.prepend(QLatin1String("http://"));
    if (Address.size() > LongestAddress)
        return false;
    return kymalo::platform::openAddress(Address);
}
