#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual display: a click on the wavelength picture reaches the desktop's URL
# opener with the maker's address. xdg-open is replaced by a recorder, so no browser starts.
#   tests/web_link_under_xvfb.sh path/to/kymalo expected-url
set -euo pipefail
program=$1
expected=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
. "$(dirname "$0")/support/xvfb.sh"
. "$(dirname "$0")/support/url_recorder.sh"
. "$(dirname "$0")/support/layout.sh"

work=$(mktemp -d)
cleanup() { kill "${kymalo:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
start_xvfb || exit 1

mkdir -m 700 "$work/runtime"
record_opened_urls "$work"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM
"$program" >/dev/null 2>&1 &
kymalo=$!
window=$(kymalo_window) || { echo "the window did not show"; exit 1; }
kymalo_click "$window" "$KymaloPicture"
for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done

opened=$(cat "$work/opened" 2>/dev/null || true)
if [ "$opened" != "$expected" ]; then
  echo "expected the desktop to be asked to open '$expected', got '$opened'"
  exit 1
fi
echo "the desktop was asked to open $opened"
