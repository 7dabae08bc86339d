# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows program needs beside it, and nothing more, in the layout of one folder that the
# installer and the portable zip both carry (cmake --install into a staging folder):
#   kymalo.exe, the DLLs it loads (Qt, QCustomPlot, MPFR, GMP, the compiler's runtime), qt.conf
#   plugins/     Qt's Windows platform, the native style, the .ico reader (the window's icons)
#   translations/ Qt's own French texts
#   licences/    the licences and copyright files of everything shipped, and the Debian versions
#                of the sources it was built from
# windows/package.sh checks that every DLL shipped is loaded by something shipped, and that each
# one loaded is shipped or part of Windows.
install(TARGETS kymalo RUNTIME DESTINATION .)
# Its imported target is known where the window's library found it; here it is looked up again.
find_package(QCustomPlotQt6 REQUIRED)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              $<TARGET_FILE:Qt6::PrintSupport> $<TARGET_FILE:QCustomPlotQt6::QCustomPlotQt6>
        DESTINATION .)
file(GLOB kymalo_number_libraries ${KYMALO_WINDOWS_DEPS}/bin/libgmp-*.dll ${KYMALO_WINDOWS_DEPS}/bin/libmpfr-*.dll)
install(FILES ${kymalo_number_libraries} DESTINATION .)
# The C++ runtime of the compiler, with the threads library its posix-threads form needs.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime_path "${runtime_path}" REALPATH)
  install(FILES ${runtime_path} DESTINATION .)
endforeach()

install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION plugins/styles)
install(FILES $<TARGET_FILE:Qt6::QICOPlugin> DESTINATION plugins/imageformats)
install(FILES ${KYMALO_WINDOWS_DEPS}/translations/qtbase_fr.qm DESTINATION translations)
# Qt finds its plugins and catalogues beside the program, not in the folder it was built for.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)

install(DIRECTORY ${KYMALO_WINDOWS_DEPS}/licences/ DESTINATION licences)
install(FILES LICENSE DESTINATION licences/kymalo)
