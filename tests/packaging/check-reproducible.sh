#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of one commit, made by make package in two clones that differ in everything a
# packager's machine may differ in (see check-package.sh), give the same packages byte for byte:
# both binary packages and the source package. Only the build's own record (.buildinfo, which
# names the build's folder and time) and the .changes that lists its checksum may differ.
# Usage: check-reproducible.sh FIRST_CLONE SECOND_CLONE    (each with its build-package/)
set -euo pipefail
first=$1 second=$2
source "$(dirname "$0")/package.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The clones were checked out under different umasks, or the comparison proves nothing about it.
modes="$(stat -c %a "$first/debian/rules") $(stat -c %a "$second/debian/rules")"
[ "$modes" = "755 775" ] || fail "debian/rules has the modes $modes in the two clones, not 755 under umask 022 and 775 under 002"

package_files "$first/build-package" "$first"
made_first=("$dsc" "$tarball" "$deb" "$dbgsym")
package_files "$second/build-package" "$second"
made_second=("$dsc" "$tarball" "$deb" "$dbgsym")

names() { (cd "$1" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort); }
[ "$(names "$first/build-package")" = "$(names "$second/build-package")" ] \
  || fail "the two builds made different files:"$'\n'"$(diff <(names "$first/build-package") <(names "$second/build-package"))"

differ=0
for i in "${!made_first[@]}"; do
  one=${made_first[$i]} other=${made_second[$i]}
  if cmp -s "$one" "$other"; then
    echo "same bytes: ${one##*/} ($(sha256sum <"$one" | cut -c1-16)…)"
    continue
  fi
  differ=1
  echo "DIFFERENT: ${one##*/}"
  case "$one" in
    *.deb)
      diff <(dpkg-deb -I "$one") <(dpkg-deb -I "$other") || true
      diff <(dpkg-deb -c "$one") <(dpkg-deb -c "$other") || true
      rm -rf "$scratch/one" "$scratch/other"
      dpkg-deb -x "$one" "$scratch/one" && dpkg-deb -x "$other" "$scratch/other"
      diff -r "$scratch/one" "$scratch/other" || true
      ;;
    *.tar.*) diff <(tar -tvf "$one") <(tar -tvf "$other") || true ;;
    *) diff "$one" "$other" || true ;;
  esac
done
[ "$differ" -eq 0 ] || fail "the two clones' builds give different packages (above)"
echo "two clones, two folders, two umasks, two time zones: the same packages, byte for byte"
