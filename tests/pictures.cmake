# SPDX-License-Identifier: GPL-3.0-or-later
# The window after a scripted use, pictured by this build and by a reference build of the same
# source (the Release build, for the sanitizer build): the pictures must be the same pixel for
# pixel. At the scale of the test environment, 1: below 1 the window itself is not what it should
# be, as Qt's painter never draws smaller than scale 1 while the window's rectangles shrink, and
# the screen keeps bands that no widget paints, black only as long as the backing store's memory is
# fresh.
kymalo_window_test_program(page_pictures)
# A Windows build draws its texts in the font Windows has (MS Sans Serif), and its pictures are not
# those of the Linux build.
if(KYMALO_REFERENCE_BUILD AND NOT WIN32)
  add_test(NAME same_pictures_as_reference
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/same_pictures.sh ${KYMALO_REFERENCE_BUILD}/tests/page_pictures
                   $<TARGET_FILE:page_pictures>)
  set_tests_properties(same_pictures_as_reference PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;XDG_RUNTIME_DIR=${KYMALO_TEST_RUNTIME_DIR}")
endif()
