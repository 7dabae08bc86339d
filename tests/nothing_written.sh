#!/usr/bin/env bash
# The program writes no file and talks to nobody. Run idle for 2 s under strace, it must open nothing
# for writing, create, rename or remove nothing, and connect to no network address. Reading (the
# libraries, the fonts, Qt's own configuration) is its business.
#   nothing_written.sh PROGRAM
# Exits 77 (skipped) where this machine does not let strace trace.
set -u
program=$1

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
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
export QT_QPA_PLATFORM=offscreen

trace=$scratch/trace
strace -f -ff -qq -s 1024 -o "$trace" \
  -e trace=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,connect,socket \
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
while IFS= read -r line; do
  call=${line%%(*}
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
  esac
done < <(cat "$trace".*)

[ "$found" -eq 0 ] || exit 1
echo "$(cat "$trace".* | wc -l) calls traced in $(ls "$trace".* | wc -l) processes and threads: nothing written, nothing sent"
