#!/usr/bin/env bash
# Debian's own checker on the package, pedantic: any error or warning fails. Its whole report is
# printed, the overridden tags with it, so that what the overrides hide stays in view.
# Usage: check-lintian.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2
source "$(dirname "$0")/package.sh"
command -v lintian >/dev/null 2>&1 || { echo "lintian is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_package "$scratch/out"
report=$scratch/lintian.txt
status=0
lintian --pedantic --display-info --display-experimental --show-overrides --fail-on error,warning \
  "$package" >"$report" 2>&1 || status=$?
cat "$report"
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings (exit status $status)"
if grep -E '^[EW]: ' "$report"; then
  fail "lintian reports the errors or warnings above"
fi
# An override that no longer matches would hide the next real finding of its tag.
if grep -E 'unused-override|mismatched-override' "$report"; then
  fail "an override in packaging/kymalo.lintian-overrides matches nothing"
fi
echo "lintian: no error and no warning in ${package##*/}"
