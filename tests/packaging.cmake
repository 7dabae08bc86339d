# The program as a desktop installs it: the menu entry and the software-centre listing, the
# installed tree and the Debian package.
add_test(NAME desktop_entry_validates
         COMMAND desktop-file-validate ${PROJECT_SOURCE_DIR}/packaging/kymalo.desktop)
# Errors fail by the exit code; a warning (a deprecated key, a bad value) fails here too, and so
# does a hint: a second main category, for one, puts the program twice in some menus.
set_tests_properties(desktop_entry_validates PROPERTIES FAIL_REGULAR_EXPRESSION "warning:|error:|hint:")

add_test(NAME metainfo_validates COMMAND appstreamcli validate --no-net ${KYMALO_METAINFO})

set(KYMALO_PACKAGING_CHECKS ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
add_test(NAME packaging_install_tree
         COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-install.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR} ${KYMALO_HOMEPAGE_URL})
add_test(NAME packaging_man_pages
         COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-man.sh ${PROJECT_SOURCE_DIR}/README.md
                 ${KYMALO_DOCS}/man/kymalo.1.gz ${KYMALO_DOCS}/man-fr/kymalo.1.gz)
# The package is made from the Release build; a sanitizer build's program links the sanitizer
# runtimes, which no package of ours would depend on.
if(NOT KYMALO_SANITIZE)
  add_test(NAME packaging_deb
           COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-deb.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${KYMALO_HOMEPAGE_URL} "${KYMALO_MAINTAINER}")
  add_test(NAME packaging_lintian
           COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-lintian.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR})
  add_test(NAME packaging_hardening
           COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-hardening.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR})
  add_test(NAME packaging_reproducible
           COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-reproducible.sh ${CMAKE_CPACK_COMMAND}
                   ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  # A second build of the program alone, from a copy of the sources, with every setting that
  # reaches its bytes.
  set(KYMALO_REBUILD_JOBS 4)
  add_test(NAME packaging_reproducible_build
           COMMAND bash ${KYMALO_PACKAGING_CHECKS}/check-rebuild.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
                   ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${KYMALO_REBUILD_JOBS}
                   "-G${CMAKE_GENERATOR}"
                   -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
                   -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
                   "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
                   "-DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
                   -DKYMALO_MAKER_SITE=${KYMALO_MAKER_SITE}
                   "-DKYMALO_MAINTAINER=${KYMALO_MAINTAINER}"
                   "-DKYMALO_HOMEPAGE=${KYMALO_HOMEPAGE}")
  set_tests_properties(packaging_reproducible_build PROPERTIES PROCESSORS ${KYMALO_REBUILD_JOBS} TIMEOUT 900)
  # Without dpkg-deb (not a Debian system) there is no package to look into.
  set_tests_properties(packaging_deb packaging_lintian packaging_hardening packaging_reproducible
                       packaging_reproducible_build PROPERTIES SKIP_RETURN_CODE 77)
endif()
set_tests_properties(packaging_man_pages PROPERTIES SKIP_RETURN_CODE 77)
