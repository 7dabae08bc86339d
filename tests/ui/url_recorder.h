// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stands in for the desktop's URL opener while it lives, for http and https addresses: a test sees
// what a browser would be given, and nothing leaves the process.
#include <QList>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);
};
