# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a desktop installs it: the menu entry and the software-centre
# listing, and the installed tree (the Debian packages: make check-package).
add_test(NAME desktop_entry_validates
         COMMAND desktop-file-validate ${PROJECT_SOURCE_DIR}/resources/kymalo.desktop)
# Errors fail by the exit code; a warning (a deprecated key, a bad value) fails here too, and so
# does a hint: a second main category, for one, puts the program twice in some menus.
set_tests_properties(desktop_entry_validates PROPERTIES FAIL_REGULAR_EXPRESSION "warning:|error:|hint:")

add_test(NAME metainfo_validates COMMAND appstreamcli validate --no-net ${KYMALO_METAINFO})
# The listing made with each kind of home page: its address, and the screenshots beside it.
add_test(NAME metainfo_home_page
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-metainfo.sh ${CMAKE_COMMAND}
                 ${PROJECT_SOURCE_DIR} ${KYMALO_MAKER_SITE})
set_tests_properties(metainfo_home_page PROPERTIES TIMEOUT 300)

set(KYMALO_PACKAGING_CHECKS ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
add_test(NAME packaging_install_tree
         COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-install.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR} ${KYMALO_HOMEPAGE_URL})
add_test(NAME packaging_man_pages
         COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-man.sh ${PROJECT_SOURCE_DIR}/README.md
                 ${KYMALO_MAN_PAGE} ${KYMALO_MAN_PAGE_FR})
set_tests_properties(packaging_man_pages PROPERTIES SKIP_RETURN_CODE 77)
