#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's own checker on the whole upload (the source package, both binary packages, the build's
# record), pedantic: any error or warning fails. Its whole report is printed, the overridden tags
# with it, so that what an override hides stays in view; each override in debian/ must say why in
# a comment above it, and one that no longer matches anything fails too, since it would hide the
# next real finding of its tag.
# Usage: check-lintian.sh OUT SOURCE_DIR
set -euo pipefail
out=$1 source=$2
source "$(dirname "$0")/package.sh"
package_files "$out" "$source"
command -v lintian >/dev/null 2>&1 || fail "lintian is missing (scripts/install-deps --check-package)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

while IFS= read -r -d '' overrides; do
  unexplained=$(awk '
    /^[[:space:]]*$/ { explained = 0; next }
    /^#/ { explained = 1; next }
    !explained { print FILENAME ":" FNR ": " $0 }' "$overrides")
  [ -z "$unexplained" ] || fail "overrides without a comment above them that says why:"$'\n'"$unexplained"
done < <(find "$source/debian" \( -name '*lintian-overrides' -o -path '*/source/lintian-overrides' \) -print0)

report=$scratch/lintian.txt
status=0
lintian --pedantic --display-info --display-experimental --show-overrides --fail-on error,warning \
  "$changes" >"$report" 2>&1 || status=$?
grep -v '^running with root privileges is not recommended!$' "$report" || true
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings (exit status $status)"
if grep -E '^[EW]: ' "$report"; then
  fail "lintian reports the errors or warnings above"
fi
if grep -E 'unused-override|mismatched-override' "$report"; then
  fail "an override in debian/ matches nothing"
fi
echo "lintian --pedantic: no error and no warning in ${changes##*/} and what it lists"
