# Cross-compiles for 64-bit Windows with Debian's MinGW-w64. The posix flavour of the
# compiler is the one whose C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NERITH_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NERITH_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NERITH_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NERITH_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the MinGW root (and any root the caller adds,
# such as a cross-built Qt), never from the Linux host; programs do come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${NERITH_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
