#!/usr/bin/env bash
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

# Points in the window, for the Fusion style and 11-pixel font the program sets: the middle of each
# Start button (the page starts below the tab row) and of the second tab.
readonly StartOnFirstPage="80 419"
readonly StartOnSecondPage="240 419"
readonly SecondTab="105 11"
readonly AnimationSeconds=1

. tests/support/xvfb.sh
kymalo=
screen=$(mktemp --suffix=.png)
trap '[ -n "$kymalo" ] && kill "$kymalo" 2>/dev/null; stop_xvfb; rm -f "$screen"' EXIT
start_xvfb || exit 1

"$program" &
kymalo=$!
window=$(xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1)
sleep 0.5

click() {
  read -r x y <<<"$1"
  xdotool mousemove --window "$window" "$x" "$y" click 1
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
click "$StartOnFirstPage"
sleep "$AnimationSeconds"
shoot docs/screenshot-une-onde.png

click "$SecondTab"
click "$StartOnSecondPage"
sleep "$AnimationSeconds"
shoot docs/screenshot-deux-ondes.png
