#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Given no runtime directory that Qt takes, the program leaves none behind: Qt itself would make
# $TMPDIR/runtime-$USER (or the missing directory named) and keep it after the program. Run on a
# virtual X display with a fresh home and a fresh TMPDIR, both pages started, under strace, which
# follows every thread: the program makes one directory of its own, in TMPDIR, and removes it
# again, whichever way it ends; it changes nothing else, and leaves the directory it was given as
# it found it.
#   runtime_directory.sh PROGRAM CASE WAY
# CASE, what XDG_RUNTIME_DIR is:
#   unset          not set at all
#   another-users  a directory of another user (root's, or nobody's when run as root)
#   mode-0777      a directory of ours that everybody may write to
#   missing        a path where nothing is
# WAY, how the program ends:
#   closed          its window is closed: status 0, nothing said
#   terminated      SIGTERM: it dies of it, as it would have, nothing said
#   hangup          SIGHUP, as a terminal closing sends it: the same
#   hangup-ignored  started under nohup, which ignores SIGHUP: a SIGHUP changes nothing, and its
#                   window, closed afterwards, ends it with status 0
#   display-lost    the X server goes away: status 1, and one line that says so
# Exits 77 (skipped) where this machine lacks Xvfb or xdotool, or strace cannot trace here.
set -u
program=$1
case_name=$2
way=$3
here=$(dirname "$0")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "strace cannot trace here"; exit 77; }
. "$here/../support/xvfb.sh"
. "$here/../support/layout.sh"

work=$(mktemp -d)
straced=
cleanup() {
  [ -n "$straced" ] && kill "$straced" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  sed "s/^/  stderr: /" "$work/stderr" 2>/dev/null
  exit 1
}

mkdir "$work/home" "$work/tmp"
run=(env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS
     -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME
     HOME="$work/home" TMPDIR="$work/tmp")
given=
case $case_name in
unset) ;;
another-users)
  if [ "$(id -u)" -eq 0 ]; then
    given=$work/nobodys
    mkdir -m 700 "$given"
    chown 65534 "$given"
  else
    given=/
  fi
  ;;
mode-0777)
  given=$work/open
  mkdir "$given"
  chmod 0777 "$given"
  ;;
missing) given=$work/missing ;;
*) echo "unknown case $case_name" >&2; exit 2 ;;
esac
[ -n "$given" ] && run+=(XDG_RUNTIME_DIR="$given")
# LeakSanitizer cannot look at a process that strace traces, and ends it with status 1 instead: in
# the sanitizer build its check is left to the tests that run the program untraced.
run+=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
# What the given directory is before: owner, mode and what it holds.
state_of() { [ -e "$1" ] && { stat -c '%u %a' "$1"; ls -A "$1"; } || echo "nothing"; }
[ -n "$given" ] && before=$(state_of "$given")

start_xvfb || exit 1
trace=$work/trace
calls=mkdir,mkdirat,rmdir,unlink,unlinkat,rename,renameat,renameat2,creat,open,openat
calls+=,chmod,fchmod,fchmodat,chown,fchown,fchownat,lchown
launcher=()
[ "$way" = hangup-ignored ] && launcher=(nohup)
strace -f -ff -qqq -s 1024 -o "$trace" -e trace="$calls" "${run[@]}" "${launcher[@]}" "$program" \
  </dev/null >"$work/stdout" 2>"$work/stderr" &
straced=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1)
[ -n "$window" ] || fail "the window did not show"
kymalo=$(xdotool getwindowpid "$window")
for point in "$KymaloStartOnFirstPage" "$KymaloSecondTab" "$KymaloStartOnSecondPage"; do
  kymalo_click "$window" "$point"
  sleep 0.3
done

case $way in
closed)
  python3 "$here/../support/close_window.py" "$window" || fail "could not ask the window to close"
  expected_status=0
  ;;
terminated)
  kill -TERM "$kymalo"
  expected_status=$((128 + 15))
  ;;
hangup)
  kill -HUP "$kymalo"
  expected_status=$((128 + 1))
  ;;
hangup-ignored)
  # The signal is pending once kill returns, and is taken before the program reads the request
  # to close that follows: had it ended the program, the status says so (the request then finds
  # no window, and is left unsent).
  kill -HUP "$kymalo"
  python3 "$here/../support/close_window.py" "$window" 2>/dev/null
  expected_status=0
  ;;
display-lost)
  stop_xvfb
  expected_status=1
  ;;
*) echo "unknown way $way" >&2; exit 2 ;;
esac
for _ in $(seq 300); do kill -0 "$straced" 2>/dev/null || break; sleep 0.1; done
kill -0 "$straced" 2>/dev/null && fail "still running 30 s on"
# strace ends as the program did: with its status, or by the same signal.
wait "$straced"
status=$?
straced=
[ "$status" -eq "$expected_status" ] || fail "ended with status $status, not $expected_status"
if [ "$way" = display-lost ]; then
  [ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q '^kymalo: the window is gone: ' "$work/stderr" ||
    fail "did not say, in one line, that the window is gone"
else
  [ -s "$work/stderr" ] && fail "said something on stderr"
fi

left=$(find "$work/home" "$work/tmp" -mindepth 1 | sed "s|^$work/||")
[ -z "$left" ] || fail "left behind: $left"
if [ -n "$given" ]; then
  after=$(state_of "$given")
  [ "$after" = "$before" ] || fail "the runtime directory it was given changed: was '$before', is '$after'"
fi

# From the trace: the directories made and removed, and any other change to the file system
# (files created, removed or renamed, modes and owners changed) outside /dev.
path_of() { sed -E 's/^[a-z0-9_]+\((AT_FDCWD, |[0-9]+, )?"([^"]*)".*/\2/'; }
made=()
removed=()
others=()
while IFS= read -r line; do
  # strace's own notes: a signal that came (---), a thread or process that ended (+++).
  [[ $line == "---"* || $line == "+++"* ]] && continue
  call=${line%%(*}
  succeeded=0
  [[ $line =~ \)\ +=\ 0$ ]] && succeeded=1
  path=$(path_of <<<"$line")
  case $call in
  mkdir | mkdirat) [ "$succeeded" -eq 1 ] && made+=("$path") ;;
  rmdir) [ "$succeeded" -eq 1 ] && removed+=("$path") ;;
  open | openat)
    grep -qE 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC' <<<"$line" && [[ $path != /dev/* ]] && others+=("$line")
    ;;
  chmod | fchmodat)
    # The one change allowed: the mode of the directory the program has just made.
    [ "${#made[@]}" -gt 0 ] && [ "$path" = "${made[-1]}" ] || others+=("$line")
    ;;
  *) others+=("$line") ;;
  esac
done < <(cat "$trace".*)

[ "${#others[@]}" -eq 0 ] || fail "changed the file system: $(printf '\n  %s' "${others[@]}")"
[ "${#made[@]}" -eq 1 ] || fail "made ${#made[@]} directories, not one: ${made[*]}"
[[ ${made[0]} == "$work/tmp/"* ]] || fail "made ${made[0]}, outside TMPDIR"
[ "${removed[*]}" = "${made[0]}" ] || fail "made ${made[0]}, removed: ${removed[*]}"
echo "ended with status $status; made ${made[0]#"$work/"} and removed it, and left the rest as it was"
