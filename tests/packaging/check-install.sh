#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a scratch root, then the tree as the desktop sees it. The install is what
# any distribution takes: exactly the program, its manual pages, the menu entry, the icons and the
# listing; what belongs to one distribution (Debian's copyright file, changelog and lintian
# overrides) comes from that distribution's own packaging, not from here.
# Usage: check-install.sh CMAKE BUILD_DIR SOURCE_DIR HOMEPAGE
set -euo pipefail
cmake=$1 build=$2 source=$3 homepage=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" \
  || { cat "$scratch/install.log"; exit 1; }
"$(dirname "$0")/check-tree.sh" "$scratch/root" "$source" "$homepage"

expected="usr/bin/kymalo
usr/share/applications/kymalo.desktop
usr/share/icons/hicolor/16x16/apps/kymalo.png
usr/share/icons/hicolor/32x32/apps/kymalo.png
usr/share/icons/hicolor/scalable/apps/kymalo.svg
usr/share/man/fr/man1/kymalo.1
usr/share/man/man1/kymalo.1
usr/share/metainfo/io.github.kymalo.Kymalo.metainfo.xml"
installed=$(cd "$scratch/root" && find . ! -type d | sed 's#^\./##' | LC_ALL=C sort)
[ "$installed" = "$expected" ] \
  || fail "cmake --install puts other files in place than the generic ones:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"
echo "cmake --install: the program, its manual pages, menu entry, icons and listing, nothing else"
