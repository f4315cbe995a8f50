# The Windows program is a GUI executable (no console window) whose resources carry its icon
# and version. The icon is made from the staged planet picture.
find_program(NERITH_IMAGEMAGICK convert REQUIRED)

set(NERITH_ICON ${CMAKE_CURRENT_BINARY_DIR}/nerith.ico)
set(NERITH_ICON_SOURCE ${NERITH_STAGE_DIR}/resources/images/nerith.png)
add_custom_command(OUTPUT ${NERITH_ICON}
  COMMAND ${NERITH_IMAGEMAGICK} ${NERITH_ICON_SOURCE} -define icon:auto-resize=256,48,32,24,16 ${NERITH_ICON}
  DEPENDS ${NERITH_ICON_SOURCE} nerith_assets
  COMMENT "Making the program icon")
add_custom_target(nerith_icon DEPENDS ${NERITH_ICON})
add_dependencies(nerith nerith_icon)

configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/nerith.rc.in
  ${CMAKE_CURRENT_BINARY_DIR}/nerith.rc @ONLY)
target_sources(nerith PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/nerith.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/nerith.rc TARGET_DIRECTORY nerith
  PROPERTIES OBJECT_DEPENDS ${NERITH_ICON})
set_target_properties(nerith PROPERTIES WIN32_EXECUTABLE ON)
