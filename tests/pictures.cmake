# SPDX-License-Identifier: GPL-3.0-or-later
# The window after a scripted use, pictured by this build and by a reference build of the same
# source (the Release build, for the sanitizer build): the pictures must be the same pixel for
# pixel.
kymalo_window_test_program(page_pictures)
if(KYMALO_REFERENCE_BUILD)
  add_test(NAME same_pictures_as_reference
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui/same_pictures.sh ${KYMALO_REFERENCE_BUILD}/tests/page_pictures
                   $<TARGET_FILE:page_pictures>)
  set_tests_properties(same_pictures_as_reference PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;XDG_RUNTIME_DIR=${KYMALO_TEST_RUNTIME_DIR}")
endif()
