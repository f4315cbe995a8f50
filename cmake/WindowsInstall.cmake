# `cmake --install` makes the whole program folder: the program and its installation files
# (src/), the Qt plugins it loads at run time beside what its import tables name, the DLLs
# that all of them import, and last the installer's list of it all. `--strip` strips the DLLs
# too. The unit tests are a component of their own, installed only when asked for
# (--component unit_tests) into a folder of their own.
set(NERITH_QT_PLUGINS Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin
  Qt6::QJpegPlugin)
set(NERITH_TEST_QT_PLUGINS ${NERITH_QT_PLUGINS} Qt6::QOffscreenIntegrationPlugin)

# What an install script of cmake/ needs of this build, set where it runs.
set(nerith_install_vars "
  set(NERITH_DEPLOY_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${NERITH_PROGRAM_DIR}\")
  cmake_path(NORMAL_PATH NERITH_DEPLOY_DIR)
  set(NERITH_QT_BIN \"$<TARGET_FILE_DIR:Qt6::Core>\")
  set(NERITH_CXX \"${CMAKE_CXX_COMPILER}\")
  set(NERITH_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(NERITH_STRIP \"${CMAKE_STRIP}\")
  set(NERITH_VERSION \"${PROJECT_VERSION}\")
  set(NERITH_ICON \"${NERITH_ICON}\")
  set(NERITH_NSIS_LIST \"${PROJECT_BINARY_DIR}/nerith-files.nsh\")")

# A program's Qt plugins, then the DLLs of all that its component installed.
function(nerith_install_runtime)
  cmake_parse_arguments(R "EXCLUDE_FROM_ALL" "COMPONENT" "PLUGINS" ${ARGN})
  set(options COMPONENT ${R_COMPONENT})
  if(R_EXCLUDE_FROM_ALL)
    list(APPEND options EXCLUDE_FROM_ALL)
  endif()
  foreach(plugin IN LISTS R_PLUGINS)
    get_target_property(type ${plugin} QT_PLUGIN_TYPE)
    install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${NERITH_PROGRAM_DIR}/${type} ${options})
  endforeach()
  install(CODE "${nerith_install_vars}" ${options})
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/WindowsDeploy.cmake ${options})
endfunction()

nerith_install_runtime(COMPONENT ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME}
  PLUGINS ${NERITH_QT_PLUGINS})
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/NsisFiles.cmake)

if(NERITH_TESTS)
  install(TARGETS nerith_unit_tests DESTINATION ${NERITH_PROGRAM_DIR}
    COMPONENT unit_tests EXCLUDE_FROM_ALL)
  nerith_install_runtime(COMPONENT unit_tests EXCLUDE_FROM_ALL PLUGINS ${NERITH_TEST_QT_PLUGINS})
endif()
