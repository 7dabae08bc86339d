# SPDX-License-Identifier: GPL-3.0-or-later
# The program in a browser: site/, a folder of static files that any web server can serve, our
# own page and the program's two files, and the same folder in Kymalo-VERSION-web.zip. Nothing in
# it is fetched from another host.
set(KYMALO_WEB_SITE_FILES
  ${PROJECT_SOURCE_DIR}/web/index.html
  ${PROJECT_SOURCE_DIR}/web/kymalo-page.js
  ${PROJECT_SOURCE_DIR}/resources/icons/kymalo.svg)
set(KYMALO_WEB_ZIP ${CMAKE_BINARY_DIR}/Kymalo-${PROJECT_VERSION}-web.zip)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/site/index.html ${KYMALO_WEB_ZIP}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/web/make_site.py ${CMAKE_BINARY_DIR}/site ${KYMALO_WEB_ZIP}
          Kymalo-${PROJECT_VERSION}-web ${KYMALO_WEB_SITE_FILES} $<TARGET_FILE_DIR:kymalo>/kymalo.js
          $<TARGET_FILE_DIR:kymalo>/kymalo.wasm
  DEPENDS kymalo ${KYMALO_WEB_SITE_FILES} ${PROJECT_SOURCE_DIR}/web/make_site.py
  VERBATIM
  COMMENT "The site and its zip")
add_custom_target(kymalo_web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html ${KYMALO_WEB_ZIP})
