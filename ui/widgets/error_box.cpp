// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/error_box.h"

#include <QMessageBox>

namespace kymalo {

QString errorBoxText(const QString& message)
{
    // back() needs a non-empty string, so emptiness is tested first; "Failed!" stays unchanged,
    // '!' (33) being below '.' (46).
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Kymalo"),
                                errorBoxText(message), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("ErrorBox"));
    // The box has no parent to delete it, so closing it must free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), since a new modality has no effect on a visible window.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

}  // namespace kymalo
