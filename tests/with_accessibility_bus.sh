#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test where Qt hands its accessibility events on as it does to a screen reader: on a
# real X server (Xvfb), in a D-Bus session of its own whose accessibility bus Qt joins, told that a
# screen reader listens. On Qt's offscreen platform no accessibility event is ever sent.
#   tests/with_accessibility_bus.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
for tool in dbus-run-session gdbus Xvfb; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] \
  || { echo "at-spi2-core is missing (scripts/install-deps installs it)"; exit 1; }
. "$(dirname "$0")/support/own_session_bus.sh"
in_own_session_bus "$0" "$@"
. "$(dirname "$0")/support/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb 1600x900x24 || exit 1
# Qt joins the accessibility bus once it runs, as a desktop's screen reader has it run.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress >/dev/null
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
