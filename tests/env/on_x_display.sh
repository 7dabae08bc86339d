#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X display that answers, where something else goes wrong, as a
# user meets it: a fresh home, a fresh temporary directory and no runtime directory. What the user
# must see is one line on stderr in the program's name that says what went wrong and what to do,
# exit status 1, no crash, and nothing left behind.
#   on_x_display.sh PROGRAM XCB_PLUGIN CASE
# XCB_PLUGIN is Qt's X11 display plugin (libqxcb.so); CASE is one of
#   plugin-needs-missing-library  the X11 plugin found first needs a library that is not there
#   plugin-damaged                the X11 plugin found first is a damaged file
#   screen-8-bit                  the screen has 8 bits per pixel, fewer than Qt can paint on
#   screen-15-bit, screen-16-bit  the fewest bits per pixel Qt paints on, and one more: here the
#                                 window must show, and closing it end the program with status 0
#                                 and no word
#   display-lost                  the X server goes away while both pages run
#   display-lost-mid-write        the same, met first by a write to the server, not by the reader:
#                                 the program's next write fails as one to a server that has gone
#                                 does (EPIPE, and SIGPIPE to the writer), made so by strace
# Under the sanitizer build the same holds: any report of it is a second line and fails.
set -u
program=$1
xcb_plugin=$2
case_name=$3
here=$(dirname "$0")
[ -f "$xcb_plugin" ] || { echo "FAIL: Qt's X11 plugin is not at $xcb_plugin"; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
. "$here/../support/xvfb.sh"
. "$here/../support/layout.sh"

work=$(mktemp -d)
kymalo=
tracer=
cleanup() {
  [ -n "$kymalo" ] && kill "$kymalo" 2>/dev/null
  [ -n "$tracer" ] && kill "$tracer" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  sed 's/^/  stderr: /' "$work/stderr"
  exit 1
}
mkdir "$work/home" "$work/tmp"
run=(env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS
     -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME
     HOME="$work/home" TMPDIR="$work/tmp")

# A copy of the X11 plugin, changed by CHANGE, in a plugin directory of its own that Qt searches
# before its own: Qt then takes the copy for "xcb", and does not fall back on the one it has.
#   needs-missing   its first needed library renamed to one that does not exist (same length)
#   damaged         its second loadable segment moved off the page boundary the loader requires
broken_plugin() {
  mkdir -p "$work/plugins/platforms"
  python3 - "$xcb_plugin" "$work/plugins/platforms/libqxcb.so" "$1" <<'EOF' || fail "could not make the broken plugin"
import struct
import sys

source, target, change = sys.argv[1:]
elf = bytearray(open(source, "rb").read())
if change == "needs-missing":
    # The names of the needed libraries are NUL-terminated strings of the dynamic string table.
    name = b"\0libQt6XcbQpa.so.6\0"
    if elf.count(name) != 1:
        sys.exit("the plugin does not need libQt6XcbQpa.so.6 once")
    elf[elf.index(name) + 1:elf.index(name) + 4] = b"nil"
else:
    program_headers, = struct.unpack_from("<Q", elf, 0x20)
    entry_size, count = struct.unpack_from("<HH", elf, 0x36)
    loads = [program_headers + i * entry_size for i in range(count)
             if struct.unpack_from("<I", elf, program_headers + i * entry_size)[0] == 1]
    offset, = struct.unpack_from("<Q", elf, loads[1] + 8)
    struct.pack_into("<Q", elf, loads[1] + 8, offset + 16)
open(target, "wb").write(elf)
EOF
  run+=(QT_PLUGIN_PATH="$work/plugins")
}

screen=1600x900x24
case $case_name in
plugin-needs-missing-library) broken_plugin needs-missing ;;
plugin-damaged) broken_plugin damaged ;;
screen-8-bit) screen=1600x900x8 ;;
screen-15-bit) screen=1600x900x15 ;;
screen-16-bit) screen=1600x900x16 ;;
display-lost) ;;
display-lost-mid-write)
  command -v strace >/dev/null || fail "strace is missing (scripts/install-deps installs it)"
  # LeakSanitizer cannot look at a process that strace traces, and ends it with status 1 instead:
  # in the sanitizer build its check is left to the display-lost case.
  run+=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  ;;
*) echo "unknown case $case_name" >&2; exit 2 ;;
esac
start_xvfb "$screen" || exit 1

"${run[@]}" "$program" </dev/null >"$work/stdout" 2>"$work/stderr" &
kymalo=$!
if [ "$case_name" = screen-15-bit ] || [ "$case_name" = screen-16-bit ]; then
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Des Kymalo$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$kymalo" 2>/dev/null || fail "ended before its window showed"
    sleep 0.1
  done
  [ -n "$window" ] || fail "the window did not show"
  [ "$(xwininfo -id "$window" | awk '/Depth:/ { print $2 }')" = "${screen##*x}" ] ||
    fail "the window is not of the screen's depth"
  python3 "$here/../support/close_window.py" "$window" || fail "could not ask the window to close"
fi
if [ "$case_name" = display-lost ] || [ "$case_name" = display-lost-mid-write ]; then
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1)
  [ -n "$window" ] || fail "the window did not show"
  for point in "$KymaloStartOnFirstPage" "$KymaloSecondTab" "$KymaloStartOnSecondPage"; do
    kymalo_click "$window" "$point"
    sleep 0.3
  done
  if [ "$case_name" = display-lost ]; then
    stop_xvfb
  else
    # libxcb writes every request with writev, and each thread's first one from now on fails.
    strace -qq -f -p "$kymalo" -o "$work/trace" -e trace=writev \
      -e inject=writev:error=EPIPE:signal=SIGPIPE:when=1 2>"$work/strace" &
    tracer=$!
    for _ in $(seq 300); do
      grep -q -s 'EPIPE.*(INJECTED)' "$work/trace" && break
      kill -0 "$tracer" 2>/dev/null || break
      sleep 0.1
    done
    if ! grep -q -s 'EPIPE.*(INJECTED)' "$work/trace"; then
      kill -0 "$tracer" 2>/dev/null || { echo "strace cannot attach here: $(head -n 1 "$work/strace")"; exit 77; }
      fail "no write to the X server in 30 s while both pages run"
    fi
  fi
fi
for _ in $(seq 300); do kill -0 "$kymalo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kymalo" 2>/dev/null && fail "still running 30 s on"
wait "$kymalo"
status=$?
kymalo=
if [ -n "$tracer" ]; then
  wait "$tracer"
  tracer=
fi
[ "$status" -lt 128 ] || fail "killed by signal $((status - 128))"
if [ "$case_name" = screen-15-bit ] || [ "$case_name" = screen-16-bit ]; then
  [ "$status" -eq 0 ] || fail "exit status $status, not 0"
  [ -s "$work/stderr" ] && fail "said something on stderr"
  left=$(find "$work/home" "$work/tmp" -mindepth 1 | sed "s|^$work/||")
  [ -z "$left" ] || fail "left behind: $left"
  echo "shown on a screen of ${screen##*x} bits per pixel, and closed"
  exit 0
fi
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "more than one line on stderr"
message=$(cat "$work/stderr")

case $case_name in
plugin-needs-missing-library | plugin-damaged)
  # Qt's own reason, which names the plugin's file, and not the display, which is fine.
  grep -q -F "kymalo: cannot show the window: the display system's plugin \"xcb\" could not be loaded (Cannot load library $work/plugins/platforms/libqxcb.so: (" <<<"$message" ||
    fail "no message that names the plugin and Qt's reason"
  if [ "$case_name" = plugin-needs-missing-library ]; then
    grep -q -F 'nilQt6XcbQpa.so.6' <<<"$message" || fail "the missing library is not named"
  fi
  grep -q -i 'no display\|does not answer' <<<"$message" && fail "blames the display"
  grep -q '\. Reinstall it and the libraries it needs\.$' <<<"$message" || fail "no word of what to do"
  ;;
screen-8-bit)
  grep -q -x "kymalo: cannot show the window: the screen has 8 bits per pixel, .*\. Set the display to 16 or 24 bits per pixel .*" <<<"$message" ||
    fail "no message that names the screen's depth and what to do"
  ;;
display-lost | display-lost-mid-write)
  grep -q -x "kymalo: the window is gone: the connection to the X display $DISPLAY broke (X11 connection error [0-9]*), .*\. Start Kymalo again once the display is back\." <<<"$message" ||
    fail "no message in the program's name that says what happened and what to do"
  ;;
esac
left=$(find "$work/home" "$work/tmp" -mindepth 1 | sed "s|^$work/||")
[ -z "$left" ] || fail "left behind: $left"
echo "status 1, and said: $message"
