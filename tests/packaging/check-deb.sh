#!/usr/bin/env bash
# Builds the Debian package from the built tree, unpacks it as dpkg would install it, and checks
# where its files land and what it asks apt to install with it.
# Usage: check-deb.sh CPACK BUILD_DIR SOURCE_DIR HOMEPAGE MAINTAINER
set -euo pipefail
cpack=$1 build=$2 source=$3 homepage=$4 maintainer=$5
source "$(dirname "$0")/package.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_package "$scratch/out"
[ "${package##*/}" = "kymalo_1.0.0.0_$(dpkg --print-architecture).deb" ] || fail "the package is named ${package##*/}"

dpkg-deb -x "$package" "$scratch/root"
"$(dirname "$0")/check-tree.sh" "$scratch/root" "$source" "$homepage"

control() { dpkg-deb -f "$package" "$1"; }
[ "$(control Package)" = kymalo ] || fail "Package is '$(control Package)'"
[ "$(control Version)" = 1.0.0.0 ] || fail "Version is '$(control Version)'"
[ "$(control Section)" = education ] || fail "Section is '$(control Section)'"
[ "$(control Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(control Maintainer)', not '$maintainer'"
[ "$(control Homepage)" = "$homepage" ] || fail "Homepage is '$(control Homepage)', not '$homepage'"

# A relationship field as " name name ... ", without versions.
names() { echo " $(control "$1" | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | tr '\n' ' ') "; }
depends=$(names Depends) recommends=$(names Recommends)
echo "Depends: $(control Depends)"
echo "Recommends: $(control Recommends)"
needs() { case "$depends" in *" $1 "*) ;; *) fail "Depends does not name $1 ($2)" ;; esac; }
recommends() { case "$recommends" in *" $1 "*) ;; *) fail "Recommends does not name $1 ($2)" ;; esac; }

program=$scratch/root/usr/bin/kymalo
linked=" "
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
  linked+=" $owner "
done
# What Qt loads without linking it, and the font the layout is measured with.
needs qt6-qpa-plugins "the window-system plugins"
needs qt6-translations-l10n "Qt's own texts in French"
needs fonts-freefont-ttf "the window's font"
recommends xdg-utils "xdg-open opens the maker's site"
recommends qt6-wayland "the native Wayland plugin"

# A name without a version that another of the package's dependencies brings anyway says nothing,
# unless the program links a library of it itself: what it links, it depends on in its own name,
# as dpkg-shlibdeps has it.
while IFS= read -r entry; do
  case "$entry" in *"("*) continue ;; esac
  name=${entry//[[:space:]]/}
  case "$linked" in *" $name "*) continue ;; esac
  for other in $depends; do
    [ "$other" = "$name" ] && continue
    dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' "$other" 2>/dev/null | tr ',|' '\n\n' \
      | sed 's/(.*)//; s/:any//; s/[[:space:]]//g' | grep -qxF "$name" \
      && fail "Depends names $name, which $other depends on already"
  done
done < <(control Depends | tr ',' '\n')

objdump -p "$program" | grep -qE 'RPATH|RUNPATH' && fail "the installed program carries a run path"
echo "package ${package##*/}: files, control fields and relationships in order"
