# Tallyfix as a desktop application: the icon built into the program and the
# install rules (program, launcher, desktop entry, icons, AppStream metadata,
# man page, licence). The Debian package is built from debian/.
include(GNUInstallDirs)

set(TALLYFIX_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
set(TALLYFIX_ICON_SIZES 16 24 32 48 64 128 256)

if(TARGET tallyfix_ui)
  # The window icon; its sizes are the committed PNGs (scripts/render-icons).
  set(TALLYFIX_ICON_FILES "")
  foreach(size IN LISTS TALLYFIX_ICON_SIZES)
    list(APPEND TALLYFIX_ICON_FILES
         ${TALLYFIX_DESKTOP_DIR}/icons/hicolor/${size}x${size}/apps/tallyfix.png)
  endforeach()
  qt_add_resources(tallyfix_ui tallyfix_icons PREFIX /icons
                   BASE ${TALLYFIX_DESKTOP_DIR}/icons/hicolor FILES ${TALLYFIX_ICON_FILES})
endif()

option(TALLYFIX_INSTALL "Install the program and its desktop files" ${PROJECT_IS_TOP_LEVEL})
if(NOT TALLYFIX_INSTALL OR NOT TARGET tallyfix)
  return()
endif()

install(TARGETS tallyfix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${TALLYFIX_DESKTOP_DIR}/tallyfix-open DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where the launcher looks for it: ../libexec/tallyfix beside its own folder.
install(TARGETS tallyfix-error-box RUNTIME DESTINATION libexec/tallyfix)
# The desktop entry is named by the AppStream id, as software stores want it.
install(FILES ${TALLYFIX_DESKTOP_DIR}/io.github.tallyfix.tallyfix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TALLYFIX_DESKTOP_DIR}/io.github.tallyfix.tallyfix.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${TALLYFIX_DESKTOP_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Man pages are installed compressed, as Debian keeps them.
set(TALLYFIX_MAN_PAGE ${PROJECT_BINARY_DIR}/tallyfix.1.gz)
add_custom_command(OUTPUT ${TALLYFIX_MAN_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E copy ${TALLYFIX_DESKTOP_DIR}/tallyfix.1
                           ${PROJECT_BINARY_DIR}/tallyfix.1
                   COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/tallyfix.1
                   DEPENDS ${TALLYFIX_DESKTOP_DIR}/tallyfix.1 VERBATIM)
add_custom_target(tallyfix_man_page ALL DEPENDS ${TALLYFIX_MAN_PAGE})
add_dependencies(tallyfix tallyfix_man_page)
install(FILES ${TALLYFIX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# tallyfix-open is described on the same page.
file(CREATE_LINK tallyfix.1.gz ${PROJECT_BINARY_DIR}/tallyfix-open.1.gz SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/tallyfix-open.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Its licence, where Debian keeps one (a package has it as debian/copyright).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallyfix)
