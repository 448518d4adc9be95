# `cpack -G DEB` (make package): a Debian package of what cmake/Install.cmake installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picsift)
set(CPACK_PACKAGE_VENDOR "The Picsift developers")
set(CPACK_PACKAGE_CONTACT "The Picsift developers <picsift@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sort JPEG photos between two folders by drag and drop")
set(CPACK_PACKAGE_DESCRIPTION "Picsift shows two folders side by side and previews the photo under the
mouse. Dragging names from one list to the other moves the photos, Shift copies
them; deleted and replaced photos go to the desktop trash.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/picsift/picsift)
# The libraries the program links come from dpkg-shlibdeps. Qt loads plugins that no linker sees: the X11
# platform plugin, without which no window opens, the SVG icon engine that draws the built-in icon, and,
# on a Wayland desktop, Wayland's own platform plugin (else X11 through XWayland serves). The icons go
# into the hicolor theme, which only its index.theme makes a theme. The instructions are drawn to fit in
# Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, hicolor-icon-theme, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
