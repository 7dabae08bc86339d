#!/usr/bin/env bash
# One build of the model writes the sweep, another checks it value by value.
#   sweep_agrees.sh CHECKER WRITER [WRITER'S LAUNCHER ARGUMENTS...]
# The writer may come with the emulator that runs it, in front of it.
set -euo pipefail
checker=$1
shift
"$@" write | "$checker" check
