#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of ours is laid out as .clang-format says: the one style, kept by the tool.
#   formatted.sh SOURCE_DIR [CLANG_FORMAT]
# Prints what clang-format would change, file by file, and fails if anything.
set -euo pipefail
source=$1
clang_format=${2:-clang-format}
cd "$source"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
[ ${#files[@]} -gt 0 ] || { echo "no C++ files under $source"; exit 1; }
unformatted=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  if ! "$clang_format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
    diff -u "$file" <("$clang_format" "$file") | head -n 20 || true
  fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not as .clang-format lays it out (run: clang-format -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "${#files[@]} files laid out as .clang-format says"
