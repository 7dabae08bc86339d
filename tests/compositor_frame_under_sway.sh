#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a Wayland compositor that draws the windows' frames itself (sway, headless,
# drawing into memory): the window keeps the compositor's frame and draws no title bar of its own,
# so its screen shows the client area alone inside sway's frame (tests/title_bar.py says what is
# checked). Sway refuses to run as root: under root it runs as nobody. Skipped where sway cannot
# start at all.
#   tests/compositor_frame_under_sway.sh path/to/kymalo
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in sway grim convert setpriv; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d)
chmod 755 "$work"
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
mkdir -m 700 "$work/compositor" "$work/runtime"
as_compositor=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$work/compositor"
  as_compositor=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
printf 'output HEADLESS-1 resolution 1600x900\n' >"$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_WAYLAND_DECORATION QT_WAYLAND_DISABLE_WINDOWDECORATION
HOME=$work XDG_RUNTIME_DIR=$work/compositor WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman "${as_compositor[@]}" sway -c "$work/config" >"$work/sway.log" 2>&1 &
compositor=$!
socket=
for _ in $(seq 200); do
  socket=$(ls "$work/compositor"/wayland-[0-9] 2>/dev/null | head -n 1) || true
  [ -n "$socket" ] && [ -S "$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$socket" ] || [ ! -S "$socket" ]; then
  echo "sway did not start:"
  sed 's/^/  /' "$work/sway.log" 2>/dev/null || true
  exit 77
fi
# The socket by its whole path: the program's own runtime directory is another.
export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$work/runtime

QT_QPA_PLATFORM=wayland "$program" >"$work/stdout" 2>"$work/stderr" &
kymalo=$!
verdict=2
for _ in $(seq 40); do
  kill -0 "$kymalo" 2>/dev/null || { echo "FAIL: the program ended:"; sed 's/^/  /' "$work/stderr"; exit 1; }
  if grim "$work/screen.png" 2>/dev/null; then
    convert "$work/screen.png" -depth 8 "$work/screen.ppm"
    verdict=0
    "$python" "$here/title_bar.py" "$work/screen.ppm" compositor >"$work/verdict" || verdict=$?
    [ "$verdict" -ne 2 ] && break
  fi
  sleep 0.5
done
cat "$work/verdict" 2>/dev/null || true
[ "$verdict" -eq 0 ] || { [ -f "$work/screen.png" ] && cp "$work/screen.png" "${TMPDIR:-/tmp}/kymalo-compositor-frame-failed.png" && echo "the screen: ${TMPDIR:-/tmp}/kymalo-compositor-frame-failed.png"; }
exit "$verdict"
