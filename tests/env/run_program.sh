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
#   run_program.sh refuses PROGRAM [ENV_ARGUMENT...]
#                                      in the environment the caller gives, changed as env(1) does by
#                                      ENV_ARGUMENTs (NAME=VALUE, -u NAME): exit status 1, within two
#                                      minutes, and one line on stderr, which must match
#                                      KYMALO_EXPECTED_MESSAGE (an extended regular expression)
#   run_program.sh silent-display PROGRAM x11|wayland
#                                      the display takes connections and never answers: the same,
#                                      naming the display, within two minutes
#   run_program.sh slow-display PROGRAM
#                                      the X display (a virtual one) answers Qt only once a second
#                                      connection has had an answer: the window shows all the same,
#                                      and closing it ends the program with status 0 and no word
# The environment to run in (locale, scale, fonts, platform) comes from the caller.
set -u
mode=$1
program=$2

here=$(dirname "$0")
scratch=$(mktemp -d)
stand_in=
cleanup() {
  [ -z "$stand_in" ] || { kill "$stand_in" 2>/dev/null; wait "$stand_in" 2>/dev/null; }
  [ "$(type -t stop_xvfb)" = function ] && stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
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

# Runs the program, after the ENV_COMMAND words (env and its settings), with nothing on its input,
# and holds it to a refusal: ended by itself within two minutes, with status 1 and a single line on
# stderr that matches PATTERN (else NOT_SAID fails the test), and nothing left behind.
refused() { # PATTERN NOT_SAID ENV_COMMAND...
  local pattern=$1 not_said=$2 status
  shift 2
  "$@" timeout -s KILL 120 "$program" </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  [ "$status" -lt 128 ] || fail "killed by signal $((status - 128)), or still running two minutes on"
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
  grep -q -E "$pattern" "$scratch/stderr" || fail "$not_said"
  [ "$(wc -l <"$scratch/stderr")" -eq 1 ] || fail "more than a plain message"
  left_behind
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
refuses)
  shift 2
  refused "$KYMALO_EXPECTED_MESSAGE" "did not say what it must: $KYMALO_EXPECTED_MESSAGE" env "$@"
  echo "refused: $(head -n 1 "$scratch/stderr")"
  ;;
silent-display | slow-display)
  kind=${3:-x11}
  # The stand-in says the display's name on its first line once it takes connections.
  start_stand_in() {
    python3 "$here/../support/display_stand_in.py" "$@" >"$scratch/stand-in" &
    stand_in=$!
    for _ in $(seq 600); do
      [ -s "$scratch/stand-in" ] && break
      kill -0 "$stand_in" 2>/dev/null || break
      sleep 0.05
    done
    name=$(head -n 1 "$scratch/stand-in")
    [ -n "$name" ] || fail "the stand-in display did not start"
  }
  if [ "$mode" = slow-display ]; then
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
    . "$here/../support/xvfb.sh"
    start_xvfb || exit 1
    start_stand_in slow-x11 "${DISPLAY#:}"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$name" "$program" \
      </dev/null >"$scratch/stdout" 2>"$scratch/stderr" &
    kymalo=$!
    window=
    for _ in $(seq 1200); do
      window=$(xdotool search --onlyvisible --name '^Des Kymalo$' 2>/dev/null | head -n 1)
      [ -n "$window" ] && break
      kill -0 "$kymalo" 2>/dev/null || fail "ended before its window showed"
      sleep 0.1
    done
    [ -n "$window" ] || { kill "$kymalo"; fail "the window did not show within two minutes"; }
    python3 "$here/../support/close_window.py" "$window" || fail "could not ask the window to close"
    for _ in $(seq 1200); do kill -0 "$kymalo" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$kymalo" 2>/dev/null && { kill "$kymalo"; fail "still running two minutes after it was closed"; }
    wait "$kymalo"
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status, not 0"
    [ -s "$scratch/stderr" ] && fail "said something on stderr"
    left_behind
    echo "shown on a display that answered late, and closed"
    exit 0
  fi
  case $kind in
  x11)
    start_stand_in silent-x11
    run=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$name")
    expected="^kymalo: cannot show the window: the X display $name takes connections but does not answer them: it has said nothing for [0-9]+ seconds\. Check that its X server runs and is not stopped \(.*\), or set DISPLAY to another display\.$"
    ;;
  wayland)
    start_stand_in silent-wayland "$XDG_RUNTIME_DIR/kymalo-silent"
    run=(env -u DISPLAY WAYLAND_DISPLAY=kymalo-silent QT_QPA_PLATFORM=wayland)
    expected="^kymalo: cannot show the window: the Wayland display kymalo-silent takes connections but does not answer them: it has said nothing for [0-9]+ seconds\. Check that its compositor runs and is not stopped, or start Kymalo on another display\.$"
    ;;
  *) echo "unknown display kind $kind" >&2; exit 2 ;;
  esac
  refused "$expected" "no message that names the silent display and what to do" "${run[@]}"
  echo "gave up on the silent display: $(head -n 1 "$scratch/stderr")"
  ;;
*)
  echo "usage: $0 runs|no-display|unanswered-display|no-plugin|refuses|silent-display|slow-display PROGRAM" >&2
  exit 2
  ;;
esac
