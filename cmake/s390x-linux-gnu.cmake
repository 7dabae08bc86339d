# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for IBM Z (s390x), the big-endian one among Debian's 64-bit processors, as the arm64 build
# does (aarch64-linux-gnu.cmake).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KYMALO_CROSS_TRIPLET s390x-linux-gnu)
set(KYMALO_CROSS_EMULATOR qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
