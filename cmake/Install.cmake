# The installed game. bin/bulwark finds its content at ../share/bulwark/data
# (content/ContentDirectory), so the two move together under any prefix:
#   cmake --install build/release --prefix ~/.local
# Besides them: the desktop entry, icons painted from packaging/emblem.txt and the manual
# page written from the game's own --help.

# Icons in the sizes desktops ask for, and the same shapes as SVG.
set(BULWARK_ICON_SIZES 16 24 32 48 64 128 256 512)
set(BULWARK_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icon_files ${BULWARK_ICON_DIR}/scalable/apps/bulwark.svg)
foreach(size IN LISTS BULWARK_ICON_SIZES)
  list(APPEND icon_files ${BULWARK_ICON_DIR}/${size}x${size}/apps/bulwark.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND emblem ${PROJECT_SOURCE_DIR}/packaging/emblem.txt ${PROJECT_SOURCE_DIR}/data/materials.json
          ${BULWARK_ICON_DIR} bulwark ${BULWARK_ICON_SIZES}
  DEPENDS emblem ${PROJECT_SOURCE_DIR}/packaging/emblem.txt ${PROJECT_SOURCE_DIR}/data/materials.json
  COMMENT "Painting the icons from the emblem"
  VERBATIM)

# The manual page, from the built program's --help texts.
set(BULWARK_MANPAGE ${CMAKE_BINARY_DIR}/man/bulwark.6)
add_custom_command(OUTPUT ${BULWARK_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND manpage $<TARGET_FILE:bulwark> ${PROJECT_SOURCE_DIR}/packaging/bulwark.6.in ${BULWARK_MANPAGE}
          ${BULWARK_VERSION_TXT}
  DEPENDS manpage bulwark ${PROJECT_SOURCE_DIR}/packaging/bulwark.6.in ${BULWARK_VERSION_TXT}
  COMMENT "Writing the manual page from bulwark --help"
  VERBATIM)

add_custom_target(bulwark_install_files ALL DEPENDS ${icon_files} ${BULWARK_MANPAGE})

install(TARGETS bulwark RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION share/bulwark/data)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bulwark.desktop DESTINATION share/applications)
install(DIRECTORY ${BULWARK_ICON_DIR}/ DESTINATION share/icons/hicolor)
install(FILES ${BULWARK_MANPAGE} DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/bulwark)
