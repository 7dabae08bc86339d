// SPDX-License-Identifier: GPL-3.0-or-later
#include "url_recorder.h"

#include <QDesktopServices>

namespace {
// One list for setting and unsetting, so that no handler outlives its recorder.
const char* const Schemes[]{"http", "https"};
}

UrlRecorder::UrlRecorder()
{
    // Qt calls the slot by its name, so open must stay a slot.
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const char* scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlRecorder::open(const QUrl& url) { opened.append(url); }
