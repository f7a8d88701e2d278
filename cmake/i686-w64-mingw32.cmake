# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
# The posix-thread variant of the compiler: the win32-thread one lacks std::mutex, which
# GoogleTest needs. The runtime (libgcc, libstdc++, winpthread) is linked in statically, so
# each .exe needs nothing but Windows' own DLLs. Where Wine is installed, ctest runs the
# test programs through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TOLVIA_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLVIA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVIA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVIA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLVIA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(TOLVIA_WINE NAMES wine)
if(TOLVIA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVIA_WINE})
endif()
