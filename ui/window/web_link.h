// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The host name of the maker's web site, without scheme or path.
extern const QString MakerSiteAddress;

// Opens the address in the desktop's default browser, with "http://" in front unless the address
// already holds it somewhere (in any letter case). True when the desktop accepted it.
bool OpenWebAddress(QString Address);
