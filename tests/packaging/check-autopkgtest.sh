#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's own autopkgtest (debian/tests), as Debian's CI runs it: Debian's autopkgtest, with
# its chroot runner, on the binary package, in a copy of the bare system, from the source package
# unpacked as dpkg-source unpacks it. autopkgtest installs the test's Depends there with apt, and
# runs each test from the source tree; every test must pass.
# Usage: check-autopkgtest.sh CHROOT OUT SOURCE_DIR WORK_DIR
set -euo pipefail
chroot=$1 out=$2 source=$3 work=$4
source "$(dirname "$0")/package.sh"
package_files "$out" "$source"
[ "$(id -u)" -eq 0 ] || fail "chroot needs root"
for tool in autopkgtest dpkg-source unshare; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps --check-package)"
done

# The mounts below are this process's own: they go when it ends, however it ends.
if [ -z "${KYMALO_PRIVATE_MOUNTS-}" ]; then
  KYMALO_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
rm -rf --one-file-system "$work" && mkdir -p "$work"
root=$work/root
cp -a "$chroot" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
dpkg-source --no-check -x "$dsc" "$work/source" >/dev/null

status=0
autopkgtest --output-dir="$work/out" "$work/source" "$deb" -- chroot "$root" >"$work/autopkgtest.log" 2>&1 \
  || status=$?
# What each test said, then its verdict.
sed -n '/^\(window\|[a-z-]*\) *\(PASS\|FAIL\|SKIP\)/p' "$work/out/summary" 2>/dev/null || true
for log in "$work"/out/*-stdout; do
  [ -f "$log" ] && sed "s/^/  ${log##*/}: /" "$log"
done
if [ "$status" -ne 0 ]; then
  echo "--- the end of $work/autopkgtest.log:"
  tail -n 60 "$work/autopkgtest.log"
  fail "autopkgtest fails (exit status $status)"
fi
echo "autopkgtest: every test of debian/tests passes on the installed package in a bare bookworm"
