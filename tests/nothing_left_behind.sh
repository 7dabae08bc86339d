#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in an X session that has no D-Bus session bus (a bare X server, ssh -X, a thin
# client) where dbus-launch is installed, as a new user runs it: a fresh, empty home, both pages
# started for a moment, the window closed. After it has ended, no process it started may still
# run and nothing may have been made in the home.
#   nothing_left_behind.sh PROGRAM CASE
# CASE says how the environment lacks a bus:
#   no-variable        DBUS_SESSION_BUS_ADDRESS unset, nothing at $XDG_RUNTIME_DIR/bus
#   empty-variable     DBUS_SESSION_BUS_ADDRESS set but empty, which D-Bus takes as unset
#   bus-not-a-socket   $XDG_RUNTIME_DIR/bus is a plain file, not a bus one could reach
set -u
program=$1
case_name=$2
here=$(dirname "$0")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
# Without dbus-launch libdbus cannot launch a bus, and this test would pass whatever the program does.
command -v dbus-launch >/dev/null || { echo "FAIL: dbus-launch is missing (scripts/install-deps installs dbus-x11)"; exit 1; }
. "$here/support/xvfb.sh"
. "$here/support/layout.sh"

# Every process the program starts inherits this mark, daemons that leave its session included,
# and keeps it in /proc/PID/environ for as long as it lives.
mark="KYMALO_LEFT_BEHIND_MARK=$$.$RANDOM.$RANDOM"
marked() { grep -l -s -z -x -F "$mark" /proc/[0-9]*/environ | cut -d/ -f3; }

work=$(mktemp -d)
cleanup() {
  # shellcheck disable=SC2046
  kill ${kymalo:-} $(marked) 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb || exit 1

mkdir -m 700 "$work/home" "$work/runtime"
session=(env -u DBUS_SESSION_BUS_ADDRESS -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME -u XDG_CACHE_HOME
         -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime")
case $case_name in
no-variable) ;;
empty-variable) session+=(DBUS_SESSION_BUS_ADDRESS=) ;;
bus-not-a-socket) touch "$work/runtime/bus" ;;
*) echo "unknown case $case_name" >&2; exit 2 ;;
esac

fail() {
  echo "FAIL: $*"
  sed 's/^/  stderr: /' "$work/stderr"
  exit 1
}

"${session[@]}" "$mark" "$program" </dev/null >/dev/null 2>"$work/stderr" &
kymalo=$!
window=$(kymalo_window) || fail "the window did not show"
# The program takes its X events in order: each click is handled before the next, and all of them
# before the request to close.
kymalo_click "$window" "$KymaloStartOnFirstPage"
kymalo_click "$window" "$KymaloSecondTab"
kymalo_click "$window" "$KymaloStartOnSecondPage"
kymalo_wait_for_curves "$window" || fail "the second page drew no curve after Start"
python3 "$here/support/close_window.py" "$window" || fail "could not ask the window to close"
for _ in $(seq 100); do kill -0 "$kymalo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kymalo" 2>/dev/null && fail "still running 10 s after its window was asked to close"
wait "$kymalo"
status=$?
kymalo=
[ "$status" -eq 0 ] || fail "ended with status $status"

# A child on its way out may take a moment to go; what is still there after 3 s was left behind.
for _ in $(seq 30); do [ -z "$(marked)" ] && break; sleep 0.1; done
left=$(marked | paste -s -d,)
made=$(cd "$work/home" && find . -mindepth 1 | sed 's|^\.|~|')
[ -z "$left" ] && [ -z "$made" ] && { echo "closed with status 0; no process left behind, the home still empty"; exit 0; }
if [ -n "$left" ]; then
  echo "FAIL: processes started by the program outlived it:"
  ps -o pid=,ppid=,args= -p "$left" | sed 's/^/  /'
fi
[ -z "$made" ] || { echo "FAIL: made in the home:"; sed 's/^/  /' <<<"$made"; }
exit 1
