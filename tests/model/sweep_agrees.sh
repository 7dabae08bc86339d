#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One computation of the model writes the sweep, another checks it value by value.
#   sweep_agrees.sh CHECKER [EMULATOR] WRITER MODE
# The writer may come with the emulator that runs it, in front of it; MODE is write, or write-x87
# for the processor's own long double.
set -euo pipefail
checker=$1
shift
"$@" | "$checker" check
