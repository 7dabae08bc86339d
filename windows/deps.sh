#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for 64-bit Windows what Kymalo links, from Debian's own source packages only: GMP,
# MPFR, a shared qtbase with the modules the program and its tests use, QCustomPlot and
# GoogleTest (from the googletest package's sources), with Qt's French catalogue beside them.
# Prints the folder it installed them in.
#   windows/deps.sh
# The folder is named after the Debian versions of the sources and of the cross compiler, and is
# built only when it is not there yet: a new version of any of them, or a change of this recipe,
# gives a new folder. scripts/install-deps --windows installs the tools it needs. KYMALO_WINDOWS_JOBS sets how many
# compilers run at once (at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD

# Bumped whenever a setting below changes what gets built.
readonly Recipe=1
# Qt's build is the longest by far; the machine is shared, so it takes 8 jobs at most.
jobs=${KYMALO_WINDOWS_JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8
readonly Host=x86_64-w64-mingw32
readonly SourcePackages=(qt6-base qcustomplot gmp mpfr4)

cache=${KYMALO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kymalo}/windows
say() { echo "windows-deps: $*" >&2; }

# The version apt-get source would fetch: the one its .dsc is named after, which leaves out the
# epoch that apt-get source needs to fetch it again.
source_version() {
  local dsc
  dsc=$(apt-get source --print-uris "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }')
  [ -n "$dsc" ] || { say "apt-get source finds no $1: run scripts/install-deps --windows, which adds a deb-src entry"; exit 1; }
  dsc=${dsc%.dsc}
  apt-cache showsrc --only-source "$1" | awk -v v="${dsc#"$1"_}" '
    /^Version:/ { full = $2; sub(/^[0-9]+:/, "", $2); if ($2 == v) { print full; exit } }'
}
installed_version() { dpkg-query -W -f '${Version}' "$1"; }

declare -A version
for package in "${SourcePackages[@]}"; do
  version[$package]=$(source_version "$package")
done
for package in googletest qt6-translations-l10n g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev; do
  version[$package]=$(installed_version "$package")
done
key="qtbase-${version[qt6-base]}_qcustomplot-${version[qcustomplot]}_gmp-${version[gmp]}"
key+="_mpfr-${version[mpfr4]}_googletest-${version[googletest]}_l10n-${version[qt6-translations-l10n]}"
key+="_gcc-${version[g++-mingw-w64-x86-64-posix]}_mingw-${version[mingw-w64-x86-64-dev]}_r$Recipe"
key=${key//[:~]/-}
prefix=$cache/$Host/$key
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
if ! flock -n 9; then
  say "waiting for another build of the Windows libraries to finish"
  flock 9
fi
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say "building into $prefix"
work=$cache/build/$key
mkdir -p "$prefix" "$work"
started=$(date +%s)

# The sources, unpacked with Debian's patches applied, kept for later keys that share them.
source_tree() {
  local package=$1 folder=$cache/sources/$1_${version[$1]//[:~]/-}
  if [ ! -e "$folder/.unpacked" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    say "fetching the source package $package ${version[$package]}"
    (cd "$folder" && apt-get source -qq "$package=${version[$package]}" >/dev/null)
    touch "$folder/.unpacked"
  fi
  find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

toolchain=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/x86_64-w64-mingw32.cmake"
  -DKYMALO_WINDOWS_DEPS="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR= -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix")

step() {
  local name=$1 start
  shift
  [ -e "$prefix/.done-$name" ] && return 0
  say "$name ..."
  start=$(date +%s)
  # In a background subshell, where a failing command still ends the step (in a || list it would not).
  ("$@") >"$work/$name.log" 2>&1 &
  wait $! || { say "$name failed; its log: $work/$name.log"; tail -n 30 "$work/$name.log" >&2; exit 1; }
  touch "$prefix/.done-$name"
  say "$name: $(($(date +%s) - start)) s"
}

build_gmp() {
  local source
  source=$(source_tree gmp)
  rm -rf "$work/gmp-source" "$work/gmp"
  cp -a "$source" "$work/gmp-source"
  # Debian's source has no doc/ (its manual is not free), and Debian regenerates configure with a
  # patched Makefile.am; the shipped configure and Makefile.in still name doc/.
  sed -i 's| doc/Makefile||' "$work/gmp-source/configure"
  sed -i -E 's/^((DIST_)?SUBDIRS = .*) doc$/\1/' "$work/gmp-source/Makefile.in"
  mkdir -p "$work/gmp"
  cd "$work/gmp"
  ../gmp-source/configure --host=$Host --prefix="$prefix" --enable-shared --disable-static \
    CC=$Host-gcc-posix
  make -j "$jobs"
  make install
}

build_mpfr() {
  local source
  source=$(source_tree mpfr4)
  rm -rf "$work/mpfr"
  mkdir -p "$work/mpfr"
  cd "$work/mpfr"
  "$source/configure" --host=$Host --prefix="$prefix" --enable-shared --disable-static \
    --with-gmp="$prefix" CC=$Host-gcc-posix
  make -j "$jobs"
  make install
}

# Core, Gui, Widgets, PrintSupport (QCustomPlot links it) and Test; no OpenGL, no network, no
# databases. Qt's own copies of the libraries it bundles, not whatever MinGW-w64 builds the
# machine happens to have.
build_qt() {
  local source
  source=$(source_tree qt6-base)
  rm -rf "$work/qt"
  cmake -S "$source" -B "$work/qt" "${toolchain[@]}" \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_testlib=ON -DFEATURE_printsupport=ON -DFEATURE_widgets=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
  cmake --build "$work/qt" -j "$jobs"
  cmake --install "$work/qt"
  # Qt's catalogues are a module of their own; Debian's, of the same Qt version, are the same
  # files on every system.
  mkdir -p "$prefix/translations"
  cp /usr/share/qt6/translations/qtbase_fr.qm "$prefix/translations/"
}

build_qcustomplot() {
  local source
  source=$(source_tree qcustomplot)
  rm -rf "$work/qcustomplot"
  cmake -S "$source" -B "$work/qcustomplot" "${toolchain[@]}" -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=ON
  cmake --build "$work/qcustomplot" -j "$jobs"
  cmake --install "$work/qcustomplot"
}

build_googletest() {
  rm -rf "$work/googletest"
  cmake -S /usr/src/googletest -B "$work/googletest" "${toolchain[@]}" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
  cmake --build "$work/googletest" -j "$jobs"
  cmake --install "$work/googletest"
}

# What the installer ships beside the libraries: each source package's Debian copyright file, its
# licence texts, and where its source comes from.
collect_licences() {
  local package source file
  rm -rf "$prefix/licences"
  for package in "${SourcePackages[@]}"; do
    source=$(source_tree "$package")
    mkdir -p "$prefix/licences/$package"
    cp "$source/debian/copyright" "$prefix/licences/$package/copyright"
    for file in "$source"/COPYING* "$source"/LICENSE* "$source"/GPL.txt "$source"/LICENSES/*; do
      [ -f "$file" ] && cp "$file" "$prefix/licences/$package/"
    done
    echo "$package ${version[$package]}" >>"$prefix/licences/SOURCES"
  done
  # Shipped as Debian's binary packages have them: the catalogue, and the compiler's runtime DLLs
  # (libstdc++, libgcc; winpthreads).
  for package in qt6-translations-l10n gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev; do
    mkdir -p "$prefix/licences/$package"
    cp "/usr/share/doc/$package/copyright" "$prefix/licences/$package/copyright"
    echo "$package $(installed_version "$package") (binary package)" >>"$prefix/licences/SOURCES"
  done
}

step gmp build_gmp
step mpfr build_mpfr
step qt build_qt
step qcustomplot build_qcustomplot
step googletest build_googletest
step licences collect_licences

printf '%s\n' "$key" >"$prefix/.complete"
rm -rf "$work"
say "done in $(($(date +%s) - started)) s"
echo "$prefix"
