// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QString;

namespace kymalo {

// The window's font: a sans serif close to the classic 8-point dialog font, 11 pixels high.
QFont windowFont();

// The family the layout was made with, and which the package depends on.
QString preferredFontFamily();

}  // namespace kymalo
