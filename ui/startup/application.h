// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;
class QString;

namespace kymalo {

// The application's name, version, icon, style and font, and Qt's own texts in French; done before
// the window is built.
void configureApplication(QApplication& application);

// What the user must hear of the fonts once the application is configured: empty where the
// system's preferred family is found (FreeSans, which the Debian package depends on; Microsoft Sans
// Serif on Windows); else that another font stands in for it, and what to do, or that there is no
// font at all, so that every text shows as empty boxes.
QString fontWarning();

}  // namespace kymalo
