#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as the package ships it, and its debug symbols as kymalo-dbgsym ships them.
# - Through Debian's hardening-check: position independent, stack protector, checked string
#   functions, read-only relocations and immediate binding. Control flow protection is not asked
#   for: Debian 12's C start files carry no IBT or SHSTK marking, so the linker can mark no program
#   built on it.
# - Stripped as Debian strips: no symbol table, no .comment.
# - Its debug symbols are found by its build ID, and turn an address of a crash report into a
#   function and a line of our sources, named relative to the tree, not by the builder's folder.
# - The model was compiled with its floating-point rules winning over the distribution's flags:
#   the last word on contraction and on fast math is ours, whatever CXXFLAGS said before it.
# Usage: check-program.sh OUT SOURCE_DIR
set -euo pipefail
out=$1 source=$2
source "$(dirname "$0")/package.sh"
package_files "$out" "$source"
command -v hardening-check >/dev/null 2>&1 || fail "hardening-check is missing (scripts/install-deps --check-package)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

dpkg-deb -x "$deb" "$scratch/root"
dpkg-deb -x "$dbgsym" "$scratch/root"
program=$scratch/root/usr/bin/kymalo
hardening-check --nocfprotection "$program" || fail "hardening-check finds the program unprotected"
sections=$(readelf -S -W "$program")
echo "$sections" | grep -qE '\] \.comment ' && fail "the packaged program keeps its .comment section"
echo "$sections" | grep -qE '\] \.symtab ' && fail "the packaged program keeps its symbol table"

build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: *//p')
[ -n "$build_id" ] || fail "the program has no build ID"
symbols=$scratch/root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -f "$symbols" ] || fail "kymalo-dbgsym has no usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug for the program's build ID"
readelf -S -W "$symbols" 2>/dev/null | grep -qE '\] \.debug_info ' || fail "the debug file has no .debug_info"
address=$(nm "$symbols" | awk '$2 == "T" && $3 == "main" { print $1 }')
[ -n "$address" ] || fail "the debug file has no symbol for main"
where=$(addr2line -f -e "$symbols" "0x$address" | tr '\n' ' ')
echo "main at 0x$address: $where"
case "$where" in
  "main "*main.cpp:[0-9]*) ;;
  *) fail "the debug symbols do not put main in main.cpp: $where" ;;
esac
case "$where" in *" /"*) fail "the debug symbols name an absolute path: $where" ;; esac

producers=$(readelf --debug-dump=info "$symbols" 2>/dev/null | awk '
  /DW_AT_producer/ { sub(/.*\): /, ""); producer = $0 }
  /DW_AT_name/ && /(extended|model)\/[a-z_]+\.cpp/ { sub(/.*\): /, ""); print $0 ": " producer }')
[ -n "$producers" ] || fail "the debug symbols hold no compile unit of the model"
while IFS= read -r unit; do
  contraction=$(grep -oE -- '-ffp-contract=[a-z]+' <<<"$unit" | tail -n 1)
  fast_math=$(grep -oE -- '-f(no-)?fast-math' <<<"$unit" | tail -n 1)
  [ "$contraction" = -ffp-contract=off ] && [ "$fast_math" = -fno-fast-math ] \
    || fail "the model is not compiled with its floating-point rules last: $unit"
  case "$unit" in *" -g"*" -O2"*) ;; *) fail "the model is not compiled with dpkg-buildflags' -g -O2: $unit" ;; esac
done <<<"$producers"
echo "$(wc -l <<<"$producers") compile units of the model, each with -ffp-contract=off -fno-fast-math last"
echo "the packaged program is hardened and stripped; kymalo-dbgsym symbolises it"
