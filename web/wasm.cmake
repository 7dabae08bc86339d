# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for WebAssembly with Debian's emscripten, against the libraries scripts/build-web-deps
# builds; that script writes the toolchain file (build-web/web-toolchain.cmake) that sets where
# they are and then includes this one. Programs built here run under node: the tests and the sweep.

# Qt's toolchain and Qt's build rules read the emsdk from the environment, at every configure.
set(ENV{EMSDK} "${KYMALO_EMSDK}")
# The emsdk's commands, which find Debian's JavaScript modules under any node; those on the PATH
# find them under Debian's node only.
set(KYMALO_EMSCRIPTEN "${KYMALO_EMSDK}/upstream/emscripten")
set(CMAKE_C_COMPILER "${KYMALO_EMSCRIPTEN}/emcc")
set(CMAKE_CXX_COMPILER "${KYMALO_EMSCRIPTEN}/em++")
set(CMAKE_AR "${KYMALO_EMSCRIPTEN}/emar" CACHE FILEPATH "Emscripten's ar")
set(CMAKE_RANLIB "${KYMALO_EMSCRIPTEN}/emranlib" CACHE FILEPATH "Emscripten's ranlib")
# Node's own fetch would read the program's .wasm file as a web address, which emscripten 3.1.6's
# loader does not expect; without it the loader reads the file from disk.
find_program(KYMALO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${KYMALO_NODE};--no-experimental-fetch")

include("${KYMALO_WEB_QT}/lib/cmake/Qt6/qt.toolchain.cmake")

# The other libraries: their CMake packages named where they are, GMP's and MPFR's pkg-config
# files alone (never the host's), and every prefix a root of the search, which emscripten's rules
# limit to the roots.
set(QCustomPlotQt6_DIR "${KYMALO_WEB_QCUSTOMPLOT}/lib/cmake/QCustomPlotQt6")
set(GTest_DIR "${KYMALO_WEB_GOOGLETEST}/lib/cmake/GTest")
set(ENV{PKG_CONFIG_LIBDIR} "${KYMALO_WEB_GMP}/lib/pkgconfig:${KYMALO_WEB_MPFR}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${KYMALO_WEB_GMP}" "${KYMALO_WEB_MPFR}" "${KYMALO_WEB_QCUSTOMPLOT}"
     "${KYMALO_WEB_GOOGLETEST}")
