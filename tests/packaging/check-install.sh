#!/usr/bin/env bash
# `cmake --install` into a scratch root, then the tree as the desktop sees it.
# Usage: check-install.sh CMAKE BUILD_DIR SOURCE_DIR HOMEPAGE
set -euo pipefail
cmake=$1 build=$2 source=$3 homepage=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR=$scratch "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" \
  || { cat "$scratch/install.log"; exit 1; }
"$(dirname "$0")/check-tree.sh" "$scratch" "$source" "$homepage"
