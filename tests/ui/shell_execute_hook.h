// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// On Windows the window's link reaches the shell through ShellExecuteW. Every window test program
// there has this hook in place of it from its start, so that no test ever opens a browser: it
// records each call and answers as the test has told it to, by default as the shell does where no
// program opens web addresses (SE_ERR_NOASSOC).
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

struct ShellExecuteCall {
    void* owner;
    QString verb;
    QString file;
    bool hasParameters;
    bool hasDirectory;
    int showCommand;
};

namespace shell_execute_hook {

// What the shell has been asked since the last clear().
const QList<ShellExecuteCall>& calls();
void clear();

// The value the next calls return (ShellExecuteW's: above 32 for success).
void answerWith(std::intptr_t value);
// Called with each call as it comes, until replaced; an empty one calls nothing.
void onCall(std::function<void(const ShellExecuteCall&)> listener);
constexpr std::intptr_t NoProgramForIt = 31;  // SE_ERR_NOASSOC
constexpr std::intptr_t Opened = 42;

}  // namespace shell_execute_hook
