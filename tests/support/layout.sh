# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the real program with the mouse under Xvfb: where its controls
# lie and how to wait for the window, in one place.
#
# Points are in layout pixels from the window's top-left corner, for the Fusion style and the
# 11-pixel font the program sets: a page's contents start 2 pixels right of and 22 below the
# corner, below the tab row. Each point is the middle of its control's stored rectangle.
readonly KymaloFirstTab="40 11"
readonly KymaloSecondTab="120 11"
readonly KymaloStartOnFirstPage="82 418"   # btn1: (48, 376), 65 x 40
readonly KymaloStartOnSecondPage="242 418" # btn2: (208, 376), 65 x 40
readonly KymaloPicture="903 406"           # Image1: (816, 344), 170 x 80
# The first arrow of a scroll bar, which gives it the keyboard.
readonly KymaloAmplitudeArrow="794 76"        # scrolla: (784, 48), 17 x 257
readonly KymaloWaveLengthArrow="183 406"      # scrolll: (176, 376), 160 x 17
readonly KymaloGreenWaveLengthArrow="367 414" # scrolllb: (360, 384), 153 x 17

# kymalo_window: the program's shown window, once the window system has put it in its place
# (its corner on screen pixel 401, 200). Empty, after TIMEOUT seconds (20), when it does not show.
kymalo_window() {
  local timeout=${1:-20} window="" corner=""
  window=$(timeout "$timeout" xdotool search --sync --onlyvisible --name '^Des Kymalo$' 2>/dev/null \
    | head -n 1) || true
  [ -n "$window" ] || return 1
  for _ in $(seq $((timeout * 20))); do
    corner=$(xwininfo -id "$window" 2>/dev/null \
      | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')
    [ "$corner" = "401 200" ] && break
    sleep 0.05
  done
  echo "$window"
}

# kymalo_click WINDOW POINT [SCALE]: a left click on POINT of the layout, in the screen's device
# pixels on a screen scaled by SCALE (1).
kymalo_click() {
  local window=$1 scale=${3:-1} x y
  read -r x y <<<"$2"
  xdotool mousemove --window "$window" \
    "$(awk -v v="$x" -v s="$scale" 'BEGIN { printf "%d", v * s }')" \
    "$(awk -v v="$y" -v s="$scale" 'BEGIN { printf "%d", v * s }')" click 1
}

# kymalo_wait_for_curves WINDOW [TIMEOUT]: waits until the second page, in front, shows its blue
# sum curve in its chart (Chart1: (168, 28), 793 x 329), that is until a tick has been drawn.
kymalo_wait_for_curves() {
  local window=$1 timeout=${2:-20}
  for _ in $(seq $((timeout * 5))); do
    import -window "$window" -crop 793x329+170+50 png:- 2>/dev/null \
      | convert - -unique-colors txt:- 2>/dev/null | grep -qi '#0000FF' && return 0
    sleep 0.2
  done
  return 1
}
