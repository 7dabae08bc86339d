#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual display, looked at from outside as the desktop sees it: its window's
# corner on screen pixel (401, 200) and its size scaled with the screen, at scale 1, 1.5 and 2 and
# at 144 dpi; on screens too small for it (a 1024 x 768 projector, a 1366 x 768 laptop, a
# 1920 x 1080 screen at scale 2), where it keeps its place and its size and runs off the edge; with
# Qt's own command-line options, which change nothing; and its class and icon name, by which the
# desktop groups and names it.
#   tests/window_under_xvfb.sh path/to/kymalo
set -euo pipefail
program=$1
for tool in Xvfb xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done
. "$(dirname "$0")/support/xvfb.sh"

work=$(mktemp -d)
kymalo=
cleanup() {
  if [ -n "$kymalo" ]; then
    kill "$kymalo" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
screen=
# A display of the size given, kept for the checks that follow until another size is asked for.
# Its root window keeps what a check sets there while no client is connected (start_xvfb's server
# does not reset), until the next check sets or removes it.
use_screen() {
  [ "$1" = "$screen" ] && return 0
  stop_xvfb
  start_xvfb "$1" || exit 1
  screen=$1
}

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# NAME SCREEN SCALE XFT_DPI [ENVIRONMENT...] [-- PROGRAM ARGUMENTS...]
check() {
  local name=$1 scale=$3 dpi=$4
  use_screen "$2"
  shift 4
  local environment=() arguments=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  arguments=("$@")
  if [ -n "$dpi" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
  else
    xprop -root -remove RESOURCE_MANAGER
  fi
  env "${environment[@]}" "$program" "${arguments[@]}" >/dev/null 2>"$work/stderr" &
  kymalo=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1) || true
  if [ -z "$window" ]; then
    fail "$name: no window"
  else
    local info x y width height wanted
    wanted=$(awk -v s="$scale" 'BEGIN { printf "%d %d", int(1011 * s + 0.5), int(476 * s + 0.5) }')
    # Shown, the window may still be on its way to its place: wait for it there (5 s at most), and
    # report where it is if it never comes.
    for _ in $(seq 100); do
      info=$(xwininfo -id "$window")
      x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
      y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
      width=$(awk '/Width:/ { print $2 }' <<<"$info")
      height=$(awk '/Height:/ { print $2 }' <<<"$info")
      [ "$x $y $width $height" = "401 200 $wanted" ] && break
      sleep 0.05
    done
    [ "$x $y" = "401 200" ] || fail "$name: the window's corner at ($x, $y), not (401, 200)"
    [ "$width $height" = "$wanted" ] || fail "$name: the window is ${width} x ${height}, not ${wanted/ / x }"
    [ "$x $y $width $height" = "401 200 $wanted" ] && echo "$name: at (401, 200), ${width} x ${height}"
    if [ "$name" = "scale 1" ]; then
      local class
      class=$(xprop -id "$window" WM_CLASS)
      case $class in
        *'"Kymalo"'*) echo "$name: $class" ;;
        *) fail "$name: the window's class is $class, without Kymalo" ;;
      esac
      # The name a task bar that lists windows by their icon names shows, in both properties.
      local icon_names
      icon_names=$(xprop -id "$window" _NET_WM_ICON_NAME WM_ICON_NAME)
      if [ "$(grep -c '= "Kymalo"$' <<<"$icon_names")" -eq 2 ]; then
        echo "$name: icon name \"Kymalo\""
      else
        fail "$name: the window's icon names are: $icon_names"
      fi
    fi
    if [ ${#arguments[@]} -gt 0 ]; then
      if [ -s "$work/stderr" ]; then
        fail "$name: Qt took an option: $(head -n 3 "$work/stderr")"
      else
        echo "$name: nothing said"
      fi
    fi
  fi
  kill "$kymalo" 2>/dev/null || true
  wait "$kymalo" 2>/dev/null || true
  kymalo=
}

check "scale 1" 3000x1600x24 1 ""
check "QT_SCALE_FACTOR=1.5" 3000x1600x24 1.5 "" QT_SCALE_FACTOR=1.5
check "QT_SCALE_FACTOR=2" 3000x1600x24 2 "" QT_SCALE_FACTOR=2
check "Xft.dpi 144" 3000x1600x24 1.5 144
# Qt's own options would retitle, move or resize the window, or warn.
check "Qt's options" 3000x1600x24 1 "" -- -qwindowtitle Autre -qwindowgeometry 300x200+0+0 -style x \
  -reverse -geometry 300x200+0+0 -title Autre
# Screens too small for the window: it opens in its place all the same, at its size, and what
# does not fit lies beyond the screen's edge.
check "1024 x 768" 1024x768x24 1 ""
check "1366 x 768" 1366x768x24 1 ""
check "1920 x 1080 at scale 2" 1920x1080x24 2 "" QT_SCALE_FACTOR=2
[ "$failures" -eq 0 ]
