#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of the program at the same time, each on an Xvfb of its own, both pages running (the
# second in front): the CPU each takes over the same seconds, run after run. A slower spell of the
# machine falls on both alike, so that a difference of a few per cent shows, which one run after
# the other does not. With "steepest", both at the steepest curves the bars allow (amplitude 100,
# wavelength 40, green wavelength 20). Public tools only: Xvfb, xdotool and /proc.
#   bench/side_by_side.sh path/to/kymalo-a path/to/kymalo-b [scale] [seconds per run] [runs]
#                         [steepest]
set -euo pipefail

programs=("$1" "$2")
scale=${3:-1}
seconds=${4:-10}
runs=${5:-5}
bars=${6:-defaults}
. "$(dirname "$0")/program_cpu.sh"
needs_tools side_by_side Xvfb xdotool

. "$(dirname "$0")/../tests/support/xvfb.sh"
. "$(dirname "$0")/../tests/support/layout.sh"
runtime=$(mktemp -d)
pids=() servers=() displays=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  kill "${servers[@]}" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
unset QT_QPA_PLATFORM

for program in "${programs[@]}"; do
  start_xvfb 3200x1800x24 || exit 1
  servers+=("$XVFB_PID") displays+=("$DISPLAY")
  XVFB_PID=  # each server is ended by this script's own cleanup
  QT_SCALE_FACTOR=$scale "$program" >/dev/null 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  export DISPLAY=${displays[$i]}
  window=$(kymalo_window) || { echo "side_by_side: the window of ${programs[$i]} did not show" >&2; exit 1; }
  for point in "$KymaloFirstTab" "$KymaloStartOnFirstPage" "$KymaloSecondTab" "$KymaloStartOnSecondPage"; do
    kymalo_click "$window" "$point" "$scale"
    sleep 0.2
  done
  if [ "$bars" = steepest ]; then
    # A bar takes the keyboard from a click on its first arrow; Home puts it at its lowest
    # position, which is the largest amplitude and the shortest wavelengths.
    kymalo_click "$window" "$KymaloGreenWaveLengthArrow" "$scale"
    xdotool windowfocus --sync "$window" key Home
    kymalo_click "$window" "$KymaloFirstTab" "$scale"
    sleep 0.2
    for arrow in "$KymaloAmplitudeArrow" "$KymaloWaveLengthArrow"; do
      kymalo_click "$window" "$arrow" "$scale"
      xdotool windowfocus --sync "$window" key Home
      sleep 0.2
    done
    kymalo_click "$window" "$KymaloSecondTab" "$scale"
    sleep 0.2
  fi
  xdotool mousemove 3190 1790  # out of the window: no hover, no tooltip
done
sleep 1

echo "CPU in % of one core at scale $scale, both pages running ($bars), the second in front; each line $seconds s of both at once"
printf '%-8s %-8s %s\n' "a" "b" "b / a"
for _ in $(seq "$runs"); do
  t0=$(date +%s%N) a0=$(cpu_ns "${pids[0]}") b0=$(cpu_ns "${pids[1]}")
  sleep "$seconds"
  t1=$(date +%s%N) a1=$(cpu_ns "${pids[0]}") b1=$(cpu_ns "${pids[1]}")
  awk -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%-8.3f %-8.3f %.3f\n", 100 * a / t, 100 * b / t, b / a }'
done
echo "a: ${programs[0]}"
echo "b: ${programs[1]}"
