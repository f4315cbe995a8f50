# A cross-build cannot run the asset generator, so it stages the pictures and sounds of a host
# build instead: the folder a host build's `cmake --install` put the program in.
set(NERITH_HOST_PROGRAM_DIR "" CACHE PATH
  "Cross-builds: the program folder of an installed host build, whose pictures and sounds are staged")
if(NOT IS_DIRECTORY "${NERITH_HOST_PROGRAM_DIR}/resources")
  message(FATAL_ERROR "A cross-build takes its pictures and sounds from a host build: set "
    "NERITH_HOST_PROGRAM_DIR to the folder where a host build installed the program "
    "('${NERITH_HOST_PROGRAM_DIR}' has no resources/ folder).")
endif()

add_custom_target(nerith_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${NERITH_HOST_PROGRAM_DIR}/resources
    ${NERITH_STAGE_DIR}/resources
  BYPRODUCTS ${NERITH_STAGE_DIR}/resources/images/nerith.png
  COMMENT "Staging the host build's pictures and sounds")
