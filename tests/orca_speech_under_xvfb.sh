#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What Orca says as a pupil uses the real program with the keyboard alone: Orca and the program on
# a virtual display, in a D-Bus session of their own with the accessibility bus a desktop runs.
# Orca's utterances are read from its own speech log as it hands them to speech (no synthesizer is
# needed, and none is started); orca_speech.py presses the keys and checks what is said.
#   tests/orca_speech_under_xvfb.sh path/to/kymalo
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in dbus-run-session Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
command -v orca >/dev/null || { echo "orca is not installed (scripts/install-deps installs it)"; exit 77; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "pyatspi is missing for $python (python3-pyatspi)"; exit 1; }

. "$here/support/own_session_bus.sh"
in_own_session_bus "$0" "$@"

. "$here/support/xvfb.sh"
work=$(mktemp -d)
cleanup() {
  for pid in "${kymalo:-}" "${orca:-}"; do
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  done
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb || exit 1

mkdir -m 700 "$work/runtime" "$work/home" "$work/orca"
cp "$here/support/orca-customizations.py" "$work/orca/"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
  XDG_DATA_HOME=$work/home/.local/share
export KYMALO_SPEECH_LOG=$work/speech
: >"$KYMALO_SPEECH_LOG"
# Orca would start a speech server for its voice: here nothing is to be heard, only read.
export SPEECHD_CMD=/bin/false
# Orca's own texts in English, whatever the machine's locale: the program's stay French.
LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=en orca -u "$work/orca" -d main-window,splash-window,braille \
  >"$work/orca.out" 2>&1 &
orca=$!
"$python" "$here/orca_speech.py" wait-for "Screen reader on." \
  || { sed 's/^/  orca: /' "$work/orca.out"; exit 1; }

unset QT_QPA_PLATFORM
"$program" >/dev/null 2>&1 &
kymalo=$!
window=$(xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1)
# There is no window manager to give the window the keyboard: the keys must reach it.
xdotool windowfocus --sync "$window"

"$python" "$here/orca_speech.py" lesson
