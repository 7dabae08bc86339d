#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's piuparts on the upload's two binary packages, in a copy of the bare system: installed
# with what they depend on, removed, installed again over what removing left, and purged; after
# the purge nothing may be left that was not there before (in /tmp neither), no broken link, and
# no maintainer script may have failed.
# Usage: check-piuparts.sh CHROOT OUT SOURCE_DIR WORK_DIR
set -euo pipefail
chroot=$1 out=$2 source=$3 work=$4
source "$(dirname "$0")/package.sh"
package_files "$out" "$source"
[ "$(id -u)" -eq 0 ] || fail "piuparts needs root"
command -v piuparts >/dev/null 2>&1 || fail "piuparts is missing (scripts/install-deps --check-package)"
mkdir -p "$work"
log=$work/piuparts.log

status=0
# The packages are not in the archive, so there is no earlier version to upgrade from.
piuparts --existing-chroot="$chroot" --keep-sources-list --distribution=bookworm \
  --no-upgrade-test --install-remove-install --pedantic-purge-test --fail-on-broken-symlinks \
  --tmpdir="$work" --log-file="$log" "$changes" >/dev/null 2>&1 || status=$?
# What it found, without its greeting and its notes on the merged /usr.
grep -E ' (INFO|WARNING|ERROR|FAIL): ' "$log" \
  | grep -vE 'converted to .* by /usr merge|INFO: -+$|INFO: .*(glance what went wrong|FAQ)' \
  | sed -E 's/^[0-9ms.]+ //' || true
if [ "$status" -ne 0 ]; then
  echo "--- the end of $log:"
  tail -n 60 "$log"
  fail "piuparts fails (exit status $status)"
fi
grep -q 'INFO: PASS: All tests.' "$log" || fail "piuparts did not pass all its tests"
echo "piuparts: install, remove, install again and purge, in a bare bookworm, all passed"
