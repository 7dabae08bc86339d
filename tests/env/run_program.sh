#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program as a user would and judges what that user would see.
#   run_program.sh runs PROGRAM        still running after 2 s, and nothing printed; or, where
#                                      KYMALO_EXPECTED_MESSAGE (an extended regular expression) is
#                                      set, that one line and nothing else
#   run_program.sh no-display PROGRAM  with no display of any kind: a plain message on stderr that
#                                      says no display is set, and exit status 1, not a crash
#   run_program.sh unanswered-display PROGRAM
#                                      DISPLAY names an X display nobody serves: the same, naming it
#   run_program.sh no-plugin PROGRAM   told to use a display system Qt has no plugin for: the same,
#                                      and the message says that plugin is missing and which are there
# The environment to run in (locale, scale, fonts, platform) comes from the caller.
set -u
mode=$1
program=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A private runtime directory of its own, a fresh home and a fresh temporary directory: whatever the
# program leaves behind shows there.
export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home TMPDIR=$scratch/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$TMPDIR"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
left_behind() {
  local left
  left=$(find "$HOME" "$TMPDIR" -mindepth 1 | sed "s|^$scratch/||")
  [ -z "$left" ] || fail "left behind: $left"
}

fail() {
  echo "FAIL: $*"
  sed 's/^/  stderr: /' "$scratch/stderr"
  exit 1
}

case $mode in
runs)
  timeout -s TERM 2 "$program" </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  # 124: timeout had to stop it, so it was still running.
  [ "$status" -eq 124 ] || fail "ended on its own within 2 s, with status $status"
  # The offscreen platform states what it cannot do (size hints, opacity); that is Qt's, not ours.
  said=$(grep -v -E '^This plugin does not support ' "$scratch/stderr")
  if [ -n "${KYMALO_EXPECTED_MESSAGE-}" ]; then
    grep -q -E "$KYMALO_EXPECTED_MESSAGE" <<<"$said" || fail "did not say what it must: $KYMALO_EXPECTED_MESSAGE"
    [ "$(grep -c . <<<"$said")" -eq 1 ] || fail "said more than that one line"
  elif [ -n "$said" ]; then
    fail "printed on stderr"
  fi
  [ -s "$scratch/stdout" ] && fail "printed on stdout: $(head -c 200 "$scratch/stdout")"
  left_behind
  if [ -n "${KYMALO_EXPECTED_MESSAGE-}" ]; then
    echo "still running after 2 s, having said: $said"
  else
    echo "still running after 2 s, and silent"
  fi
  ;;
no-display)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout -s KILL 20 "$program" \
    </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  [ "$status" -lt 128 ] || fail "killed by signal $((status - 128))"
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
  grep -q '^kymalo: cannot show the window: no display is set' "$scratch/stderr" ||
    fail "no message that says no display is set"
  grep -q -i 'could not connect\|could be reached\|does not answer' "$scratch/stderr" &&
    fail "blames a display, though none is named"
  [ "$(wc -l <"$scratch/stderr")" -eq 1 ] || fail "more than a plain message"
  left_behind
  echo "stopped at once: $(head -n 1 "$scratch/stderr")"
  ;;
unanswered-display)
  # X displays are served at /tmp/.X11-unix/X<number>, or an abstract socket of that name, by a
  # server that answers there; this number is far above any that Xvfb or a desktop picks.
  display=:64999
  [ -e /tmp/.X11-unix/X64999 ] && fail "a display $display exists here after all"
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=$display timeout -s KILL 20 "$program" \
    </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  [ "$status" -lt 128 ] || fail "killed by signal $((status - 128))"
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
  grep -q "^kymalo: cannot show the window: the X display $display does not answer\. " "$scratch/stderr" ||
    fail "no message that names the display that did not answer"
  [ "$(wc -l <"$scratch/stderr")" -eq 1 ] || fail "more than a plain message"
  left_behind
  echo "stopped at once: $(head -n 1 "$scratch/stderr")"
  ;;
no-plugin)
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=kymalo-nowhere timeout -s KILL 20 "$program" \
    </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  [ "$status" -lt 128 ] || fail "killed by signal $((status - 128))"
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
  message=$(cat "$scratch/stderr")
  grep -q 'plugin "kymalo-nowhere" is missing' <<<"$message" || fail "no message that names the missing plugin"
  # Qt always has these two; the list must be the one Qt has, not a guess.
  grep -q 'offscreen' <<<"$message" && grep -q 'xcb' <<<"$message" || fail "no list of the plugins there are"
  grep -qi 'no display could be reached' <<<"$message" && fail "blames the display, not the plugin"
  [ "$(wc -l <"$scratch/stderr")" -eq 1 ] || fail "more than a plain message"
  left_behind
  echo "stopped at once: $(head -n 1 "$scratch/stderr")"
  ;;
*)
  echo "usage: $0 runs|no-display|unanswered-display|no-plugin PROGRAM" >&2
  exit 2
  ;;
esac
