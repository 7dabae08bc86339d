# Sourced by the package checks, which set $cpack and $build. make_package OUT [CPACK OPTIONS...]
# builds the package of that build into the directory OUT and sets $package to its path.
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb is not installed: no Debian package to check"
  exit 77
fi

make_package() {
  local out=$1
  shift
  "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" "$@" >"$out.log" 2>&1 \
    || { cat "$out.log"; fail "cpack could not build the package"; }
  local made=("$out"/*.deb)
  [ ${#made[@]} -eq 1 ] && [ -f "${made[0]}" ] || { ls "$out"; fail "cpack made no one package in $out"; }
  package=${made[0]}
}
