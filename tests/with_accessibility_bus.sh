#!/usr/bin/env bash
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
# The session and the accessibility bus it starts on demand end with the test. That bus puts its
# socket in the runtime directory the session starts with, private here, so that no other test's
# bus takes its place.
if [ -z "${KYMALO_OWN_SESSION_BUS:-}" ]; then
  session_runtime=$(mktemp -d)
  chmod 700 "$session_runtime"
  trap 'rm -rf "$session_runtime"' EXIT
  XDG_RUNTIME_DIR=$session_runtime dbus-run-session -- env KYMALO_OWN_SESSION_BUS=1 bash "$0" "$@"
  exit
fi
. "$(dirname "$0")/support/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb 1600x900x24 || exit 1
# Qt joins the accessibility bus once it runs, as a desktop's screen reader has it run.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress >/dev/null
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
