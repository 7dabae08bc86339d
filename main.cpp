// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/program.h"

// Start-up only: everything the program does at its start lives in the window's library, where the
// tests run the same start-up as a user gets.
int main(int argc, char* argv[]) { return kymalo::runKymalo(argc, argv); }
