#!/usr/bin/env bash
# Builds the Debian package from the built tree, unpacks it as dpkg would install it, and checks
# where its files land and what it asks apt to install with it.
# Usage: check-deb.sh CPACK BUILD_DIR SOURCE_DIR MAKER_SITE
set -euo pipefail
cpack=$1 build=$2 source=$3 site=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb is not installed: no Debian package to check"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
package=$scratch/out/kymalo_1.0.0.0_$(dpkg --print-architecture).deb
[ -f "$package" ] || { ls "$scratch/out"; fail "no package named ${package##*/}"; }

dpkg-deb -x "$package" "$scratch/root"
"$(dirname "$0")/check-tree.sh" "$scratch/root" "$source" "$site"

control() { dpkg-deb -f "$package" "$1"; }
[ "$(control Package)" = kymalo ] || fail "Package is '$(control Package)'"
[ "$(control Version)" = 1.0.0.0 ] || fail "Version is '$(control Version)'"
[ "$(control Section)" = education ] || fail "Section is '$(control Section)'"
[ -n "$(control Maintainer)" ] || fail "no Maintainer"

depends=$(control Depends)
echo "Depends: $depends"
names=" $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | tr '\n' ' ') "
needs() { case "$names" in *" $1 "*) ;; *) fail "Depends does not name $1 ($2)" ;; esac; }

program=$scratch/root/usr/bin/kymalo
# Each library the program links must come with a package it depends on. ldd says where the loader
# finds it here; dpkg says which package put it there.
for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
  path=$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 }')
  [ -n "$path" ] || fail "the loader finds no $library"
  owner=
  for candidate in "$path" "$(readlink -f "$path")" "$(readlink -f "$path" | sed 's#^/usr##')"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d : -f 1) && [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || fail "no Debian package holds $library ($path)"
  needs "$owner" "it holds $library"
done
# What Qt loads without linking it, and the font the layout is measured with.
needs libqt6printsupport6 "QCustomPlot prints through it"
needs qt6-qpa-plugins "the window-system plugins"
needs fonts-freefont-ttf "the window's font"

objdump -p "$program" | grep -qE 'RPATH|RUNPATH' && fail "the installed program carries a run path"
echo "package ${package##*/}: files, control fields and Depends in order"
