# The program as a desktop installs it: keyboard and screen-reader use, the menu entry and the
# software-centre listing, the installed tree and the Debian package.
kymalo_ui_test(accessibility_test)

add_test(NAME desktop_entry_validates
         COMMAND desktop-file-validate ${PROJECT_SOURCE_DIR}/packaging/kymalo.desktop)
# Errors fail by the exit code; a warning (a deprecated key, a bad value) fails here too. A hint does
# not: Education and Science are both main categories, and the entry belongs under both.
set_tests_properties(desktop_entry_validates PROPERTIES FAIL_REGULAR_EXPRESSION "warning:|error:")

add_test(NAME metainfo_validates COMMAND appstreamcli validate --no-net ${KYMALO_METAINFO})

set(KYMALO_PACKAGING_CHECKS ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
add_test(NAME packaging_install_tree
         COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-install.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR} ${KYMALO_MAKER_SITE})
# The package is made from the Release build; a sanitizer build's program links the sanitizer
# runtimes, which no package of ours would depend on.
if(NOT KYMALO_SANITIZE)
  add_test(NAME packaging_deb
           COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-deb.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${KYMALO_MAKER_SITE})
  # Without dpkg-deb (not a Debian system) there is no package to look into.
  set_tests_properties(packaging_deb PROPERTIES SKIP_RETURN_CODE 77)
endif()
