// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <utility>

namespace kymalo {

// The text of the error box: the message with a full stop appended, unless it already ends in a
// character whose code is at most that of '.' (a blank, a full stop, a comma ...).
QString errorBoxText(const QString& message);

// Shows the error box ("Kymalo", error icon, one OK). It is application-modal but does not block:
// the handler that failed has already unwound, and the event loop goes on while it is shown.
void showErrorBox(const QString& message);

// Qt forbids an exception to pass through its own code, so every handler runs through this: what
// escapes is reported in the error box and the program goes on.
template <typename Handler>
void runHandler(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown error"));
    }
}

// Connects a signal to a handler of the receiver's, run through runHandler: the one way a handler
// is connected.
template <typename Sender, typename Signal, typename Receiver>
void route(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)())
{
    QObject::connect(sender, signal, receiver, [receiver, handler] {
        runHandler([receiver, handler] { (receiver->*handler)(); });
    });
}

}  // namespace kymalo
