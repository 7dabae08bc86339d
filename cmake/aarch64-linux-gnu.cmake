# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for 64-bit ARM (arm64) on an x86-64 Debian with its cross compiler and the arm64 libraries
# that multiarch installs beside the host's; the tests run under qemu's user-mode emulator.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DKYMALO_BUILD_PROGRAM=OFF
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KYMALO_CROSS_TRIPLET aarch64-linux-gnu)
set(KYMALO_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
