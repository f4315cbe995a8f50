# Script mode, for scripts/windows.sh --syntax: turns the host build's compile database into
# one response file per source for the MinGW compiler, so that every source is checked for
# Windows with the flags CMake gives it (warnings, definitions, include roots) and no flag is
# stated twice.
#   cmake -DDATABASE=<compile_commands.json> -DOUT=<folder> -DGTEST_INCLUDE=<folder>
#     [-DQT_INCLUDE=<include folder of Qt for Windows>] -P cmake/WindowsSyntax.cmake
# GTEST_INCLUDE holds GoogleTest's headers alone: the Linux system headers beside them must
# stay out of sight. Without QT_INCLUDE the Linux Qt headers stand in for those of Windows.
foreach(var DATABASE OUT GTEST_INCLUDE)
  if(NOT ${var})
    message(FATAL_ERROR "WindowsSyntax.cmake needs ${var}")
  endif()
endforeach()
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH root)
set(src_root ${root}/src)
set(tests_root ${root}/tests/unit)

# What Qt adds to every Windows program.
set(windows_flags -DUNICODE -D_UNICODE -DWIN32 -DMINGW_HAS_SECURE_API=1)

# gcc reads a response file as the shell would, without expansions.
function(quoted out arg)
  string(REGEX REPLACE "([\\\\\"'])" "\\\\\\1" arg "${arg}")
  set(${out} "\"${arg}\"" PARENT_SCOPE)
endfunction()

file(READ ${DATABASE} database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(written 0)
foreach(i RANGE ${last})
  string(JSON source GET "${database}" ${i} file)
  string(JSON command GET "${database}" ${i} command)
  cmake_path(IS_PREFIX src_root "${source}" in_src)
  cmake_path(IS_PREFIX tests_root "${source}" in_tests)
  # Windows has no Qt Multimedia, hence no sound module.
  if(NOT (in_src OR in_tests) OR command MATCHES " -DQT_MULTIMEDIA_LIB ")
    continue()
  endif()
  # Windows builds <name>Windows.cpp in place of <name>.cpp, with the same flags.
  string(REGEX REPLACE "\\.cpp$" "Windows.cpp" twin "${source}")
  if(EXISTS ${twin})
    set(source ${twin})
  endif()

  separate_arguments(args UNIX_COMMAND "${command}")
  # The Linux Qt's include root is the folder above QtCore's.
  set(qt_core ${args})
  list(FILTER qt_core INCLUDE REGEX "/QtCore$")
  set(qt_root "")
  if(qt_core)
    cmake_path(GET qt_core PARENT_PATH qt_root)
  endif()
  set(lines ${windows_flags} -isystem ${GTEST_INCLUDE})
  set(skip "")
  set(previous "")
  # The compiler comes first, then the flags; the output, the source, position-independent
  # code and Linux's Qt platform folder (mkspecs) are Linux's own.
  list(POP_FRONT args)
  foreach(arg IN LISTS args)
    if(skip)
      set(skip "")
      continue()
    elseif(arg STREQUAL "-o" OR arg STREQUAL "-c")
      set(skip 1)
      continue()
    elseif(arg STREQUAL "-fPIC")
      continue()
    elseif(arg MATCHES "/mkspecs/")
      if(previous STREQUAL "-isystem")
        list(POP_BACK lines)
      endif()
      continue()
    elseif(QT_INCLUDE AND qt_root AND previous STREQUAL "-isystem")
      cmake_path(IS_PREFIX qt_root "${arg}" from_qt)
      if(from_qt)
        cmake_path(RELATIVE_PATH arg BASE_DIRECTORY ${qt_root} OUTPUT_VARIABLE inside)
        cmake_path(APPEND QT_INCLUDE ${inside} OUTPUT_VARIABLE arg)
      endif()
    endif()
    list(APPEND lines "${arg}")
    set(previous "${arg}")
  endforeach()
  list(APPEND lines ${source})

  set(text "")
  foreach(line IN LISTS lines)
    quoted(line "${line}")
    string(APPEND text "${line}\n")
  endforeach()
  math(EXPR written "${written} + 1")
  file(WRITE ${OUT}/${written}.rsp "${text}")
endforeach()
message(STATUS "${written} sources to check")
