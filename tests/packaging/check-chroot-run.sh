#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a user gets: the package installed with apt into a copy of the bare system, with what it
# depends on and nothing else (no Recommends, so that whatever the program needs must be in
# Depends); the program run there by an ordinary user, on a virtual X server of this machine; its
# window, on each page and with a context menu open (Qt's own texts), pixel for pixel the same as
# this machine's build shows, and its waves moving once F5 starts them; the window closed as a window manager closes it, the program ending
# with status 0; nothing written in the user's home and no process left; then the package purged
# with what came with it, and the system file for file as before.
# The X server runs outside the chroot on purpose: an Xvfb installed inside would bring libraries
# and fonts of its own that could hide a missing dependency.
# Usage: check-chroot-run.sh CHROOT OUT SOURCE_DIR REFERENCE_PROGRAM WORK_DIR
set -euo pipefail
chroot=$1 out=$2 source=$3 reference=$4 work=$5
source "$(dirname "$0")/package.sh"
package_files "$out" "$source"
[ "$(id -u)" -eq 0 ] || fail "chroot needs root"
for tool in Xvfb xdotool import compare python3 unshare; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps --check-package)"
done
[ -x "$reference" ] || fail "no program $reference to compare the window with (make build)"

# The mounts below are this process's own: they go when it ends, however it ends.
if [ -z "${KYMALO_PRIVATE_MOUNTS-}" ]; then
  KYMALO_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$source/tests/support/xvfb.sh"
root=$work/root
rm -rf --one-file-system "$work" && mkdir -p "$work"
cp -a "$chroot" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
program_pid=
trap '[ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; stop_xvfb' EXIT
inside() { chroot "$root" "$@"; }
apt_inside() { DEBIAN_FRONTEND=noninteractive inside apt-get -q -y "$@" >>"$work/apt.log" 2>&1 \
                 || { tail -n 40 "$work/apt.log"; fail "apt-get $* fails in the chroot"; }; }

inside useradd --create-home --shell /bin/bash pupil
uid=$(inside id -u pupil)
install -d -m 0700 -o "$uid" -g "$uid" "$root/run/user/$uid"
apt_inside update

# The system as a list of what is there, with owner, mode and size (but a directory's, which grows
# with what it held and never shrinks); what apt and dpkg keep for themselves, logs and caches,
# the loader's cache and the runtime folders change with any install.
snapshot() {
  (cd "$root" && find . \( -path ./proc -o -path ./dev -o -path ./sys -o -path ./run -o -path ./tmp \
      -o -path ./var/lib/apt -o -path ./var/cache/apt -o -path ./var/lib/dpkg -o -path ./var/log \
      -o -path ./var/cache/debconf -o -path ./var/cache/ldconfig -o -path ./etc/ld.so.cache \) -prune \
      -o -type d -printf '%y %m %u:%g - %p\n' -o -printf '%y %m %u:%g %s %p\n' | LC_ALL=C sort -k 5)
}
snapshot >"$work/before.txt"
inside dpkg-query -W -f='${Package} ${Version}\n' >"$work/packages-before.txt"

cp "$deb" "$root/tmp/"
apt_inside install --no-install-recommends "/tmp/${deb##*/}"
inside dpkg-query -W -f='${Status}' kymalo | grep -q 'install ok installed' || fail "kymalo is not installed"
echo "installed with $(($(inside dpkg-query -W | wc -l) - $(wc -l <"$work/packages-before.txt"))) packages it needs"

# A scene: the first page as it opens, the second page, and the second page's legend with its
# context menu open, each shot when the screen has stopped changing; then the second page run.
readonly SecondTab="105 11" Legend="80 150" Away="1590 890"
shoot() {
  local file=$1 previous=$work/previous.png
  import -window root "$previous"
  for _ in $(seq 40); do
    sleep 0.25
    import -window root "$file"
    [ "$(compare -metric AE "$previous" "$file" null: 2>&1 || true)" = 0 ] && return 0
    mv "$file" "$previous"
  done
  fail "the screen does not settle for $file"
}
# Whether the screen leaves the picture $1 within five seconds.
moves() {
  local now=$work/now.png
  for _ in $(seq 20); do
    sleep 0.25
    import -window root "$now"
    [ "$(compare -metric AE "$1" "$now" null: 2>&1 || true)" = 0 ] || return 0
  done
  return 1
}
scene() {
  local name=$1 window
  shift
  "$@" >"$work/$name.log" 2>&1 &
  program_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Des Kymalo$' | head -n 1) || true
  [ -n "$window" ] || { cat "$work/$name.log"; fail "$name: no window appears"; }
  xdotool mousemove $Away
  shoot "$work/$name-first-page.png"
  read -r x y <<<"$SecondTab"; xdotool mousemove --window "$window" "$x" "$y" click 1 mousemove $Away
  shoot "$work/$name-second-page.png"
  read -r x y <<<"$Legend"; xdotool mousemove --window "$window" "$x" "$y" click 3
  shoot "$work/$name-context-menu.png"
  xdotool key Escape
  # F5 starts the page in front: its waves must move (the frames depend on the clock, so they are
  # not compared), and F5 again stops them.
  shoot "$work/$name-still.png"
  xdotool key F5
  moves "$work/$name-still.png" || { cat "$work/$name.log"; fail "$name: F5 starts no wave"; }
  xdotool key F5
  python3 "$source/tests/support/close_window.py" "$window"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || { cat "$work/$name.log"; fail "$name: the program ends with status $status"; }
}

start_xvfb 1600x900x24 || fail "Xvfb does not start"
mkdir -p "$work/reference-home" && install -d -m 0700 "$work/reference-runtime"
scene reference env -i PATH=/usr/bin:/bin HOME="$work/reference-home" LANG=C.UTF-8 \
  XDG_RUNTIME_DIR="$work/reference-runtime" DISPLAY="$DISPLAY" "$reference"
(cd "$root/home/pupil" && find . -printf '%y %m %s %p\n' | sort) >"$work/home-before.txt"
scene packaged chroot --userspec="$uid:$uid" "$root" env -i PATH=/usr/bin:/bin HOME=/home/pupil \
  USER=pupil LOGNAME=pupil LANG=C.UTF-8 XDG_RUNTIME_DIR="/run/user/$uid" DISPLAY="$DISPLAY" kymalo
stop_xvfb

for shot in first-page second-page context-menu; do
  differing=$(compare -metric AE "$work/reference-$shot.png" "$work/packaged-$shot.png" \
                "$work/difference-$shot.png" 2>&1 || true)
  [ "$differing" = 0 ] || fail "$shot: $differing pixels differ from this machine's build (see $work/*-$shot.png)"
done
echo "the packaged program's window, on both pages and with a context menu, is pixel for pixel this build's;"
echo "F5 sets its waves moving"

(cd "$root/home/pupil" && find . -printf '%y %m %s %p\n' | sort) >"$work/home-after.txt"
diff "$work/home-before.txt" "$work/home-after.txt" || fail "the program wrote in the user's home (above)"
for process in /proc/[0-9]*; do
  [ "$(readlink "$process/root" 2>/dev/null)" = "$(readlink -f "$root")" ] \
    && fail "a process is left running in the chroot: $(tr '\0' ' ' <"$process/cmdline")"
done

apt_inside purge --autoremove kymalo
inside dpkg-query -W -f='${Package} ${Version}\n' >"$work/packages-after.txt"
diff "$work/packages-before.txt" "$work/packages-after.txt" \
  || fail "purging kymalo does not take away what came with it (above)"
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the system is not as before the install (above)"
echo "installed, run by a user, purged: nothing of it left, nothing in the home"
