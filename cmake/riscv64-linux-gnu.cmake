# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for 64-bit RISC-V (riscv64). Debian 12 has its cross compiler but no riscv64 packages to
# install through multiarch: GMP, MPFR and GoogleTest come from the folder that
# scripts/cross-libraries builds them in, given as KYMALO_CROSS_LIBRARIES, and the emulator finds
# the C and C++ libraries in the cross compiler's own folder.
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/riscv64-linux-gnu.cmake \
#     -DKYMALO_CROSS_LIBRARIES=$(scripts/cross-libraries riscv64-linux-gnu) -DKYMALO_BUILD_PROGRAM=OFF
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(KYMALO_CROSS_TRIPLET riscv64-linux-gnu)
set(KYMALO_CROSS_EMULATOR qemu-riscv64 -L /usr/riscv64-linux-gnu)
if(NOT KYMALO_CROSS_LIBRARIES)
  message(FATAL_ERROR "riscv64: give -DKYMALO_CROSS_LIBRARIES=$(scripts/cross-libraries riscv64-linux-gnu)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
