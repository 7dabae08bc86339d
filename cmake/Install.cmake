include(GNUInstallDirs)

# The listing names the maker's site the program opens, so it is made with the same setting.
configure_file(packaging/io.github.kymalo.Kymalo.metainfo.xml.in
               packaging/io.github.kymalo.Kymalo.metainfo.xml @ONLY)
set(KYMALO_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/packaging/io.github.kymalo.Kymalo.metainfo.xml)

install(TARGETS kymalo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Everything it links is a system library in the loader's own path; a run path would only send the
# loader looking beside the program first.
set_target_properties(kymalo PROPERTIES INSTALL_RPATH "")
install(FILES packaging/kymalo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KYMALO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The menus look icons up by the name in the desktop entry, in the hicolor theme every desktop has.
set(KYMALO_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/icons/kymalo-16.png DESTINATION ${KYMALO_ICONS}/16x16/apps RENAME kymalo.png)
install(FILES resources/icons/kymalo-32.png DESTINATION ${KYMALO_ICONS}/32x32/apps RENAME kymalo.png)
install(FILES resources/icons/kymalo.svg DESTINATION ${KYMALO_ICONS}/scalable/apps)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kymalo RENAME copyright)

# `make package` builds kymalo_1.0.0.0_amd64.deb for Debian 12.
set(CPACK_PACKAGE_NAME kymalo)
set(CPACK_PACKAGE_VENDOR Tollmarek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kymalo <kymalo@tollmarek.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "travelling and standing waves for physics lessons")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${KYMALO_MAKER_SITE}")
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
# The libraries the program links, as dpkg-shlibdeps finds them on Debian 12, and what Qt loads at
# run time without linking it: the window-system plugins, and the font the layout is measured with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 5.2), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.1.2), \
libqt6widgets6 (>= 6.1.2), libqt6printsupport6, libqcustomplot2.1-qt6 (>= 2.1.0), libxcb1, qt6-qpa-plugins, \
fonts-freefont-ttf")

include(CPack)
