#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's installer and portable zip, from what cmake --install puts in one folder:
#   windows/package.sh BUILD_DIR
# gives BUILD_DIR/Kymalo-VERSION-win64-setup.exe and BUILD_DIR/Kymalo-VERSION-win64.zip. Before
# packing, it checks that the folder is whole and holds nothing more than it needs: every DLL that
# a shipped file loads is shipped or part of Windows, and every shipped DLL is loaded by a shipped
# file (the plugins, which Qt loads by name, aside).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
readonly Host=x86_64-w64-mingw32

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package: $build is not a configured build" >&2; exit 1; }
name=Kymalo-$version-win64
staging=$build/staging
folder=$staging/Kymalo
rm -rf "$staging"
cmake --install "$build" --prefix "$folder" >/dev/null
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec $Host-strip --strip-unneeded {} +

# The DLLs a file loads at its start, by name.
imports() { $Host-objdump -p "$1" | awk '/DLL Name:/ { print tolower($3) }'; }
# What Windows has in every installation: its own libraries and the C runtime's API sets.
windows_library() {
  case $1 in
    api-ms-win-*.dll | kernel32.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | \
      oleaut32.dll | advapi32.dll | comdlg32.dll | winspool.drv | msvcrt.dll | ws2_32.dll | \
      imm32.dll | winmm.dll | version.dll | netapi32.dll | userenv.dll | uxtheme.dll | \
      dwmapi.dll | d3d9.dll | d3d11.dll | dxgi.dll | dwrite.dll | d2d1.dll | setupapi.dll | \
      shlwapi.dll | comctl32.dll | wtsapi32.dll | authz.dll | mpr.dll | ntdll.dll | \
      shcore.dll | rpcrt4.dll | cfgmgr32.dll) return 0 ;;
  esac
  return 1
}
declare -A shipped loaded
while IFS= read -r -d '' file; do
  shipped[$(basename "${file,,}")]=$file
done < <(find "$folder" -name '*.dll' -print0)
missing=()
while IFS= read -r -d '' file; do
  for dll in $(imports "$file"); do
    loaded[$dll]=1
    [ -n "${shipped[$dll]-}" ] || windows_library "$dll" || missing+=("$(basename "$file") needs $dll")
  done
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)
unused=()
for dll in "${!shipped[@]}"; do
  case ${shipped[$dll]} in "$folder"/plugins/*) continue ;; esac
  [ -n "${loaded[$dll]-}" ] || unused+=("$dll")
done
if [ ${#missing[@]} -gt 0 ] || [ ${#unused[@]} -gt 0 ]; then
  [ ${#missing[@]} -eq 0 ] || printf 'package: not shipped: %s\n' "${missing[@]}" >&2
  [ ${#unused[@]} -eq 0 ] || printf 'package: shipped, loaded by nothing: %s\n' "${unused[@]}" >&2
  exit 1
fi

# Every file and folder once, in an order that gives the same archive each time, dated from the
# last commit.
stamp=$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)
find "$folder" -exec touch -h -d "@$stamp" {} +
rm -f "$build/$name.zip"
(cd "$staging" && find Kymalo -print | LC_ALL=C sort | zip -q -X -D -@ "$build/$name.zip")

# The uninstaller's list: files first, then folders from the deepest, each relative to $INSTDIR.
removal=$build/uninstall-files.nsh
{
  (cd "$folder" && find . -type f | LC_ALL=C sort) | sed 's|^\./||; s|/|\\|g; s|^|  Delete "$INSTDIR\\|; s|$|"|'
  (cd "$folder" && find . -mindepth 1 -type d | awk '{ print length($0) " " $0 }' | sort -rn | cut -d' ' -f2-) \
    | sed 's|^\./||; s|/|\\|g; s|^|  RMDir "$INSTDIR\\|; s|$|"|'
} >"$removal"
makensis -V2 -NOCD -DVERSION="$version" -DSTAGING="$folder" -DFILES="$removal" \
  -DICON="$here/../resources/mainicon.ico" -DOUTFILE="$build/$name-setup.exe" "$here/kymalo.nsi"
echo "package: $build/$name-setup.exe"
echo "package: $build/$name.zip"
