#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One computation of the model writes the sweep, another checks it value by value.
#   sweep_agrees.sh WRITER... -- CHECKER...
# Each side is a whole command: model_sweep with its mode (write, write-x87 for the processor's
# own long double, check), behind the emulator that runs it where it is another processor's.
set -euo pipefail
writer=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  writer+=("$1")
  shift
done
[ $# -gt 1 ] && [ ${#writer[@]} -gt 0 ] || { echo "usage: sweep_agrees.sh WRITER... -- CHECKER..." >&2; exit 2; }
shift
"${writer[@]}" | "$@"
