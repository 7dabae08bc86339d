# SPDX-License-Identifier: GPL-3.0-or-later
# What any distribution installs: the program, its manual pages, the menu entry with its icons and
# the software-centre listing. The rest is the distribution's own work: Debian's (debian/) strips
# the program, compresses the manual pages and adds the copyright file and the changelog.
include(GNUInstallDirs)

# The listing names the home page, by default the maker's site the program opens, so it is made
# with the same settings. A home page that is set also serves the README's two pictures, which the
# listing shows as its screenshots; without one the listing has none.
set(KYMALO_METAINFO_TEMPLATE ${CMAKE_CURRENT_SOURCE_DIR}/resources/io.github.kymalo.Kymalo.metainfo.xml.in)
set(KYMALO_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/resources/io.github.kymalo.Kymalo.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KYMALO_METAINFO_TEMPLATE})
file(READ ${KYMALO_METAINFO_TEMPLATE} kymalo_listing)
if(KYMALO_HOMEPAGE)
  string(REGEX REPLACE "/+$" "" KYMALO_SCREENSHOTS_URL "${KYMALO_HOMEPAGE}")
else()
  string(REGEX REPLACE "\n *<screenshots>.*</screenshots>" "" kymalo_listing "${kymalo_listing}")
endif()
file(CONFIGURE OUTPUT ${KYMALO_METAINFO} CONTENT "${kymalo_listing}" @ONLY)

install(TARGETS kymalo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Everything it links is a system library in the loader's own path; a run path would only send the
# loader looking beside the program first.
set_target_properties(kymalo PROPERTIES INSTALL_RPATH "")
install(FILES resources/kymalo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KYMALO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The menus look icons up by the name in the desktop entry, in the hicolor theme every desktop has.
set(KYMALO_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/icons/kymalo-16.png DESTINATION ${KYMALO_ICONS}/16x16/apps RENAME kymalo.png)
install(FILES resources/icons/kymalo-32.png DESTINATION ${KYMALO_ICONS}/32x32/apps RENAME kymalo.png)
install(FILES resources/icons/kymalo.svg DESTINATION ${KYMALO_ICONS}/scalable/apps)

# The manual pages, in English and in French, name the version and the maker's site.
set(KYMALO_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/man/kymalo.1)
set(KYMALO_MAN_PAGE_FR ${CMAKE_CURRENT_BINARY_DIR}/man-fr/kymalo.1)
configure_file(docs/kymalo.1.in ${KYMALO_MAN_PAGE} @ONLY)
configure_file(docs/kymalo.fr.1.in ${KYMALO_MAN_PAGE_FR} @ONLY)
install(FILES ${KYMALO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KYMALO_MAN_PAGE_FR} DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
