#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual display, with a session bus and a screen reader's accessibility
# bus: the program registers with the AT-SPI registry, and the window "Des Kymalo" of the
# application "Kymalo" can be read there, exactly as on a desktop.
#   accessible_on_session_bus.sh PROGRAM MODE
# MODE says how the session bus is found:
#   run-session   DBUS_SESSION_BUS_ADDRESS names it (dbus-run-session, as a desktop's log-in does)
#   user-bus      only its socket at $XDG_RUNTIME_DIR/bus, as systemd's user bus gives it
set -u
program=$1
mode=$2
here=$(dirname "$0")
# The buses and the services they start write to what they inherit; the verdict goes to fd 3.
[ "$mode" = inside-run-session ] || exec 3>&1

fail() {
  echo "FAIL: $*" >&3
  [ -s "${work:-}/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&3
  exit 1
}

# Runs inside the session: starts the accessibility bus, turns the screen reader on, runs the
# program and reads its accessible tree from the registry.
read_the_tree() {
  local a11y=
  a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
           --method org.a11y.Bus.GetAddress 2>"$work/stderr") || fail "no accessibility bus"
  a11y=$(sed -E "s/^\('(.*)',\)$/\1/" <<<"$a11y")
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' \
    >/dev/null 2>"$work/stderr" || fail "could not turn the screen reader on"
  # The launcher may also publish the accessibility bus on the X root window, and a toolkit may look
  # there as well; without it, the only way to the registry is the session bus this test is about.
  xprop -root -remove AT_SPI_BUS 2>/dev/null

  "$program" </dev/null >/dev/null 2>"$work/stderr" &
  kymalo=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1)
  [ -n "$window" ] || fail "the window did not show"

  call() { gdbus call --address "$a11y" --dest "$1" --object-path "$2" --method "$3" "${@:4}" 2>/dev/null; }
  name_of() { call "$1" "$2" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name \
                | sed -E "s/^\(<'(.*)'>,\)$/\1/"; }
  children_of() { call "$1" "$2" org.a11y.atspi.Accessible.GetChildren \
                    | grep -oE "'[^']+', objectpath '[^']+'" | sed -E "s/'([^']+)', objectpath '([^']+)'/\1 \2/"; }
  found=
  for _ in $(seq 50); do
    while read -r bus path; do
      [ "$(name_of "$bus" "$path")" = Kymalo ] || continue
      while read -r child_bus child_path; do
        [ "$(name_of "$child_bus" "$child_path")" = "Des Kymalo" ] && found=yes
      done < <(children_of "$bus" "$path")
    done < <(children_of org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
    [ -n "$found" ] && break
    sleep 0.2
  done
  python3 "$here/support/close_window.py" "$window"
  for _ in $(seq 100); do kill -0 "$kymalo" 2>/dev/null || break; sleep 0.1; done
  kill "$kymalo" 2>/dev/null
  [ -n "$found" ] || fail "the registry holds no application \"Kymalo\" with its window \"Des Kymalo\""
  echo "the registry shows \"Kymalo\" and its window \"Des Kymalo\"" >&3
}

case $mode in
run-session | user-bus) ;;
inside-run-session)
  trap 'kill "${kymalo:-}" 2>/dev/null' EXIT
  read_the_tree
  exit
  ;;
*) echo "usage: $0 PROGRAM run-session|user-bus" >&2; exit 2 ;;
esac

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
for tool in dbus-run-session dbus-daemon gdbus xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || fail "at-spi2-core is missing (scripts/install-deps installs it)"
. "$here/support/xvfb.sh"

work=$(mktemp -d)
cleanup() {
  for pid in ${kymalo:-} ${bus_daemon:-}; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb || exit 1
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime work
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME

if [ "$mode" = run-session ]; then
  dbus-run-session -- bash "$0" "$program" inside-run-session >>"$work/bus-log" 2>&1
  exit
fi
dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" >>"$work/bus-log" 2>&1 &
bus_daemon=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/bus" ] || fail "the user bus did not start"
read_the_tree
