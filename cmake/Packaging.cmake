# The desktop's side of the installation on Linux (the `nerith` command, the desktop entry,
# icons, the manual page, AppStream data) and the Debian package that CPack makes of it all:
#   cpack --config build/CPackConfig.cmake -B build/package
if(NOT UNIX OR APPLE)
  return()
endif()
include(GNUInstallDirs)

# The About card shows major.minor.revision; the package and its documents say the same.
set(NERITH_DISPLAY_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_TWEAK})
# Goes with the version into the manual page, the AppStream release and the changelog: change
# them together.
set(NERITH_RELEASE_DATE 2026-12-13)
set(NERITH_APP_ID io.github.nerith_widget.nerith)
set(NERITH_HOMEPAGE https://github.com/nerith-widget/nerith)
set(NERITH_MAINTAINER "The Nerith developers <nerith@users.noreply.invalid>" CACHE STRING
  "Maintainer field of the Debian package")

set(pkg_src ${PROJECT_SOURCE_DIR}/packaging/linux)
set(pkg_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# The program finds its installation files through the real path of its executable, so the
# command can be a link into its folder.
file(RELATIVE_PATH command_target /${CMAKE_INSTALL_BINDIR} /${NERITH_PROGRAM_DIR}/nerith)
file(CREATE_LINK ${command_target} ${pkg_out}/nerith SYMBOLIC)
install(FILES ${pkg_out}/nerith DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${pkg_src}/${NERITH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${pkg_src}/${NERITH_APP_ID}.metainfo.xml.in ${pkg_out}/${NERITH_APP_ID}.metainfo.xml
  @ONLY)
install(FILES ${pkg_out}/${NERITH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog are installed compressed; without a time stamp in the
# archive, the same text always gives the same bytes.
find_program(NERITH_GZIP gzip REQUIRED)
function(nerith_compressed source output)
  configure_file(${source} ${pkg_out}/${output} @ONLY)
  add_custom_command(OUTPUT ${pkg_out}/${output}.gz
    COMMAND ${NERITH_GZIP} -9 -n -f -k ${pkg_out}/${output}
    DEPENDS ${pkg_out}/${output}
    COMMENT "Compressing ${output}")
endfunction()
nerith_compressed(${pkg_src}/nerith.1.in nerith.1)

# A Debian changelog dates its entry as mail does.
execute_process(COMMAND env LC_ALL=C date -u -R -d "${NERITH_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE NERITH_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
nerith_compressed(${pkg_src}/changelog.in changelog)
configure_file(${pkg_src}/copyright.in ${pkg_out}/copyright @ONLY)

# assetgen knows the icon's sizes; its folder is installed whole.
set(icon_dir ${pkg_out}/icons/hicolor)
add_custom_command(OUTPUT ${pkg_out}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:assetgen> --icons ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${pkg_out}/icons.stamp
  DEPENDS assetgen
  COMMENT "Rendering the program's icon")
add_custom_target(nerith_desktop_files ALL
  DEPENDS ${pkg_out}/nerith.1.gz ${pkg_out}/changelog.gz ${pkg_out}/icons.stamp)
install(FILES ${pkg_out}/nerith.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${pkg_out}/copyright ${pkg_out}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nerith)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nerith)
set(CPACK_PACKAGE_VERSION ${NERITH_DISPLAY_VERSION})
set(CPACK_PACKAGE_CONTACT ${NERITH_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips, which CPack's own stripping does not do in full.
set(CPACK_NERITH_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${pkg_src}/strip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help, the menu's links and the preferences' buttons open through xdg-open; the clear
# parts of the window need a compositor where the desktop has none of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "picom | xcompmgr")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${NERITH_HOMEPAGE})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "planet widget for the desktop
Nerith shows one planet in a borderless, transparent window on the desktop.
Drag it where it should stay, resize it with Ctrl and the mouse wheel,
double-click it to run a command of your choice, and right-click it for its
menu and preferences. Its desktop entry offers an action that shows a hidden
widget again.")
include(CPack)
