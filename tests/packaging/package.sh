# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of the Debian packages. package_files OUT SOURCE_DIR sets the paths of what
# dpkg-buildpackage made in OUT from the sources in SOURCE_DIR: $version, $architecture, $changes,
# $buildinfo, $dsc, $tarball, $deb (kymalo) and $dbgsym (kymalo-dbgsym), and $epoch, the time of
# the newest changelog entry, which dpkg-buildpackage gives the packages as SOURCE_DATE_EPOCH.
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-parsechangelog; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps --package)"
done

package_files() {
  local out=$1 source=$2
  version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
  epoch=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)
  architecture=$(dpkg --print-architecture)
  changes=$out/kymalo_${version}_$architecture.changes
  buildinfo=$out/kymalo_${version}_$architecture.buildinfo
  dsc=$out/kymalo_$version.dsc
  tarball=$out/kymalo_$version.tar.xz
  deb=$out/kymalo_${version}_$architecture.deb
  dbgsym=$out/kymalo-dbgsym_${version}_$architecture.deb
  local file
  for file in "$changes" "$buildinfo" "$dsc" "$tarball" "$deb" "$dbgsym"; do
    [ -f "$file" ] || { ls -l "$out" >&2; fail "dpkg-buildpackage made no ${file##*/} in $out"; }
  done
}
