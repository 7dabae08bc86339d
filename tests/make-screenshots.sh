#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures of the two pages from the real program on a virtual X display: the
# page's Start button clicked with the mouse, a second of animation, then the screen cut to the
# window. Writes docs/screenshot-une-onde.png and docs/screenshot-deux-ondes.png.
# Usage: tests/make-screenshots.sh [BUILD_DIR]      (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}/kymalo
[ -x "$program" ] || { echo "make-screenshots: build Kymalo first, $program is missing" >&2; exit 1; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "make-screenshots: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done

readonly AnimationSeconds=1

. tests/support/xvfb.sh
. tests/support/layout.sh
kymalo=
screen=$(mktemp --suffix=.png)
trap '[ -n "$kymalo" ] && kill "$kymalo" 2>/dev/null; stop_xvfb; rm -f "$screen"' EXIT
start_xvfb || exit 1

"$program" &
kymalo=$!
window=$(kymalo_window) || { echo "make-screenshots: the window did not show" >&2; exit 1; }

click() {
  kymalo_click "$window" "$1"
  # Out of the window, so that no control is drawn hovered and no tooltip wakes.
  xdotool mousemove 1590 890
}

shoot() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$screen"
  convert "$screen" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
  echo "make-screenshots: $1"
}

mkdir -p docs
click "$KymaloStartOnFirstPage"
sleep "$AnimationSeconds"
shoot docs/screenshot-une-onde.png

click "$KymaloSecondTab"
click "$KymaloStartOnSecondPage"
sleep "$AnimationSeconds"
shoot docs/screenshot-deux-ondes.png
