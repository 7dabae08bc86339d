#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages as man shows them: rendered with every warning groff and man can give, none
# given; the whatis line lexgrog reads (what apropos and the menus of man show); and the English
# page names every key of the README's keyboard table.
# Usage: check-man.sh README ENGLISH_PAGE.gz [OTHER_PAGE.gz...]
set -euo pipefail
readme=$1 english=$2
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null 2>&1 && command -v lexgrog >/dev/null 2>&1 || { echo "man-db is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LC_ALL=C.UTF-8 MANWIDTH=80

for page in "$@"; do
  man --warnings=all -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$scratch/warnings" \
    || { cat "$scratch/warnings"; fail "man cannot render $page"; }
  [ ! -s "$scratch/warnings" ] || { cat "$scratch/warnings"; fail "man warns about $page"; }
  whatis=$(lexgrog "$page") || fail "lexgrog finds no name line in $page"
  echo "$whatis"
  case "$whatis" in *": \"kymalo - "?*) ;; *) fail "the name line of $page does not name kymalo" ;; esac
done

man -l "$english" 2>/dev/null | col -b >"$scratch/english.txt"
keys=$(sed -n '/^| Key | Does |$/,/^$/p' "$readme" | awk -F '|' 'NR > 2 && NF > 2 { gsub(/^ +| +$/, "", $2); print $2 }')
[ -n "$keys" ] || fail "no keyboard table in $readme"
while IFS= read -r key; do
  grep -qF "$key" "$scratch/english.txt" || fail "the manual page does not name the keys '$key' of the README"
done <<<"$keys"
echo "manual pages render without a warning; the English one names the README's $(wc -l <<<"$keys") rows of keys"
