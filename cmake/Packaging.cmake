# The desktop's side of the installation on Linux (the `nerith` command, the desktop entry,
# icons, the manual page, AppStream data) and the Debian package that CPack makes of it all:
#   cpack --config build/CPackConfig.cmake -B build/package
if(NOT UNIX OR APPLE)
  return()
endif()
include(GNUInstallDirs)

# The About card shows major.minor.revision; the package and its documents say the same.
set(NERITH_DISPLAY_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_TWEAK})
# Goes with the version into the manual page and the AppStream release: change them together.
set(NERITH_RELEASE_DATE 2026-12-13)
set(NERITH_APP_ID io.github.nerith_widget.Nerith)
set(NERITH_MAINTAINER "The Nerith developers <nerith@users.noreply.invalid>" CACHE STRING
  "Maintainer field of the Debian package")

set(pkg_src ${PROJECT_SOURCE_DIR}/packaging/linux)
set(pkg_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# The program finds its installation files through the real path of its executable, so the
# command can be a link into its folder.
file(RELATIVE_PATH command_target /${CMAKE_INSTALL_BINDIR} /lib/nerith/nerith)
file(CREATE_LINK ${command_target} ${pkg_out}/nerith SYMBOLIC)
install(FILES ${pkg_out}/nerith DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${pkg_src}/${NERITH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${pkg_src}/${NERITH_APP_ID}.metainfo.xml.in ${pkg_out}/${NERITH_APP_ID}.metainfo.xml
  @ONLY)
install(FILES ${pkg_out}/${NERITH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Without a time stamp in the archive, the same page always gives the same bytes.
configure_file(${pkg_src}/nerith.1.in ${pkg_out}/nerith.1 @ONLY)
find_program(NERITH_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${pkg_out}/nerith.1.gz
  COMMAND ${NERITH_GZIP} -9 -n -f -k ${pkg_out}/nerith.1
  DEPENDS ${pkg_out}/nerith.1
  COMMENT "Compressing the manual page")

# assetgen knows the icon's sizes; its folder is installed whole.
set(icon_dir ${pkg_out}/icons/hicolor)
add_custom_command(OUTPUT ${pkg_out}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:assetgen> --icons ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${pkg_out}/icons.stamp
  DEPENDS assetgen
  COMMENT "Rendering the program's icon")
add_custom_target(nerith_desktop_files ALL DEPENDS ${pkg_out}/nerith.1.gz ${pkg_out}/icons.stamp)
install(FILES ${pkg_out}/nerith.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nerith)
set(CPACK_PACKAGE_VERSION ${NERITH_DISPLAY_VERSION})
set(CPACK_PACKAGE_CONTACT ${NERITH_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "planet widget for the desktop
Nerith shows one planet in a borderless, transparent window on the desktop.
Drag it where it should stay, resize it with Ctrl and the mouse wheel,
double-click it to run a command of your choice, and right-click it for its
menu and preferences. Its desktop entry offers an action that shows a hidden
widget again.")
include(CPack)
