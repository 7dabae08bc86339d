// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows the addresses go to the shell, whose calls the hook catches: while a recorder lives,
// the shell opens whatever it is given, and the recorder keeps each address as a browser would get
// it.
#include "shell_execute_hook.h"
#include "url_recorder.h"

UrlRecorder::UrlRecorder()
{
    shell_execute_hook::answerWith(shell_execute_hook::Opened);
    shell_execute_hook::onCall([this](const ShellExecuteCall& call) { open(QUrl(call.file)); });
}

UrlRecorder::~UrlRecorder()
{
    shell_execute_hook::onCall({});
    shell_execute_hook::answerWith(shell_execute_hook::NoProgramForIt);
}

void UrlRecorder::open(const QUrl& url) { opened.append(url); }
