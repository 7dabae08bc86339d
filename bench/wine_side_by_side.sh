#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Linux build and the Windows build under Wine at the same time, each on an Xvfb of its own,
# both pages running (the second in front): the CPU each takes over the same seconds, the Windows
# one with Wine's server, which does part of its work. Figures only.
#   bench/wine_side_by_side.sh path/to/kymalo path/to/folder-with-kymalo.exe [seconds per run] [runs]
set -euo pipefail
linux=$1
windows=$(cd "$2" && pwd)
seconds=${3:-10}
runs=${4:-5}
. "$(dirname "$0")/program_cpu.sh"
needs_tools wine_side_by_side Xvfb xdotool wine
. "$(dirname "$0")/../tests/support/xvfb.sh"
prefix=$(mktemp -d) runtime=$(mktemp -d)
pids=() servers=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  kill "${servers[@]}" 2>/dev/null || true
  rm -rf "$prefix" "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM WINEPATH
wineboot --init >/dev/null 2>&1
wineserver --wait
ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"

for which in linux windows; do
  start_xvfb 1600x900x24 || exit 1
  servers+=("$XVFB_PID")
  XVFB_PID=
  if [ $which = linux ]; then "$linux" >/dev/null 2>&1 & else (cd "$windows" && exec wine ./kymalo.exe) >/dev/null 2>&1 & fi
  pids+=($!)
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1)
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers F5 && sleep 0.3
  xdotool key --clearmodifiers ctrl+Next && sleep 0.3
  xdotool key --clearmodifiers F5
  xdotool mousemove 1590 890
done
sleep 2
# The server of this prefix, which other Wine sessions on the machine do not share.
wineserver_pid=
for pid in $(pgrep -f wineserver || true); do
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && wineserver_pid=$pid
done
[ -n "$wineserver_pid" ] || { echo "wine_side_by_side: no wineserver for $prefix" >&2; exit 1; }
both() { echo $(($(cpu_ns "${pids[1]}") + $(cpu_ns "$wineserver_pid"))); }

echo "CPU in % of one core, both pages running, the second in front; each line $seconds s of both at once"
printf '%-8s %-8s %-8s %s\n' linux wine "of which" "wine / linux"
printf '%-8s %-8s %-8s\n' "" "" server
for _ in $(seq "$runs"); do
  t0=$(date +%s%N) a0=$(cpu_ns "${pids[0]}") b0=$(both) s0=$(cpu_ns "$wineserver_pid")
  sleep "$seconds"
  t1=$(date +%s%N) a1=$(cpu_ns "${pids[0]}") b1=$(both) s1=$(cpu_ns "$wineserver_pid")
  awk -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%-8.3f %-8.3f %-8.3f %.2f\n", 100 * a / t, 100 * b / t, 100 * s / t, b / a }'
done
echo "linux: $linux"
echo "wine:  $windows/kymalo.exe"
