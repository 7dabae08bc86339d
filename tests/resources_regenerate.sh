#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures and icons kept in resources/ are exactly what resources/generator draws: regenerated
# into a scratch folder, each must equal the stored file byte for byte.
#   resources_regenerate.sh GENERATOR RESOURCES_DIR
set -u
generator=$1
stored=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$generator" "$scratch" 2>"$scratch/stderr"; then
  echo "FAIL: the generator failed"
  cat "$scratch/stderr"
  exit 1
fi
status=0
for file in piconde.bmp piconde@2x.bmp mainicon.ico kymalo.ico icons/kymalo-16.png icons/kymalo-32.png; do
  if ! cmp -s "$scratch/$file" "$stored/$file"; then
    echo "FAIL: resources/$file differs from what the generator draws now"
    cmp "$scratch/$file" "$stored/$file" | head -n 1
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "every stored picture and icon is what the generator draws"
exit "$status"
