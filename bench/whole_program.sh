#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program under Xvfb, as a teacher runs it, with what the X server spends for it counted
# beside what the program spends: the time until the window is shown, then, on a plain screen and on
# one scaled by 2 (a projector, a 4K screen), the CPU with both pages running (either in front),
# with each page alone (in front) and with none, and with both pages running at the steepest
# curves the bars allow (the shortest wavelengths, the largest amplitude), as medians of
# interleaved runs, and the peak resident memory. Beside each figure stands the floor that no
# drawing can go below, the extended sines of the ticks of the page in front (the page behind
# computes its curves only once they are shown), measured on this machine in the same run, and
# beside the steepest curves the same pages at the bars' defaults. Beside the program stands a
# bare X client (bench/floor_client) that shows the same band of the page in front at the same
# ticks with one shared-memory put each, measured on the same server in the same interleaved runs:
# the least a program must do to show its curves moving, to which the sines are added for the ratio
# program / (floor client + sampling). Public tools only: Xvfb, xdotool and /proc.
#   bench/whole_program.sh [path/to/kymalo] [seconds per measurement] [runs] [sampling_bench]
#                          [floor_client]
set -euo pipefail

program=${1:-build/kymalo}
seconds=${2:-5}
runs=${3:-5}
sampling_bench=${4:-$(dirname "$program")/bench/sampling_bench}
floor_client=${5:-$(dirname "$program")/bench/floor_client}
. "$(dirname "$0")/program_cpu.sh"
needs_tools whole_program Xvfb xdotool

. "$(dirname "$0")/../tests/support/xvfb.sh"
. "$(dirname "$0")/../tests/support/layout.sh"
runtime=$(mktemp -d)
cleanup() { kill "${kymalo:-}" "${floor:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$runtime"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ms() { date +%s%3N; }

# The sines a tick of each page takes (1002 and 2002), bare, ten ticks a second: in % of one core.
floor_single=0 floor_pair=0
if [ -x "$sampling_bench" ]; then
  floors=$("$sampling_bench" --benchmark_filter='BM_Floor_' --benchmark_repetitions=5 2>/dev/null | grep '_median ')
  floor_of() {
    awk -v n="$1_median" '$1 == n { printf "%.3f", $4 * ($5 == "ns" ? 1e-9 : $5 == "us" ? 1e-6 : 1e-3) * 10 * 100 }' <<<"$floors"
  }
  floor_single=$(floor_of BM_Floor_1002Sines)
  floor_pair=$(floor_of BM_Floor_2002Sines)
fi

# Starts the program on a fresh display at the given scale; sets $kymalo and $window.
start_program() {
  local scale=$1
  stop_xvfb
  start_xvfb 3200x1800x24 || exit 1
  local start
  start=$(now_ms)
  QT_SCALE_FACTOR=$scale "$program" >/dev/null 2>&1 &
  kymalo=$!
  window=""
  local deadline=$(($(now_ms) + 30000))
  until [ -n "$window" ]; do
    window=$(xdotool search --onlyvisible --name '^Des Kymalo$' 2>/dev/null | head -n 1 || true)
    if [ -z "$window" ]; then
      kill -0 "$kymalo" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ] \
        || { echo "whole_program: the window did not show within 30 s" >&2; exit 1; }
      sleep 0.005
    fi
  done
  shown_ms=$(($(now_ms) - start))
  current_scale=$scale
  single_running=0 pair_running=0 bars=default
  sleep 1
}

stop_program() {
  kill "$kymalo" 2>/dev/null || true
  wait "$kymalo" 2>/dev/null || true
  kymalo=
}

# Points of the layout (tests/support/layout.sh), clicked in the screen's device pixels.
click() {
  kymalo_click "$window" "$1" "$current_scale"
  sleep 0.2
}
first_tab() { click "$KymaloFirstTab"; }
second_tab() { click "$KymaloSecondTab"; }
toggle_single() { first_tab; click "$KymaloStartOnFirstPage"; single_running=$((1 - single_running)); }
toggle_pair() { second_tab; click "$KymaloStartOnSecondPage"; pair_running=$((1 - pair_running)); }

# A scroll bar given the keyboard by a click on its first arrow, then moved with the keys: Home to
# its lowest position, and Right or Down as many steps as asked.
set_bar() {
  local arrow=$1 steps=$2 key=$3
  click "$arrow"
  xdotool windowfocus --sync "$window" key Home
  [ "$steps" -eq 0 ] || xdotool key --repeat "$steps" --delay 2 "$key"
  sleep 0.2
}

# The bars at their defaults (amplitude 50, wavelength 100, green wavelength 100) or at the
# steepest curves they allow (amplitude 100, wavelength 40, green wavelength 20).
set_bars() {
  [ "$bars" = "$1" ] && return
  first_tab
  if [ "$1" = steepest ]; then
    set_bar "$KymaloAmplitudeArrow" 0 Down && set_bar "$KymaloWaveLengthArrow" 0 Right
    second_tab && set_bar "$KymaloGreenWaveLengthArrow" 0 Right
  else
    set_bar "$KymaloAmplitudeArrow" 50 Down && set_bar "$KymaloWaveLengthArrow" 60 Right
    second_tab && set_bar "$KymaloGreenWaveLengthArrow" 80 Right
  fi
  bars=$1
}

# Puts the window into one of the states measured: both (the second page in front), both-first
# (the first in front), single (the first page in front, the second stopped), pair (the second in
# front, the first stopped), none, and both pages running at the steepest curves with the second
# or the first page in front.
enter() {
  local want_single=0 want_pair=0 want_bars=default
  case $1 in
  both | both-first) want_single=1 want_pair=1 ;;
  steepest | steepest-first) want_single=1 want_pair=1 want_bars=steepest ;;
  single) want_single=1 ;;
  pair) want_pair=1 ;;
  esac
  set_bars "$want_bars"
  [ "$single_running" -eq "$want_single" ] || toggle_single
  [ "$pair_running" -eq "$want_pair" ] || toggle_pair
  case $1 in single | *-first) first_tab ;; *) second_tab ;; esac
  xdotool mousemove 3190 1790  # out of the window: no hover, no tooltip
  sleep 0.5
}

# The floor client for the page in front (pair or single, at the defaults or the steepest), on the
# same server while the program's pages are both stopped (its bars left as they are), its window
# over the program's; sets $floor.
start_floor() {
  [ "$single_running" -eq 0 ] || toggle_single
  [ "$pair_running" -eq 0 ] || toggle_pair
  xdotool mousemove 3190 1790
  "$floor_client" "$current_scale" "$@" >/dev/null 2>&1 &
  floor=$!
  sleep 0.5
  kill -0 "$floor" 2>/dev/null || { echo "whole_program: $floor_client did not start" >&2; exit 1; }
}

stop_floor() {
  kill "$floor" 2>/dev/null || true
  wait "$floor" 2>/dev/null || true
  floor=
}

# The CPU of a process (the program's by default) and the X server's over the next $seconds of
# wall time, in % of one core.
measure() {
  local p0 x0 p1 x1 t0 t1 pid=${1:-$kymalo}
  t0=$(date +%s%N) p0=$(cpu_ns "$pid") x0=$(cpu_ns "$XVFB_PID")
  sleep "$seconds"
  t1=$(date +%s%N) p1=$(cpu_ns "$pid") x1=$(cpu_ns "$XVFB_PID")
  awk -v p="$p0" -v P="$p1" -v x="$x0" -v X="$x1" -v t="$t0" -v T="$t1" \
    'BEGIN { printf "%.3f %.3f\n", 100 * (P - p) / (T - t), 100 * (X - x) / (T - t) }'
}

states=(both both-first single pair none steepest steepest-first
  floor-pair floor-single floor-pair-steepest floor-single-steepest)
reversed=(floor-single-steepest floor-pair-steepest floor-single floor-pair
  steepest-first steepest none pair single both-first both)
shown_states=(both both-first single pair none steepest steepest-first)
floors=(pair single pair-steepest single-steepest)
declare -A program_cpu server_cpu
for scale in 1 2; do
  start_program "$scale"
  [ "$scale" = 1 ] && echo "window shown after start: ${shown_ms} ms (target <= 300 ms)"
  for run in $(seq "$runs"); do
    # Interleaved, and in another order each run, so that a slower spell of the machine falls on
    # all the states alike.
    order=("${states[@]}")
    [ $((run % 2)) -eq 0 ] && order=("${reversed[@]}")
    for state in "${order[@]}"; do
      case $state in
      floor-*)
        # shellcheck disable=SC2046 # the page's name and "steepest" are two arguments
        start_floor $(tr '-' ' ' <<<"${state#floor-}")
        read -r p x < <(measure "$floor")
        stop_floor
        ;;
      *)
        enter "$state"
        read -r p x < <(measure)
        ;;
      esac
      program_cpu[$scale.$state]+="$p "
      server_cpu[$scale.$state]+="$x "
    done
  done
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$kymalo/status")
  echo "peak resident memory at scale $scale: $((peak / 1024)) MB (target <= 60 MB)"
  stop_program
done

goal_of() {  # the target for the program with both pages running, at a scale
  case $1 in 1) echo 0.9 ;; 2) echo 1.4 ;; esac
}
median_of() { tr ' ' '\n' <<<"$1" | grep . | median; }
echo "CPU in % of one core, medians of $runs interleaved runs of $seconds s (program + X server; the floor is"
echo "the bare extended sines of the page in front's ticks on this machine: $floor_single % for the first page,"
echo "$floor_pair % for the second; the floor client shows the page in front's band at its ticks, bare)"
for scale in 1 2; do
  for page in "${floors[@]}"; do
    printf 'scale %s, floor client, %-16s: client %5.2f %%, X server %5.2f %%\n' "$scale" "$page" \
      "$(median_of "${program_cpu[$scale.floor-$page]}")" "$(median_of "${server_cpu[$scale.floor-$page]}")"
  done
  for state in "${shown_states[@]}"; do
    p=$(median_of "${program_cpu[$scale.$state]}")
    x=$(median_of "${server_cpu[$scale.$state]}")
    case $state in
    single | *-first) floor=$floor_single ;;
    both | steepest | pair) floor=$floor_pair ;;
    none) floor=0 ;;
    esac
    ratio=$(awk -v p="$p" -v f="$floor" 'BEGIN { if (f > 0) printf "%.1f x the floor", p / f; else print "no floor" }')
    target=""
    [ "$state" = both ] && target=" (target <= $(goal_of "$scale") %)"
    [ "$state" = none ] && target=" (target 0)"
    case $state in
    steepest | steepest-first)
      default=$(median_of "${program_cpu[$scale.both${state#steepest}]}")
      ratio+=$(awk -v p="$p" -v d="$default" 'BEGIN { if (d > 0) printf ", %.2f x the defaults (target <= 2)", p / d }')
      ;;
    esac
    case $state in
    both | pair) client=floor-pair ;;
    steepest) client=floor-pair-steepest ;;
    both-first | single) client=floor-single ;;
    steepest-first) client=floor-single-steepest ;;
    none) client= ;;
    esac
    if [ -n "$client" ]; then
      c=$(median_of "${program_cpu[$scale.$client]}")
      goal=""
      [ "$state" = both ] || [ "$state" = steepest ] && goal=" (goal <= 1.8)"
      ratio+=$(awk -v p="$p" -v c="$c" -v f="$floor" -v g="$goal" \
        'BEGIN { if (c + f > 0) printf ", %.2f x (floor client + sampling)%s", p / (c + f), g }')
    fi
    printf 'scale %s, %-14s: program %5.2f %%%s, X server %5.2f %%; %s\n' "$scale" "$state" "$p" "$target" "$x" "$ratio"
  done
done
