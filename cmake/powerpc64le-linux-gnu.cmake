# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for 64-bit POWER, little-endian (ppc64el), as the arm64 build does (aarch64-linux-gnu.cmake).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(KYMALO_CROSS_TRIPLET powerpc64le-linux-gnu)
set(KYMALO_CROSS_EMULATOR qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
