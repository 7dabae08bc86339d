# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the program where a screen reader would meet it. They need a D-Bus
# session of their own, gone with them: nothing reaches the machine's own session, and the
# accessibility bus the session starts on demand ends with it. That bus puts its socket in the
# runtime directory the session starts with, private here, so that no other test's bus (nor one in
# the home's cache) takes its place.
#   in_own_session_bus "$0" "$@"   runs the calling script again inside such a session and exits
#                                  with its status; returns at once when already inside one

in_own_session_bus() {
  [ -z "${KYMALO_OWN_SESSION_BUS:-}" ] || return 0
  local session_runtime status=0
  session_runtime=$(mktemp -d)
  chmod 700 "$session_runtime"
  XDG_RUNTIME_DIR=$session_runtime dbus-run-session -- env KYMALO_OWN_SESSION_BUS=1 bash "$@" \
    || status=$?
  rm -rf "$session_runtime"
  exit "$status"
}
