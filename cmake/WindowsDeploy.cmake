# Install time, after a component's programs and plugins (cmake/WindowsInstall.cmake): installs
# beside them the DLLs that they import from Qt and from the compiler's run-time, and those
# DLLs' own in turn; the rest are the system's. With --strip the DLLs and plugins lose their
# symbols as the programs do: the MinGW C++ library alone carries 20 MB of them.
# CMake's file(GET_RUNTIME_DEPENDENCIES) cannot serve a cross-build: it looks DLLs up by their
# lower-cased names, which a case-sensitive file system does not find.
# An install script runs with no policies set: these are the project's.
cmake_policy(VERSION 3.25)
set(nerith_queue ${CMAKE_INSTALL_MANIFEST_FILES})
list(FILTER nerith_queue INCLUDE REGEX "\\.(exe|dll)$")
set(nerith_seen "")
while(nerith_queue)
  list(POP_FRONT nerith_queue nerith_binary)
  execute_process(COMMAND ${NERITH_OBJDUMP} -p ${nerith_binary} OUTPUT_VARIABLE nerith_dump
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" nerith_imports "${nerith_dump}")
  list(TRANSFORM nerith_imports REPLACE "^DLL Name: " "")
  foreach(nerith_dll IN LISTS nerith_imports)
    if(nerith_dll IN_LIST nerith_seen)
      continue()
    endif()
    list(APPEND nerith_seen ${nerith_dll})
    # The compiler names the full path of a file its run-time holds, and the bare name of any
    # other.
    set(nerith_found ${NERITH_QT_BIN}/${nerith_dll})
    if(NOT EXISTS ${nerith_found})
      execute_process(COMMAND ${NERITH_CXX} -print-file-name=${nerith_dll}
        OUTPUT_VARIABLE nerith_found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      if(NOT IS_ABSOLUTE "${nerith_found}")
        continue()
      endif()
    endif()
    file(INSTALL ${nerith_found} DESTINATION ${NERITH_DEPLOY_DIR})
    cmake_path(GET nerith_found FILENAME nerith_name)
    cmake_path(APPEND NERITH_DEPLOY_DIR ${nerith_name} OUTPUT_VARIABLE nerith_installed)
    list(APPEND nerith_queue ${nerith_installed})
  endforeach()
  if(CMAKE_INSTALL_DO_STRIP AND nerith_binary MATCHES "\\.dll$")
    execute_process(COMMAND ${NERITH_STRIP} --strip-unneeded ${nerith_binary}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endwhile()
