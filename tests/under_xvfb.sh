#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on a real X server (Xvfb) instead of Qt's offscreen platform, where what the
# screen shows comes back from the X server itself: the backing store's upload, a partial flush and
# a scaled screen are seen as a user sees them.
#   tests/under_xvfb.sh SCREEN PROGRAM [ARGUMENTS...]     SCREEN as WIDTHxHEIGHTxDEPTH
set -euo pipefail
screen=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
. "$(dirname "$0")/support/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb "$screen" || exit 1
export QT_QPA_PLATFORM=xcb
"$@"
