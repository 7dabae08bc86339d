# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for 64-bit Windows on a Debian machine with the MinGW-w64 cross compiler, against what
# windows/deps.sh has cross-built from Debian's source packages into one folder (Qt, QCustomPlot,
# GMP, MPFR, GoogleTest). The tests run under Wine, with a Wine prefix of the build's own.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
#         -DKYMALO_WINDOWS_DEPS="$(windows/deps.sh)"
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
# The posix-threads compilers: Qt's threads and std::thread need them; the plain names are the
# win32-threads ones.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(KYMALO_WINDOWS_DEPS "" CACHE PATH "The folder windows/deps.sh installs the Windows libraries in")
# try_compile projects read this file again, without the cache of the project they test for.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KYMALO_WINDOWS_DEPS)

# Libraries, headers and packages of the target only: MinGW-w64's own and the cross-built ones.
# Programs are the host's: Qt's code generators (moc, rcc, uic) come from the host's Qt, which is
# the same version.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${KYMALO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
# The host's Qt keeps its CMake packages in the multiarch folder, where Qt does not look by itself.
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE _kymalo_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${_kymalo_multiarch}/cmake)

# pkg-config reads the .pc files of the cross-built libraries, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${KYMALO_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs run under Wine, which finds the DLLs in the folders of the libraries and of the
# compiler's own runtime. A build of the libraries themselves passes an empty emulator.
if(NOT DEFINED CACHE{CMAKE_CROSSCOMPILING_EMULATOR})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE _kymalo_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_kymalo_runtime_dir "${_kymalo_runtime_dll}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                  OUTPUT_VARIABLE _kymalo_threads_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_kymalo_threads_dir "${_kymalo_threads_dll}" REALPATH)
  get_filename_component(_kymalo_threads_dir "${_kymalo_threads_dir}" DIRECTORY)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine
      "${KYMALO_WINDOWS_DEPS}/bin:${_kymalo_runtime_dir}:${_kymalo_threads_dir}"
      CACHE STRING "Runs a Windows program of this build under Wine")
endif()
