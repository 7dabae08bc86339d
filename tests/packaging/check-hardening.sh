#!/usr/bin/env bash
# The program as the package ships it, through Debian's hardening-check: position independent,
# stack protector, checked string functions, read-only relocations and immediate binding. Control
# flow protection is not asked for: Debian 12's C start files carry no IBT or SHSTK marking, so the
# linker can mark no program built on it. And stripped as Debian strips: no .comment left.
# Usage: check-hardening.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2
source "$(dirname "$0")/package.sh"
command -v hardening-check >/dev/null 2>&1 || { echo "hardening-check is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_package "$scratch/out"
dpkg-deb -x "$package" "$scratch/root"
program=$scratch/root/usr/bin/kymalo
hardening-check --nocfprotection "$program" || fail "hardening-check finds the program unprotected"
sections=$(readelf -S -W "$program")
echo "$sections" | grep -qE '\] \.comment ' && fail "the packaged program keeps its .comment section"
echo "$sections" | grep -qE '\] \.symtab ' && fail "the packaged program keeps its symbol table"
echo "the packaged program is hardened and stripped"
