#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Looks at an installed tree (a DESTDIR or an unpacked package) as a desktop does: the menu entry,
# the command it runs and its manual pages, the icon it names in each size the menus ask for, and
# the software-centre listing that points back at the entry.
# Usage: check-tree.sh ROOT SOURCE_DIR HOMEPAGE   (ROOT holds usr/)
set -euo pipefail
root=$1 source=$2 homepage=$3
usr=$root/usr
fail() { echo "FAIL: $*" >&2; exit 1; }

entry=$usr/share/applications/kymalo.desktop
[ -f "$entry" ] || fail "no menu entry usr/share/applications/kymalo.desktop"
field() { sed -n "s/^$1=//p" "$entry" | head -n 1; }

# What the menus show is in English unless the desktop's language has its own line: French here.
for key in GenericName Comment Keywords; do
  [ -n "$(field "$key")" ] || fail "the menu entry has no $key"
  [ -n "$(field "$key\[fr\]")" ] || fail "the menu entry has no $key[fr] beside its $key"
done

command=$(field Exec | cut -d ' ' -f 1)
[ -n "$command" ] || fail "the menu entry has no Exec"
[ -x "$usr/bin/$command" ] || fail "the menu entry runs '$command', but usr/bin/$command is not an installed program"

# Compressed in a Debian package, as they are not in CMake's install.
for manuals in man/man1 man/fr/man1; do
  [ -f "$usr/share/$manuals/$command.1.gz" ] || [ -f "$usr/share/$manuals/$command.1" ] \
    || fail "no manual page usr/share/$manuals/$command.1 (nor .1.gz)"
done

icon=$(field Icon)
[ -n "$icon" ] || fail "the menu entry has no Icon"
icons=$usr/share/icons/hicolor
for size in 16 32; do
  file=$icons/${size}x${size}/apps/$icon.png
  [ -f "$file" ] || fail "no ${size}x${size} icon at ${file#"$root"/}"
  cmp -s "$file" "$source/resources/icons/kymalo-$size.png" \
    || fail "${file#"$root"/} is not resources/icons/kymalo-$size.png"
done
cmp -s "$icons/scalable/apps/$icon.svg" "$source/resources/icons/kymalo.svg" \
  || fail "usr/share/icons/hicolor/scalable/apps/$icon.svg is missing or not resources/icons/kymalo.svg"

listing=$usr/share/metainfo/io.github.kymalo.Kymalo.metainfo.xml
[ -f "$listing" ] || fail "no listing usr/share/metainfo/io.github.kymalo.Kymalo.metainfo.xml"
grep -qF '<launchable type="desktop-id">kymalo.desktop</launchable>' "$listing" \
  || fail "the listing does not launch kymalo.desktop"
grep -qF "<url type=\"homepage\">$homepage</url>" "$listing" \
  || fail "the listing's home page is not $homepage"
# The developer as AppStream 1.0 names one, with an identifier; developer_name is deprecated.
sed -n '/<developer id="[a-z0-9.-]\+">/,/<\/developer>/p' "$listing" | grep -qE '<name>[^<]+</name>' \
  || fail "the listing names no <developer id=...> with its <name>"
! grep -q '<developer_name>' "$listing" || fail "the listing still has the deprecated <developer_name>"

# The listing against the tree it is installed in: this finds a launchable entry that is missing.
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli finds fault with the installed tree"
fi
echo "installed tree: menu entry, program, manual pages, icons and listing in place"
