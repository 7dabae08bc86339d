#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual display: a click on the wavelength picture reaches the desktop's URL
# opener with the maker's address, as its one argument, and the opener runs in the environment the
# program was given, whatever the program set for itself: the runtime directory of its own and a
# session bus named or refused are not passed on. xdg-open is replaced by a recorder, so no browser
# starts; it leaves a file in the runtime directory it is told of, as a browser would. The window
# is closed afterwards: the program's own directory must go all the same.
#   tests/web_link_under_xvfb.sh path/to/kymalo expected-url CASE
# CASE, what the program is given:
#   usable-runtime   a runtime directory Qt takes, no session bus: the bus is refused (disabled:)
#   open-runtime     a runtime directory of mode 0777, which the program replaces by its own
#   no-runtime       no XDG_RUNTIME_DIR at all
#   user-bus         a runtime directory of mode 0777 holding the user's bus, which the program
#                    then names as the session bus's address
#   session-bus      a session bus's address of the user's, kept as it is
#   startup-notice   a start-up notice of its launcher (DESKTOP_STARTUP_ID), for itself alone
set -euo pipefail
program=$1
expected=$2
case_name=$3
here=$(dirname "$0")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
. "$here/support/xvfb.sh"
. "$here/support/url_recorder.sh"
. "$here/support/layout.sh"

work=$(mktemp -d)
kymalo=
cleanup() { [ -z "$kymalo" ] || kill "$kymalo" 2>/dev/null || true; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  sed 's/^/  stderr: /' "$work/stderr" 2>/dev/null || true
  exit 1
}
start_xvfb || exit 1

mkdir "$work/home" "$work/tmp" "$work/runtime"
record_opened_urls "$work"
given=(-u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS
       -u DESKTOP_STARTUP_ID -u XDG_ACTIVATION_TOKEN HOME="$work/home" TMPDIR="$work/tmp")
# The runtime directory the opener must write into; none where it is given none.
runtime=$work/runtime
case $case_name in
usable-runtime) chmod 700 "$runtime" ;;
open-runtime) chmod 777 "$runtime" ;;
no-runtime) runtime= ;;
user-bus)
  chmod 777 "$runtime"
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/bus"
  ;;
session-bus)
  chmod 700 "$runtime"
  given+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus-here")
  ;;
startup-notice)
  chmod 700 "$runtime"
  given+=(DESKTOP_STARTUP_ID=kymalo-test_TIME0)
  ;;
*) echo "unknown case $case_name" >&2; exit 2 ;;
esac
[ -z "$runtime" ] || given+=(XDG_RUNTIME_DIR="$runtime")
# The environment the program starts with, as env gives it: what the opener must get, less the
# start-up notice, which was the program's alone.
env "${given[@]}" env -0 >"$work/environment-at-start"

env "${given[@]}" "$program" </dev/null >/dev/null 2>"$work/stderr" &
kymalo=$!
window=$(kymalo_window) || fail "the window did not show"
kymalo_click "$window" "$KymaloPicture"
for _ in $(seq 600); do [ -e "$work/opening-1" ] && break; sleep 0.1; done
[ -e "$work/opening-1" ] || fail "the opener did not start within a minute"

python3 - "$work/opening-1" "$work/environment-at-start" "$expected" <<'EOF_PYTHON' || fail "the opener was given something else"
import sys

recorded = open(sys.argv[1], "rb").read().split(b"\0")[:-1]
count = int(recorded[0])
arguments, environment = recorded[1:1 + count], recorded[1 + count:]
expected_url = sys.argv[3].encode()
if arguments != [expected_url]:
    sys.exit(f"the opener's arguments were {arguments}, not [{expected_url}]")


def variables(assignments):
    return dict(a.split(b"=", 1) for a in assignments)


given = variables(open(sys.argv[2], "rb").read().split(b"\0")[:-1])
given.pop(b"DESKTOP_STARTUP_ID", None)
got = variables(environment)
# What the shell that runs the recorder adds of its own.
for own in (b"PWD", b"OLDPWD", b"SHLVL", b"_"):
    given.pop(own, None)
    got.pop(own, None)
if got != given:
    for name in sorted(set(got) | set(given)):
        if got.get(name) != given.get(name):
            print(f"  {name.decode()}: given {given.get(name)}, opener got {got.get(name)}")
    sys.exit(1)
EOF_PYTHON
if [ -n "$runtime" ]; then
  [ -e "$runtime/opener-was-here" ] || fail "the opener wrote nothing in the runtime directory given"
fi

python3 "$here/support/close_window.py" "$window" || fail "could not ask the window to close"
for _ in $(seq 600); do kill -0 "$kymalo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kymalo" 2>/dev/null && fail "still running a minute after it was closed"
status=0
wait "$kymalo" || status=$?
kymalo=
[ "$status" -eq 0 ] || fail "ended with status $status, not 0"
left=$(find "$work/home" "$work/tmp" -mindepth 1 | sed "s|^$work/||")
[ -z "$left" ] || fail "left behind: $left"
echo "the desktop's opener was asked to open $expected, in the environment the program was given"
