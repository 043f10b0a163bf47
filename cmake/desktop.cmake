# Tallyfix as a desktop application: the icon built into the program, the
# install rules (program, launcher, desktop entry, icons, AppStream metadata,
# man page) and the Debian package made by `cpack -G DEB`.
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
install(FILES ${TALLYFIX_DESKTOP_DIR}/tallyfix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TALLYFIX_DESKTOP_DIR}/io.github.tallyfix.Tallyfix.metainfo.xml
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

# The licence, in Debian's machine-readable form, and the changelog, both
# where Debian keeps them.
set(TALLYFIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tallyfix)
set(TALLYFIX_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${TALLYFIX_CHANGELOG}
                   COMMAND ${CMAKE_COMMAND} -E copy ${TALLYFIX_DESKTOP_DIR}/changelog
                           ${PROJECT_BINARY_DIR}/changelog
                   COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/changelog
                   DEPENDS ${TALLYFIX_DESKTOP_DIR}/changelog VERBATIM)
add_custom_target(tallyfix_changelog ALL DEPENDS ${TALLYFIX_CHANGELOG})
add_dependencies(tallyfix tallyfix_changelog)
install(FILES ${TALLYFIX_DESKTOP_DIR}/copyright ${TALLYFIX_CHANGELOG}
        DESTINATION ${TALLYFIX_DOC_DIR})

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyfix)
set(CPACK_PACKAGE_VERSION 2.0)
set(CPACK_PACKAGE_VENDOR "The Tallyfix developers")
# The project has no mail address yet; the field names the developers
# honestly rather than an address nobody reads (lintian: malformed-contact).
set(CPACK_PACKAGE_CONTACT "The Tallyfix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename many entries of one folder at once")
# Lines of at most 80 characters, as Debian's control files keep them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tallyfix is a small desktop program, in Japanese, that changes the names of
several files or folders of one folder at once: to upper or lower case, or by
adding a number to the first number in each name (the renumbered copies go
into the subfolder temp).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/tallyfix/tallyfix)
# Library dependencies come from dpkg-shlibdeps; the window font and Qt's
# Japanese texts are the run-time needs it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
include(CPack)
