# Cross build for 64-bit Windows with mingw-w64's posix-threads compilers:
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BREVUND_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BREVUND_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BREVUND_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BREVUND_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BREVUND_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -O2, not -O3: at -O3 GCC 12 warns of overlapping copies inside std::string that cannot happen.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release build")
