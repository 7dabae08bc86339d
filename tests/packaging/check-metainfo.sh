#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The software-centre listing as CMake makes it for each kind of home page: the address it names,
# and the screenshots, which are the README's pictures served beside a home page that is set, and
# which are left out when none is (the maker's site has no such pictures). Each listing must also
# pass appstreamcli.
# Usage: check-metainfo.sh CMAKE SOURCE_DIR MAKER_SITE
set -euo pipefail
cmake=$1 source=$2 maker_site=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# KYMALO_HOMEPAGE | the listing's home page | the screenshots' folder (none: no screenshots)
cases=(
  "|https://$maker_site|"
  "https://example.org/kymalo|https://example.org/kymalo|https://example.org/kymalo"
  "https://example.org/kymalo/|https://example.org/kymalo/|https://example.org/kymalo"
)

# Only the configure step makes the listing; the three run side by side.
for i in "${!cases[@]}"; do
  IFS='|' read -r homepage _ _ <<<"${cases[$i]}"
  "$cmake" -S "$source" -B "$scratch/$i" -DKYMALO_BUILD_TESTS=OFF -DKYMALO_BUILD_BENCH=OFF \
    -DBUILD_TESTING=OFF "-DKYMALO_MAKER_SITE=$maker_site" "-DKYMALO_HOMEPAGE=$homepage" \
    >"$scratch/$i.log" 2>&1 &
done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
[ "$failed" -eq 0 ] || { cat "$scratch"/*.log; fail "a configuration failed"; }

pictures=$(cd "$source/docs" && ls screenshot-*.png)
for i in "${!cases[@]}"; do
  IFS='|' read -r homepage url folder <<<"${cases[$i]}"
  listing=$scratch/$i/resources/io.github.kymalo.Kymalo.metainfo.xml
  [ -f "$listing" ] || fail "KYMALO_HOMEPAGE='$homepage': no listing made"
  grep -qF "<url type=\"homepage\">$url</url>" "$listing" \
    || fail "KYMALO_HOMEPAGE='$homepage': the listing's home page is not $url"
  images=$(sed -n 's/.*<image>\(.*\)<\/image>.*/\1/p' "$listing")
  if [ -z "$folder" ]; then
    [ -z "$images" ] && ! grep -q '<screenshot' "$listing" \
      || fail "KYMALO_HOMEPAGE='$homepage': the listing shows screenshots: $images"
  else
    expected=$(for picture in $pictures; do echo "$folder/$picture"; done | sort)
    [ "$(sort <<<"$images")" = "$expected" ] \
      || fail "KYMALO_HOMEPAGE='$homepage': the screenshots are"$'\n'"$images"$'\n'"not the pictures in docs/:"$'\n'"$expected"
  fi
  appstreamcli validate --no-net "$listing" >"$scratch/$i.validate" 2>&1 \
    || { cat "$scratch/$i.validate"; fail "KYMALO_HOMEPAGE='$homepage': appstreamcli finds fault with the listing"; }
  echo "KYMALO_HOMEPAGE='$homepage': home page $url, ${images:-no screenshots}" | tr '\n' ' '
  echo
done
