# SPDX-License-Identifier: GPL-3.0-or-later
# The program as Windows runs it: a window program with no console, its icon and version record in
# its resources, aware of each monitor's scale.
set(KYMALO_MAIN_ICON ${PROJECT_SOURCE_DIR}/resources/mainicon.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kymalo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/kymalo.rc @ONLY)
target_sources(kymalo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kymalo.rc)
set_target_properties(kymalo PROPERTIES WIN32_EXECUTABLE ON)
