#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds' page_pictures, the same scripted use: every picture must be the same, byte for byte.
#   same_pictures.sh REFERENCE_PROGRAM PROGRAM
set -euo pipefail
reference=$1
program=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/reference" "$scratch/this"
"$reference" "$scratch/reference"
"$program" "$scratch/this"
count=$(find "$scratch/this" -name '*.png' | wc -l)
[ "$count" -gt 0 ] || { echo "FAIL: no pictures"; exit 1; }
status=0
for picture in "$scratch/reference"/*.png; do
  name=${picture##*/}
  if ! cmp -s "$picture" "$scratch/this/$name"; then
    echo "FAIL: $name differs from the reference build's"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$count pictures, each the same as the reference build's"
exit "$status"
