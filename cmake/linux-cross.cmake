# SPDX-License-Identifier: GPL-3.0-or-later
# What every build for another processor on an x86-64 Debian shares, included by the toolchain
# files beside it once they have set KYMALO_CROSS_TRIPLET (the GNU triplet of Debian's cross
# compiler), CMAKE_SYSTEM_PROCESSOR and KYMALO_CROSS_EMULATOR (qemu's user-mode emulator for it).
# The target's libraries come through multiarch, beside the host's (scripts/install-deps --cpus),
# or, where Debian 12 has none for it, from the folder KYMALO_CROSS_LIBRARIES that
# scripts/cross-libraries fills.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${KYMALO_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KYMALO_CROSS_TRIPLET})
set(CMAKE_CROSSCOMPILING_EMULATOR ${KYMALO_CROSS_EMULATOR})
# Libraries and packages of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# The checks CMake compiles while configuring are cross-compiled too, and read this file again:
# the folder of the libraries must reach them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KYMALO_CROSS_LIBRARIES)
# pkg-config reads the target's .pc files, which multiarch keeps apart from the host's.
if(KYMALO_CROSS_LIBRARIES)
  list(APPEND CMAKE_PREFIX_PATH ${KYMALO_CROSS_LIBRARIES})
  set(ENV{PKG_CONFIG_LIBDIR} "${KYMALO_CROSS_LIBRARIES}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${KYMALO_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
endif()
set(ENV{PKG_CONFIG_PATH} "")
