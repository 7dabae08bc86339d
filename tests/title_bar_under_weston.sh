#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a Wayland desktop, where the window draws its own frame: a headless weston
# that renders into memory, and a screenshot of what it shows (tests/title_bar.py says what is
# checked). Skipped only where weston cannot start at all. The platform may be named as Qt accepts
# any Wayland one: "wayland", "wayland-egl", or a list that ends on Wayland ("xcb;wayland", here
# without an X display).
#   tests/title_bar_under_weston.sh path/to/kymalo [QT_QPA_PLATFORM]
set -euo pipefail
program=$1
platform=${2:-wayland}
here=$(cd "$(dirname "$0")" && pwd)
for tool in weston weston-screenshooter convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d)
compositor=
kymalo=
cleanup() {
  for pid in $kymalo $compositor; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_WAYLAND_DECORATION QT_WAYLAND_DISABLE_WINDOWDECORATION
socket=kymalo-test-$$
# --debug lets any client take a screenshot; the pixman renderer draws into memory.
weston --backend=headless-backend.so --use-pixman --width=1600 --height=900 --socket="$socket" \
  --no-config --debug --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
compositor=$!
for _ in $(seq 200); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
  echo "weston did not start:"
  sed 's/^/  /' "$work/weston.log" 2>/dev/null || true
  exit 77
fi
export WAYLAND_DISPLAY=$socket

QT_QPA_PLATFORM=$platform "$program" >"$work/stdout" 2>"$work/stderr" &
kymalo=$!
verdict=2
for _ in $(seq 40); do
  kill -0 "$kymalo" 2>/dev/null || { echo "FAIL: the program ended:"; sed 's/^/  /' "$work/stderr"; exit 1; }
  rm -f "$work"/wayland-screenshot*.png
  (cd "$work" && weston-screenshooter >/dev/null 2>&1) || true
  shot=$(ls "$work"/wayland-screenshot*.png 2>/dev/null | head -n 1)
  if [ -n "$shot" ]; then
    convert "$shot" -depth 8 "$work/screen.ppm"
    verdict=0
    "$python" "$here/title_bar.py" "$work/screen.ppm" >"$work/verdict" || verdict=$?
    [ "$verdict" -ne 2 ] && break
  fi
  sleep 0.5
done
cat "$work/verdict" 2>/dev/null || true
[ "$verdict" -eq 0 ] || { [ -n "${shot:-}" ] && cp "$shot" "${TMPDIR:-/tmp}/kymalo-title-bar-failed.png" && echo "the screen: ${TMPDIR:-/tmp}/kymalo-title-bar-failed.png"; }
exit "$verdict"
