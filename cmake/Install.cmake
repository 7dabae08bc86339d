include(GNUInstallDirs)

# The listing names the package's home page, by default the maker's site the program opens, so it
# is made with the same settings.
configure_file(packaging/io.github.kymalo.Kymalo.metainfo.xml.in
               packaging/io.github.kymalo.Kymalo.metainfo.xml @ONLY)
set(KYMALO_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/packaging/io.github.kymalo.Kymalo.metainfo.xml)

install(TARGETS kymalo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Everything it links is a system library in the loader's own path; a run path would only send the
# loader looking beside the program first.
set_target_properties(kymalo PROPERTIES INSTALL_RPATH "")
# A stripped install (the package's, or --strip) also loses what Debian's strip removes beyond the
# symbols: the compiler's version string in .comment.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:kymalo>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()
install(FILES packaging/kymalo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KYMALO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The menus look icons up by the name in the desktop entry, in the hicolor theme every desktop has.
set(KYMALO_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/icons/kymalo-16.png DESTINATION ${KYMALO_ICONS}/16x16/apps RENAME kymalo.png)
install(FILES resources/icons/kymalo-32.png DESTINATION ${KYMALO_ICONS}/32x32/apps RENAME kymalo.png)
install(FILES resources/icons/kymalo.svg DESTINATION ${KYMALO_ICONS}/scalable/apps)

# Documentation is compressed as Debian wants it: the best compression, and no name or time stamp
# in the gzip header (-n), so that the same text always gives the same bytes.
find_program(KYMALO_GZIP gzip REQUIRED)
set(KYMALO_DOCS ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/kymalo.1.in ${KYMALO_DOCS}/man/kymalo.1 @ONLY)
configure_file(packaging/kymalo.fr.1.in ${KYMALO_DOCS}/man-fr/kymalo.1 @ONLY)
configure_file(packaging/changelog ${KYMALO_DOCS}/changelog COPYONLY)
set(KYMALO_COMPRESSED_DOCS)
foreach(text man/kymalo.1 man-fr/kymalo.1 changelog)
  add_custom_command(OUTPUT ${KYMALO_DOCS}/${text}.gz
                     COMMAND ${KYMALO_GZIP} -9nkf ${KYMALO_DOCS}/${text}
                     DEPENDS ${KYMALO_DOCS}/${text}
                     VERBATIM)
  list(APPEND KYMALO_COMPRESSED_DOCS ${KYMALO_DOCS}/${text}.gz)
endforeach()
add_custom_target(kymalo_docs ALL DEPENDS ${KYMALO_COMPRESSED_DOCS})
install(FILES ${KYMALO_DOCS}/man/kymalo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KYMALO_DOCS}/man-fr/kymalo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
install(FILES ${KYMALO_DOCS}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kymalo)
install(FILES packaging/kymalo.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kymalo)

# `make package` builds kymalo_1.0.0.0_amd64.deb for Debian 12.
set(CPACK_PACKAGE_NAME kymalo)
set(CPACK_PACKAGE_VENDOR Tollmarek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KYMALO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "travelling and standing waves for physics lessons")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KYMALO_HOMEPAGE_URL}")
# The first line of the control file's description is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kymalo animates travelling sine waves for a physics lesson, in French.
On the page 'Une onde' a wave travels to the right while pupils set its
amplitude, wavelength and speed and read its period and frequency. On
'Deux ondes' two waves travel in opposite directions and their sum, a
standing wave when the wavelengths match, is drawn with them.

Kymalo anime des ondes sinusoïdales progressives pour les cours de
physique : une onde dont on règle l'amplitude, la longueur d'onde et la
vitesse, puis deux ondes de sens contraires et leur somme, une onde
stationnaire quand les longueurs d'onde sont égales.")
# The libraries the program links come from dpkg-shlibdeps, as in any Debian package; to them are
# added what Qt loads at run time without linking it: the window-system plugins, Qt's own French
# texts, and the font the layout is measured with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-freefont-ttf")
# Without xdg-open a click on the picture opens nothing; without the Wayland plugin a Wayland
# desktop runs the program under Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")

# Every time stamp in the package (the ar members, the tar members, the gzip headers) is the time of
# the last commit, so that packaging one commit twice gives the same bytes.
find_package(Git QUIET)
set(CPACK_KYMALO_GIT "${GIT_EXECUTABLE}")
set(CPACK_KYMALO_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_KYMALO_CHANGELOG "${PROJECT_SOURCE_DIR}/packaging/changelog")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)

include(CPack)
