#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program writes no file, talks to nobody and starts no other process. Run idle for 2 s under
# strace, which follows every thread and child, it must open nothing for writing, create, rename or
# remove nothing, connect to no network address, and neither fork nor execute anything: only
# threads of its own. Reading (the libraries, the fonts, Qt's own configuration) is its business.
#   nothing_written.sh PROGRAM [x11]
# With x11, on a virtual X display rather than Qt's offscreen platform, and with no D-Bus session
# bus: there Qt's screen-reader bridge asks for one. Exits 77 (skipped) where this machine does not
# let strace trace, or x11 is asked for without Xvfb.
set -u
program=$1
platform=${2:-offscreen}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! strace -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here"
  exit 77
fi

# Qt insists on a private runtime directory and makes /tmp/runtime-$USER itself when it is given
# none. A fresh one, made before the trace starts, keeps Qt's own use of it apart from the program's.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A fresh, empty home: anything kept there for a later run would show up as a write.
export HOME=$scratch/home
mkdir "$HOME"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME DBUS_SESSION_BUS_ADDRESS
if [ "$platform" = x11 ]; then
  command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 77; }
  . "$(dirname "$0")/support/xvfb.sh"
  trap 'stop_xvfb; rm -rf "$scratch"' EXIT
  start_xvfb || exit 1
  unset QT_QPA_PLATFORM
else
  export QT_QPA_PLATFORM=offscreen
fi

trace=$scratch/trace
writes=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat
network=connect,socket
processes=execve,execveat,fork,vfork,clone,clone3
strace -f -ff -qq -s 1024 -o "$trace" -e trace="$writes,$network,$processes" \
  timeout -s TERM 2 "$program" </dev/null >/dev/null 2>"$scratch/stderr"
status=$?
if [ "$status" -ne 124 ]; then
  echo "FAIL: the program did not keep running for 2 s (status $status)"
  cat "$scratch/stderr"
  exit 1
fi

allowed="^(/dev/|$XDG_RUNTIME_DIR(/|\$))"
path_of() { sed -E 's/^[a-z0-9_]+\((AT_FDCWD|[0-9]+), |^[a-z0-9_]+\(//; s/^"([^"]*)".*/\1/'; }
found=0
report() {
  echo "FAIL: $1"
  found=1
}
# timeout, which strace starts and which starts the program, forks and executes by right; nothing
# else may. A thread is a clone that shares the process (CLONE_THREAD); any other clone, fork or
# vfork is a new process, and the one execve allowed is the program's own start.
timeout_trace=$(grep -l -m 1 '^execve(".*/timeout", ' "$trace".*)
program_started=0
while IFS=$'\t' read -r file line; do
  call=${line%%(*}
  [ "$file" = "$timeout_trace" ] && [[ $call =~ ^(execve|execveat|fork|vfork|clone|clone3)$ ]] && continue
  case $call in
  open | openat)
    flags=$(sed -E 's/.*", ([A-Z_|]+).*/\1/' <<<"$line")
    if grep -qE 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC' <<<"$flags"; then
      path=$(path_of <<<"$line")
      grep -qE "$allowed" <<<"$path" || report "opened for writing: $line"
    fi
    ;;
  creat | rename | renameat | renameat2 | unlink | unlinkat | mkdir | mkdirat)
    path=$(path_of <<<"$line")
    grep -qE "$allowed" <<<"$path" || report "changed the file system: $line"
    ;;
  connect)
    grep -qE 'sa_family=AF_INET6?[,}]' <<<"$line" && report "connected to the network: $line"
    ;;
  execve | execveat)
    if [ "$program_started" -eq 0 ] && [[ $line == "$call(\"$program\", "* ]]; then
      program_started=1
    else
      report "started a process: $line"
    fi
    ;;
  fork | vfork) report "started a process: $line" ;;
  clone | clone3)
    grep -qE '[=|]CLONE_THREAD[|,}]' <<<"$line" || report "started a process: $line"
    ;;
  esac
done < <(for file in "$trace".*; do sed "s|^|$file\t|" "$file"; done)

[ "$found" -eq 0 ] || exit 1
echo "$(cat "$trace".* | wc -l) calls traced in $(ls "$trace".* | wc -l) processes and threads: nothing written, nothing sent, no process started"
