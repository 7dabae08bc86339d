# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks that run the whole program under Xvfb.
#   needs_tools NAME TOOL...   ends the script, saying what is missing, unless every tool is there
#   cpu_ns PID                 the CPU time of every thread of a process, in nanoseconds: the
#                              scheduler's own count, finer than the clock ticks of /proc/PID/stat

needs_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
  done
}

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f", sum }'; }
