#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A bare Debian 12, as debootstrap's smallest variant makes it, with the archive's bookworm,
# bookworm-updates and bookworm-security as a freshly installed system has them, and up to date:
# the system the package is installed in by the checks that follow. Needs root and the Debian archive; another
# mirror can be named in KYMALO_DEBIAN_MIRROR and KYMALO_DEBIAN_SECURITY.
# Usage: make-chroot.sh DIR
set -euo pipefail
dir=$1
mirror=${KYMALO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${KYMALO_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "debootstrap and chroot need root"
command -v debootstrap >/dev/null 2>&1 || fail "debootstrap is missing (scripts/install-deps --check-package)"

# debootstrap mounts /proc and /sys inside the new system while it works: in a mount namespace of
# its own, they cannot outlive it if it is stopped half-way.
rm -rf --one-file-system "$dir"
unshare --mount --propagation private debootstrap --variant=minbase bookworm "$dir" "$mirror" >"$dir.log" 2>&1 \
  || { tail -n 30 "$dir.log"; fail "debootstrap could not make a bookworm system from $mirror"; }
cat >"$dir/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES
# Brought up to date as a user's system is, so that installing the package upgrades nothing that
# was there: purging it must then give the system back as it was.
unshare --mount --propagation private sh -c '
  mount -t proc proc "$1/proc" &&
  chroot "$1" apt-get -q update &&
  DEBIAN_FRONTEND=noninteractive chroot "$1" apt-get -q -y upgrade' sh "$dir" >>"$dir.log" 2>&1 \
  || { tail -n 30 "$dir.log"; fail "the bare system cannot be brought up to date"; }
echo "a bare bookworm, up to date, in $dir, from $mirror"
