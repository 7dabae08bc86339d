#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a screen reader meets it: on a virtual display, in a D-Bus session of its own
# with the accessibility bus and registry that a desktop runs, read through AT-SPI as Orca reads it
# (tests/accessible_tree.py says what is checked, or the script named third: screen_reader_events.py
# for what it is told as keys are pressed). xdg-open is replaced by a recorder, so that activating
# the picture starts no browser.
#   tests/accessible_tree_under_xvfb.sh path/to/kymalo expected-url [SCRIPT]
set -euo pipefail
program=$1
expected=$2
script=${3:-accessible_tree.py}
here=$(cd "$(dirname "$0")" && pwd)

for tool in dbus-run-session Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
# The bindings come with Debian's own Python, which a python3 earlier on PATH may not see.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "pyatspi is missing for $python (python3-pyatspi)"; exit 1; }

. "$here/support/own_session_bus.sh"
in_own_session_bus "$0" "$@"

. "$here/support/xvfb.sh"
. "$here/support/url_recorder.sh"
work=$(mktemp -d)
cleanup() { kill "${kymalo:-}" 2>/dev/null || true; wait "${kymalo:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
start_xvfb || exit 1

mkdir -m 700 "$work/runtime"
record_opened_urls "$work"
export XDG_RUNTIME_DIR=$work/runtime
# Qt serves the tree only once a screen reader says it listens; this says it for one.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM
"$program" >/dev/null 2>&1 &
kymalo=$!
window=$(xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1)
# There is no window manager to give the window the keyboard: F5 must reach it.
xdotool windowfocus --sync "$window"

"$python" "$here/$script" "$work/opened" "$expected"
