#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One computation of the model writes the sweep, another checks it value by value.
#   sweep_agrees.sh [--checker-emulator EMULATOR] CHECKER [EMULATOR] WRITER MODE
# The writer may come with the emulator that runs it, in front of it; so may the checker, in one
# argument of words split at spaces (a build for another system that checks its own sweep). MODE is
# write, or write-x87 for the processor's own long double.
set -euo pipefail
checker=()
if [ "$1" = --checker-emulator ]; then
  read -r -a checker <<<"$2"
  shift 2
fi
checker+=("$1")
shift
"$@" | "${checker[@]}" check
