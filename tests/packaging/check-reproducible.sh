#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of one commit, in two clones that differ in everything a packager's machine may differ
# in (see check-package.sh), the second made as a packager makes it, give the same binary packages
# byte for byte. Their source packages hold the same files, each with the same bytes, which are
# the commit's tracked files and nothing else: nothing untracked, nothing of git (.gitignore
# neither, which dpkg-source leaves out). The source tarballs themselves may differ in one way,
# which dpkg-source keeps on purpose: the group and others' write bits of a tree checked out under
# umask 002. Only the build's own record
# (.buildinfo, which names the build's folder and time) and the .changes that lists its checksum
# may differ beyond that.
# Usage: check-reproducible.sh FIRST_OUT FIRST_CLONE SECOND_OUT SECOND_CLONE COMMIT
set -euo pipefail
first_out=$1 first=$2 second_out=$3 second=$4 commit=$5
source "$(dirname "$0")/package.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The clones were checked out under different umasks, or the comparison proves nothing about it.
modes="$(stat -c %a "$first/debian/rules") $(stat -c %a "$second/debian/rules")"
[ "$modes" = "755 775" ] || fail "debian/rules has the modes $modes in the two clones, not 755 under umask 022 and 775 under 002"

package_files "$first_out" "$first"
binaries_first=("$deb" "$dbgsym") dsc_first=$dsc tarball_first=$tarball
package_files "$second_out" "$second"
binaries_second=("$deb" "$dbgsym") dsc_second=$dsc tarball_second=$tarball

names() { (cd "$1" && find . -maxdepth 1 -type f -name 'kymalo*' -printf '%f\n' | LC_ALL=C sort); }
[ "$(names "$first_out")" = "$(names "$second_out")" ] \
  || fail "the two builds made different files:"$'\n'"$(diff <(names "$first_out") <(names "$second_out"))"

differ=0
for i in "${!binaries_first[@]}"; do
  one=${binaries_first[$i]} other=${binaries_second[$i]}
  if cmp -s "$one" "$other"; then
    echo "same bytes: ${one##*/} ($(sha256sum <"$one" | cut -c1-16)…)"
    continue
  fi
  differ=1
  echo "DIFFERENT: ${one##*/}"
  diff <(dpkg-deb -I "$one") <(dpkg-deb -I "$other") || true
  diff <(dpkg-deb -c "$one") <(dpkg-deb -c "$other") || true
  rm -rf "$scratch/one" "$scratch/other"
  dpkg-deb -x "$one" "$scratch/one" && dpkg-deb -x "$other" "$scratch/other"
  diff -r "$scratch/one" "$scratch/other" || true
done
[ "$differ" -eq 0 ] || fail "the two clones' builds give different binary packages (above)"

# Each source tarball as its members: type, mode without the group's and others' write bits, the
# path below the top folder (named after the clone's folder), and for a file its SHA-256.
members() {
  python3 - "$1" <<'PYTHON'
import hashlib, sys, tarfile
with tarfile.open(sys.argv[1]) as tar:
    for member in tar:
        path = member.name.split("/", 1)[1] if "/" in member.name else ""
        digest = hashlib.sha256(tar.extractfile(member).read()).hexdigest() if member.isfile() else "-"
        kind = "d" if member.isdir() else "f" if member.isfile() else "l" if member.issym() else "?"
        print(kind, oct(member.mode & 0o7755), path or ".", digest)
PYTHON
}
members "$tarball_first" | LC_ALL=C sort -k 3 >"$scratch/first-members"
members "$tarball_second" | LC_ALL=C sort -k 3 >"$scratch/second-members"
diff "$scratch/first-members" "$scratch/second-members" \
  || fail "the two source packages do not hold the same files (above: first <, second >)"
awk '$1 == "f" { print $3 }' "$scratch/first-members" | LC_ALL=C sort >"$scratch/packed"
# but git's own files, which dpkg-source leaves out of every source package.
git -C "$first" ls-tree -r --name-only "$commit" | grep -vE '(^|/)\.git(ignore|attributes|modules)$' \
  | LC_ALL=C sort >"$scratch/tracked"
diff "$scratch/tracked" "$scratch/packed" \
  || fail "the source package does not hold exactly the commit's tracked files (above: tracked <, packed >)"
# The .dsc names the tarball's checksums and size, which follow its bytes; nothing else may differ.
sed '/^ [0-9a-f]\{32,\} [0-9]\+ /d' "$dsc_first" >"$scratch/first.dsc"
sed '/^ [0-9a-f]\{32,\} [0-9]\+ /d' "$dsc_second" >"$scratch/second.dsc"
diff "$scratch/first.dsc" "$scratch/second.dsc" || fail "the two .dsc files differ beyond the tarball's checksums (above)"
if cmp -s "$tarball_first" "$tarball_second"; then
  echo "same bytes: ${tarball_first##*/} and ${dsc_first##*/}"
else
  echo "same files in ${tarball_first##*/}, $(wc -l <"$scratch/tracked") of them, the commit's tracked files;"
  echo "  its bytes differ only as dpkg-source keeps the umask-002 clone's group-writable modes"
fi
echo "make package and a packager's dpkg-buildpackage, in two folders, under two umasks, clocks and time zones:"
echo "the same binary packages, byte for byte, from the same sources"
