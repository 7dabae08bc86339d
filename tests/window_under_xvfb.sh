#!/usr/bin/env bash
# The real program on a virtual display, looked at from outside as the desktop sees it: its window's
# corner on screen pixel (401, 200) and its size scaled with the screen, at scale 1, 1.5 and 2 and
# at 144 dpi; and its class, by which the desktop groups and names it.
#   tests/window_under_xvfb.sh path/to/kymalo
set -euo pipefail
program=$1
for tool in Xvfb xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done
. "$(dirname "$0")/support/xvfb.sh"

work=$(mktemp -d)
kymalo=
holder=
cleanup() {
  [ -n "$kymalo" ] && kill "$kymalo" 2>/dev/null
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb 3000x1600x24 || exit 1
# Xvfb forgets the root window's properties each time its last client leaves: one stays connected.
xprop -root -spy >/dev/null 2>&1 &
holder=$!

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# NAME SCALE XFT_DPI [ENVIRONMENT...]
check() {
  local name=$1 scale=$2 dpi=$3
  shift 3
  if [ -n "$dpi" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
  else
    xprop -root -remove RESOURCE_MANAGER
  fi
  env "$@" "$program" >/dev/null 2>&1 &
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
    fi
  fi
  kill "$kymalo" 2>/dev/null || true
  wait "$kymalo" 2>/dev/null || true
  kymalo=
}

check "scale 1" 1 ""
check "QT_SCALE_FACTOR=1.5" 1.5 "" QT_SCALE_FACTOR=1.5
check "QT_SCALE_FACTOR=2" 2 "" QT_SCALE_FACTOR=2
check "Xft.dpi 144" 1.5 144
[ "$failures" -eq 0 ]
