#!/usr/bin/env bash
# Two builds of one tree give the same package: the sources copied elsewhere, with the fresh
# modification times a new clone has, built again with the same settings and packaged at the same
# time stamp. This finds whatever reaches the program's bytes from the build's paths or the
# sources' modification times (the resources' time stamps, a __DATE__, an absolute path).
# Usage: check-rebuild.sh CMAKE CPACK BUILD_DIR SOURCE_DIR JOBS [CMAKE SETTINGS...]
set -euo pipefail
cmake=$1 cpack=$2 build=$3 source=$4 jobs=$5
shift 5
source "$(dirname "$0")/package.sh"
command -v git >/dev/null 2>&1 && git -C "$source" rev-parse >/dev/null 2>&1 \
  || { echo "not a git clone: no list of the sources to copy"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The tracked files and the new ones not ignored, as they are in the working tree.
mkdir "$scratch/source"
git -C "$source" ls-files -z --cached --others --exclude-standard \
  | tar -C "$source" --null -T - -cf - | tar -C "$scratch/source" --touch -xf -

"$cmake" -S "$scratch/source" -B "$scratch/build" -DKYMALO_BUILD_TESTS=OFF -DKYMALO_BUILD_BENCH=OFF "$@" \
  >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; fail "the copy does not configure"; }
"$cmake" --build "$scratch/build" -j "$jobs" >"$scratch/build.log" 2>&1 \
  || { cat "$scratch/build.log"; fail "the copy does not build"; }

export SOURCE_DATE_EPOCH=1000000000
make_package "$scratch/here"
here=$package
build=$scratch/build
make_package "$scratch/there"
if ! cmp "$here" "$package"; then
  dpkg-deb -x "$here" "$scratch/here/root"
  dpkg-deb -x "$package" "$scratch/there/root"
  diff -r "$scratch/here/root" "$scratch/there/root" || true
  fail "the build in $source and the build of a copy of its sources give different packages"
fi
echo "two builds of one tree, in two places at two times, give the same package"
