# Install time, last of the program (cmake/WindowsInstall.cmake): writes what the installer
# (packaging/windows/nerith.nsi) installs and removes, as NSIS reads it: every file that this
# installation put into the program folder, so that an install rule is all a new file needs.
# The uninstaller removes these files and no others, so that a folder the user chose that also
# holds other files is never swept away.
# An install script runs with no policies set: these are the project's.
cmake_policy(VERSION 3.25)

# "resources/images" -> "$INSTDIR\resources\images", as Windows writes it.
function(nerith_windows_path out relative)
  if(NOT relative STREQUAL "")
    string(REPLACE "/" "\\" relative "\\${relative}")
  endif()
  set(${out} "$INSTDIR${relative}" PARENT_SCOPE)
endfunction()

function(nerith_write_nsis_list)
  set(dir ${NERITH_DEPLOY_DIR})
  set(files "")
  foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    cmake_path(NORMAL_PATH path)
    cmake_path(IS_PREFIX dir "${path}" inside)
    if(NOT inside)
      continue()
    endif()
    # NSIS reads "$" and quotes in names as its own: such names are refused, not escaped.
    if(NOT path MATCHES "^[A-Za-z0-9._/@+ -]+$")
      message(FATAL_ERROR "A path NSIS cannot take as it is: '${path}'")
    endif()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${dir} OUTPUT_VARIABLE file)
    list(APPEND files ${file})
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(SORT files)

  set(bytes 0)
  set(folders "")
  foreach(file IN LISTS files)
    cmake_path(APPEND dir ${file} OUTPUT_VARIABLE path)
    file(SIZE ${path} size)
    math(EXPR bytes "${bytes} + ${size}")
    cmake_path(GET file PARENT_PATH folder)
    while(NOT folder STREQUAL "")
      list(APPEND folders ${folder})
      cmake_path(GET folder PARENT_PATH folder)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  math(EXPR kilobytes "(${bytes} + 1023) / 1024")

  set(text "; Written by `cmake --install` from what it installed into ${dir}.
!define VERSION \"${NERITH_VERSION}\"
!define ICON \"${NERITH_ICON}\"
!define SIZE_KB ${kilobytes}

!macro NerithInstallFiles\n")
  # Each folder, then its files.
  foreach(folder "" ${folders})
    set(here "")
    foreach(file IN LISTS files)
      cmake_path(GET file PARENT_PATH parent)
      if(parent STREQUAL folder)
        list(APPEND here ${file})
      endif()
    endforeach()
    if(here STREQUAL "")
      continue()
    endif()
    nerith_windows_path(target "${folder}")
    string(APPEND text "  SetOutPath \"${target}\"\n")
    foreach(file IN LISTS here)
      cmake_path(APPEND dir ${file} OUTPUT_VARIABLE path)
      string(APPEND text "  File \"${path}\"\n")
    endforeach()
  endforeach()

  string(APPEND text "!macroend\n\n!macro NerithUninstallFiles\n")
  foreach(file IN LISTS files)
    nerith_windows_path(target "${file}")
    string(APPEND text "  Delete \"${target}\"\n")
  endforeach()
  # Deepest folders first.
  list(REVERSE folders)
  foreach(folder IN LISTS folders)
    nerith_windows_path(target "${folder}")
    string(APPEND text "  RMDir \"${target}\"\n")
  endforeach()
  string(APPEND text "!macroend\n")
  file(WRITE ${NERITH_NSIS_LIST} "${text}")
endfunction()

nerith_write_nsis_list()
