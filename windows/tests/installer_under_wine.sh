#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer from outside, as a user meets it, in a fresh Wine prefix on a virtual X
# display: it installs silently (/S) for this user, the installed program opens its window "Des
# Kymalo", F5 starts the page in front and Ctrl+Page Down turns to the other, whose red, green and
# blue curves then show and move; closing the window ends the program with status 0, and the
# uninstaller takes away everything the installer put there.
#   windows/tests/installer_under_wine.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
installer=$(ls "$build"/Kymalo-*-win64-setup.exe)
. "$here/../../tests/support/xvfb.sh"

prefix=$(mktemp -d)
program=
cleanup() {
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  stop_xvfb
  rm -rf "$prefix"
}
trap cleanup EXIT
fail() { echo "installer_under_wine: $*" >&2; exit 1; }
step() { echo "installer_under_wine: $(date +%T) $*"; }

start_xvfb 1600x900x24 || exit 1
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
wineboot --init >/dev/null 2>&1
wineserver --wait
# The title bar's glyphs are Marlett's; Wine's fonts go where Windows keeps its own.
ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"

windows_path() { wine cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }
local_programs=$(winepath -u "$(windows_path '%LOCALAPPDATA%')\\Programs\\Kymalo" 2>/dev/null)
start_menu=$(winepath -u "$(windows_path '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kymalo'
before=$(cd "$prefix" && find drive_c -path '*/Temp' -prune -o -print | LC_ALL=C sort)

step "installing $(basename "$installer") with /S"
wine "$installer" /S
wineserver --wait
[ -f "$local_programs/kymalo.exe" ] || fail "no kymalo.exe in $local_programs"
[ -f "$start_menu/Kymalo.lnk" ] || fail "no Start-menu entry in $start_menu"
wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' \
  || fail "no uninstaller listed under $uninstall_key"
wine reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q 'Kymalo' || fail "no name listed"

step "starting the installed program"
(cd "$local_programs" && exec wine ./kymalo.exe) >"$prefix/program.log" 2>&1 &
program=$!
# Without a window manager Wine draws no frame: the window is placed, not where its frame's corner
# would be on Windows, so only its title is looked for.
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Des Kymalo$' 2>/dev/null | head -n 1) \
  || fail "no window titled \"Des Kymalo\" appeared"
xdotool windowfocus --sync "$window"

# The charts of the page in front, where the curves are drawn.
chart_colours() {
  import -window "$window" -crop 793x329+170+50 png:- 2>/dev/null | convert - -unique-colors txt:- 2>/dev/null
}
chart_picture() { import -window "$window" -crop 793x329+170+50 rgb:- 2>/dev/null | md5sum; }
# Waits until the chart shows each colour, then until its picture changes.
shows_and_moves() {
  local colour first
  for colour in "$@"; do
    for _ in $(seq 100); do
      chart_colours | grep -qi "$colour" && continue 2
      sleep 0.2
    done
    fail "no curve of colour $colour"
  done
  first=$(chart_picture)
  for _ in $(seq 100); do
    [ "$(chart_picture)" != "$first" ] && return 0
    sleep 0.1
  done
  fail "the curves do not move"
}

[ -z "${KYMALO_SCREENSHOT-}" ] || import -window root "$KYMALO_SCREENSHOT.start.png"
step "F5 on the first page"
xdotool key --clearmodifiers F5
shows_and_moves '#FF0000'
step "Ctrl+Page Down, then F5 on the second page"
xdotool key --clearmodifiers ctrl+Next
sleep 0.5
xdotool key --clearmodifiers F5
shows_and_moves '#FF0000' '#008000' '#0000FF'

[ -z "${KYMALO_SCREENSHOT-}" ] || import -window root "$KYMALO_SCREENSHOT.running.png"
step "closing the window"
xdotool key --clearmodifiers alt+F4
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || { cat "$prefix/program.log" >&2; fail "the program ended with status $status"; }

step "uninstalling"
wine "$local_programs/uninstall.exe" /S
wineserver --wait
[ ! -e "$local_programs" ] || fail "left behind: $(find "$local_programs" | head -n 5)"
[ ! -e "$start_menu/Kymalo.lnk" ] || fail "the Start-menu entry is left behind"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller is still listed"
after=$(cd "$prefix" && find drive_c -path '*/Temp' -prune -o -print | LC_ALL=C sort)
left=$(comm -13 <(echo "$before") <(echo "$after") | grep -v -i 'Temp\|INetCache\|\.log$' || true)
[ -z "$left" ] || fail "files left behind: $left"
step "installed, ran, closed with status 0 and uninstalled without a trace"
