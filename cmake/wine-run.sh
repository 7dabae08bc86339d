#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the build under Wine, as CMake's emulator for the tests:
#   wine-run.sh WINEPREFIX DLL_FOLDERS PROGRAM [ARGUMENT...]
# WINEPREFIX is the build's own, made on first use; DLL_FOLDERS (colon-separated host paths) are
# where Wine looks for the DLLs the program needs. The program's exit status is this script's.
set -euo pipefail
export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# No prompt to install Wine's .NET and HTML engines, which nothing here uses.
export WINEDLLOVERRIDES="mscoree,mshtml="
dll_folders=$2
shift 2

path=
IFS=: read -r -a folders <<<"$dll_folders"
for folder in "${folders[@]}"; do
  [ -n "$folder" ] && path+="${path:+;}Z:${folder//\//\\}"
done
export WINEPATH=$path

# Wine keeps Qt's variables of the host (QT_*) from Windows programs; it hands on each one given
# as WINEQT_*. The tests' own settings (the platform, the scale) are meant for the program.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
# Qt's offscreen platform on Windows reads fonts from one folder only: Wine's, where MS Sans Serif is.
[ -n "${QT_QPA_FONTDIR-}" ] || export WINEQT_QPA_FONTDIR='Z:\usr\share\wine\fonts'
# Qt's tests and messages go to the debugger's output where the program has no console, as a
# program started by Wine from a pipe has not.
export WINEQT_FORCE_STDERR_LOGGING=1

# The prefix is made once, under a lock, since CTest starts several programs at a time. Its
# windows are those of Wine's null display driver: the tests draw offscreen, and Qt's event loop
# still needs a window of its own, which the null driver gives without an X display.
mkdir -p "$WINEPREFIX"
if [ ! -e "$WINEPREFIX/.kymalo-ready" ]; then
  exec 9>"$WINEPREFIX/.kymalo-lock"
  flock 9
  if [ ! -e "$WINEPREFIX/.kymalo-ready" ]; then
    DISPLAY= wineboot --init >/dev/null 2>&1
    DISPLAY= wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    # Wine's own fonts (MS Sans Serif, Tahoma, Marlett ...) where Windows keeps its fonts and
    # Wine's registry names them; this Wine does not load them from its own folder.
    ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    wineserver --wait
    touch "$WINEPREFIX/.kymalo-ready"
  fi
  exec 9>&-
fi
# Wine says nothing of its own failures under WINEDEBUG=-all (a prefix or a server it could not
# use, a DLL it could not load): the status, and how soon it came, tell them from a test's.
started=$(date +%s%N)
status=0
wine "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "wine-run: $(basename "$1") ended with status $status after $((($(date +%s%N) - started) / 1000000)) ms" >&2
fi
exit "$status"
