# What `cmake --install` puts under the prefix: the program, its menu entry, its icons, its AppStream
# metadata and its manual page. Desktop file, metainfo and icon are all named after PICSIFT_ID.
include(GNUInstallDirs)

# The program links no library of its own, so the installed one needs no run path.
set_target_properties(picsift PROPERTIES INSTALL_RPATH "")
install(TARGETS picsift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${PICSIFT_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${PICSIFT_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn once as SVG; desktops that do not scale SVG take the PNG nearest the size they need.
set(ICON_SVG ${CMAKE_SOURCE_DIR}/data/${PICSIFT_ID}.svg)
install(FILES ${ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ICON_PNGS)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${PICSIFT_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${ICON_SVG}
    DEPENDS ${ICON_SVG} VERBATIM)
  list(APPEND ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages are installed compressed, as Debian's policy asks; -n keeps the archive reproducible.
set(MAN_PAGE ${CMAKE_BINARY_DIR}/picsift.1.gz)
add_custom_command(OUTPUT ${MAN_PAGE}
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/data/picsift.1 > ${MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/picsift.1 VERBATIM)
install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(desktop-files ALL DEPENDS ${ICON_PNGS} ${MAN_PAGE})
