#!/usr/bin/env bash
# Starts the real program as a user would and judges what that user would see.
#   run_program.sh runs PROGRAM        still running after 2 s, and nothing printed
#   run_program.sh no-display PROGRAM  with no display of any kind: a plain message on stderr and
#                                      exit status 1, not a crash
#   run_program.sh no-plugin PROGRAM   told to use a display system Qt has no plugin for: the same,
#                                      and the message says that plugin is missing and which are there
# The environment to run in (locale, scale, fonts, platform) comes from the caller.
set -u
mode=$1
program=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Without a private runtime directory Qt says so on stderr, which says nothing about the program.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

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
  if grep -v -E '^This plugin does not support ' "$scratch/stderr" | grep -q .; then
    fail "printed on stderr"
  fi
  [ -s "$scratch/stdout" ] && fail "printed on stdout: $(head -c 200 "$scratch/stdout")"
  echo "still running after 2 s, and silent"
  ;;
no-display)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout -s KILL 20 "$program" \
    </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  [ "$status" -lt 128 ] || fail "killed by signal $((status - 128))"
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
  grep -qi 'display' "$scratch/stderr" || fail "no message that names the missing display"
  [ "$(wc -l <"$scratch/stderr")" -le 2 ] || fail "more than a plain message"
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
  [ "$(wc -l <"$scratch/stderr")" -le 2 ] || fail "more than a plain message"
  echo "stopped at once: $(head -n 1 "$scratch/stderr")"
  ;;
*)
  echo "usage: $0 runs|no-display|no-plugin PROGRAM" >&2
  exit 2
  ;;
esac
