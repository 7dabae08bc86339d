#!/usr/bin/env bash
# The whole program under Xvfb, as a teacher runs it: time until the window is shown, CPU per wall
# second with both pages animating and with both stopped, and peak resident memory. Public tools
# only: Xvfb, xdotool, xwininfo and /proc.
#   bench/whole_program.sh [path/to/kymalo] [seconds per measurement]
set -euo pipefail

program=${1:-build/kymalo}
seconds=${2:-10}
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "whole_program: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done

. "$(dirname "$0")/../tests/support/xvfb.sh"
runtime=$(mktemp -d)
cleanup() { kill "${kymalo:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$runtime"; }
trap cleanup EXIT
start_xvfb || exit 1
export XDG_RUNTIME_DIR=$runtime
unset QT_QPA_PLATFORM

now_ms() { date +%s%3N; }
start=$(now_ms)
"$program" >/dev/null 2>&1 &
kymalo=$!
window=""
until [ -n "$window" ]; do
  window=$(xdotool search --onlyvisible --name '^Des Kymalo$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] || sleep 0.005
done
shown=$(( $(now_ms) - start ))

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$kymalo/stat"; }
cpu_percent() {  # CPU time over the next $seconds of wall time, in % of one core
  local before after
  before=$(cpu_ticks); sleep "$seconds"; after=$(cpu_ticks)
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
# Window coordinates: the pages' contents start 2 pixels right of and 22 below the window's corner.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
start_stop_first() { click 80 418; }
start_stop_second() { click 242 418; }
first_tab() { click 40 11; }
second_tab() { click 130 11; }

sleep 1
start_stop_first; second_tab; start_stop_second
running=$(cpu_percent)
start_stop_second; first_tab; start_stop_first
sleep 0.5
stopped=$(cpu_percent)
peak=$(awk '/VmHWM/ { print $2 }' "/proc/$kymalo/status")

echo "window shown after start: ${shown} ms (target <= 300 ms)"
echo "CPU with both pages running: ${running} % of one core (target <= 2 %)"
echo "CPU with both pages stopped: ${stopped} % of one core (target 0)"
echo "peak resident memory: $((peak / 1024)) MB (target <= 60 MB)"
