# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the real program on a virtual X display (the tests, the
# screenshots, the benchmark). Xvfb picks a free display number itself and says which once it
# answers, so a script never guesses a number and never talks to somebody else's display.
#   start_xvfb [WIDTHxHEIGHTxDEPTH]   exports DISPLAY; returns 1, saying why, when Xvfb does not start
#   stop_xvfb                         ends it (also done on exit by the caller's trap, if it calls it)

XVFB_PID=

start_xvfb() {
  local screen=${1:-1600x900x24} ready log number
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps installs it)" >&2; return 1; }
  ready=$(mktemp)
  log=$(mktemp)
  # -displayfd: Xvfb takes the first free number and writes it there once it accepts clients.
  # -noreset: an X server otherwise resets each time its last client leaves. The reset forgets
  # what was set on the root window (the resource database with Xft.dpi, among others), and a
  # client that connects just then, the program or a helper meant to keep the server up, is turned
  # away ("unable to open display"): on a busy machine that happens.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$ready" >"$log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    [ -s "$ready" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  number=$(head -n 1 "$ready" | tr -dc '0-9')
  rm -f "$ready"
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    sed 's/^/  /' "$log" >&2
    rm -f "$log"
    stop_xvfb
    return 1
  fi
  rm -f "$log"
  export DISPLAY=:$number
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
