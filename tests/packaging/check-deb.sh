#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What dpkg-buildpackage made, as apt, dpkg and a user's system meet it: the upload's files; the
# binary package's control fields and what it asks apt to install with it; its files as dpkg would
# install them, with the permissions and times they get whatever the umask and clock of the build;
# and the debug symbols' package.
# Usage: check-deb.sh OUT SOURCE_DIR
set -euo pipefail
out=$1 source=$2
source "$(dirname "$0")/package.sh"
package_files "$out" "$source"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The upload: the source package, its build's record, and the two binary packages.
listed=$(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]\+ [^ ]\+ [^ ]\+ //p' "$changes" | LC_ALL=C sort)
expected=$(for file in "$dsc" "$tarball" "$buildinfo" "$deb" "$dbgsym"; do echo "${file##*/}"; done | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "${changes##*/} lists"$'\n'"$listed"$'\n'"not"$'\n'"$expected"
grep -qx 'Format: 3.0 (native)' "$dsc" || fail "${dsc##*/} is not of the format 3.0 (native)"

# The control fields, against what debian/control and debian/changelog say.
source_field() { sed -n "s/^$1:[[:space:]]*//p" "$source/debian/control" | head -n 1; }
control() { dpkg-deb -f "$1" "$2"; }
homepage=$(source_field Homepage)
for field in "Package kymalo" "Version $version" "Architecture $architecture" "Section education" \
             "Priority optional" "Maintainer $(source_field Maintainer)" "Homepage $homepage"; do
  name=${field%% *} value=${field#* }
  [ "$(control "$deb" "$name")" = "$value" ] || fail "$name is '$(control "$deb" "$name")', not '$value'"
done
[ "$(control "$dbgsym" Package)" = kymalo-dbgsym ] || fail "the debug package is named $(control "$dbgsym" Package)"
[ "$(control "$dbgsym" Depends)" = "kymalo (= $version)" ] \
  || fail "kymalo-dbgsym depends on '$(control "$dbgsym" Depends)', not on this very kymalo"

dpkg-deb -x "$deb" "$scratch/root"
"$(dirname "$0")/check-tree.sh" "$scratch/root" "$source" "$homepage"
metainfo=$scratch/root/usr/share/metainfo/io.github.kymalo.Kymalo.metainfo.xml
images=$(sed -n 's/.*<image>\(.*\)<\/image>.*/\1/p' "$metainfo")
[ -n "$images" ] || fail "the packaged listing shows no screenshots, though the package names a home page"
while IFS= read -r image; do
  case "$image" in "${homepage%/}"/*) ;; *) fail "the listing's screenshot $image is not beside the home page $homepage" ;; esac
done <<<"$images"
# The listing declares the licence of its metadata; the copyright file must give that file, which
# the source holds as its template, the same licence.
declared=$(sed -n 's:.*<metadata_license>\(.*\)</metadata_license>.*:\1:p' "$metainfo")
template=resources/io.github.kymalo.Kymalo.metainfo.xml.in
[ -f "$source/$template" ] || fail "the source has no $template"
copyrighted=$(awk -v file="$template" 'BEGIN { RS = "" }
  /(^|\n)Files:/ && index($0, file) {
    n = split($0, lines, "\n")
    for (i = 1; i <= n; i++) if (sub(/^License: */, "", lines[i])) print lines[i]
  }' "$scratch/root/usr/share/doc/kymalo/copyright")
[ -n "$declared" ] && [ "$copyrighted" = "$declared" ] \
  || fail "the listing declares its metadata $declared, the copyright file gives $template '${copyrighted:-no stanza}'"

# A relationship field as " name name ... ", without versions.
names() { echo " $(control "$deb" "$1" | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | tr '\n' ' ') "; }
depends=$(names Depends) recommends=$(names Recommends)
echo "Depends: $(control "$deb" Depends)"
echo "Recommends: $(control "$deb" Recommends)"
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
done < <(control "$deb" Depends | tr ',' '\n')
objdump -p "$program" | grep -qE 'RPATH|RUNPATH' && fail "the installed program carries a run path"

# As dpkg installs them, whatever the packager's umask: owned by root, directories 0755, files 0644,
# and 0755 for the program alone; and every time stamp the newest changelog entry's, whatever the
# clock of the build: the ar members, each tar member, and the gzip headers, which hold none.
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
# A gzip header holds no name and no time, and says the data was packed with the best compression,
# as Debian wants documentation packed.
gzip_header_has_no_time() {
  local bytes
  read -r -a bytes <<<"$(head -c 10 "$1" | od -An -tu1)"
  [ "${bytes[0]} ${bytes[1]}" = "31 139" ] || fail "$2 is not gzip data"
  (( (bytes[3] & 8) == 0 )) || fail "$2 keeps a file name in its gzip header"
  (( bytes[4] + bytes[5] + bytes[6] + bytes[7] == 0 )) || fail "$2 keeps a time in its gzip header"
  [ "${bytes[8]}" -eq 2 ] || fail "$2 is not compressed with gzip -9"
}
for package in "$deb" "$dbgsym"; do
  name=${package##*/}
  # An ar header is 60 bytes: the name in 16, then the time in 12, the mode at 40 in 8, the size at
  # 48 in 10.
  offset=8 total=$(stat -c %s "$package")
  while [ "$offset" -lt "$total" ]; do
    header=$(dd if="$package" iflag=skip_bytes,count_bytes skip="$offset" count=60 status=none)
    member=${header:0:16} time=${header:16:12} mode=${header:40:8} size=${header:48:10}
    member=${member%%/*} member=${member%% *} time=${time// /} mode=${mode// /} size=${size// /}
    [ "$time" = "$epoch" ] || fail "$name: the ar member $member is dated $time, not $epoch"
    [ "$mode" = 100644 ] || fail "$name: the ar member $member has the mode $mode"
    offset=$((offset + 60 + size + size % 2))
  done
  for part in control data; do
    case $part in
      control) members=$(dpkg-deb --ctrl-tarfile "$package" | tar -tv --full-time --utc -f -) ;;
      data) members=$(dpkg-deb --fsys-tarfile "$package" | tar -tv --full-time --utc -f -) ;;
    esac
    wrong=$(awk -v s="$stamp" '
      { mode = $1; owner = $2; path = $6 }
      owner != "root/root"                                  { print "owned by " owner ": " $0; next }
      $4 " " $5 != s                                        { print "dated " $4 " " $5 ": " $0; next }
      mode ~ /^d/ && mode != "drwxr-xr-x"                   { print $0; next }
      mode ~ /^l/                                           { next }
      mode ~ /^-/ && path == "./usr/bin/kymalo"             { if (mode != "-rwxr-xr-x") print $0; next }
      mode ~ /^-/ && mode != "-rw-r--r--"                   { print $0; next }
      mode !~ /^[dl-]/                                      { print "not a file: " $0 }' <<<"$members")
    [ -z "$wrong" ] || fail "$name: in its $part.tar:"$'\n'"$wrong"
  done
  dpkg-deb -x "$package" "$scratch/$name"
  while IFS= read -r -d '' compressed; do
    gzip_header_has_no_time "$compressed" "$name: ${compressed#"$scratch/$name/"}"
  done < <(find "$scratch/$name" -name '*.gz' -print0)
done

# Installed-Size is what dpkg counts: each file in whole KiB, each directory and link 1 KiB (its own
# control directory included), not the size of a disk block.
counted=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv -f - | awk '
  /^[dl]/ { kib += 1; next }
  { kib += int(($3 + 1023) / 1024) }
  END { print kib + 1 }')
[ "$(control "$deb" Installed-Size)" = "$counted" ] \
  || fail "Installed-Size is $(control "$deb" Installed-Size), where the files take $counted KiB"

echo "${deb##*/} and ${dbgsym##*/}: upload, control fields, relationships, files, modes and times in order"
