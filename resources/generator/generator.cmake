# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's pictures and icons (piconde.bmp and piconde@2x.bmp, mainicon.ico,
# kymalo.ico, icons/*.png).  The outputs are kept in resources/; rebuild and
# run this only to change them (it needs no display):
#   kymalo-draw-resources <source dir>/resources
# icons/kymalo.svg is written by hand; keep it in step with the 32 x 32 icon.
find_package(Qt6 REQUIRED COMPONENTS Gui)

add_executable(kymalo-draw-resources ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kymalo-draw-resources PRIVATE Qt6::Gui)
target_compile_features(kymalo-draw-resources PRIVATE cxx_std_17)
