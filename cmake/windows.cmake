# The Windows build: native calls, each program runs alone, tests run under wine.

# Only the program's own files see <windows.h>; keep its min and max macros and rarely used parts out.
target_compile_definitions(brevund_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX)
# The C++ runtime, libgcc and winpthread linked in, so that no DLL of the compiler must travel along.
target_link_options(brevund_options INTERFACE -static)

if(CMAKE_CROSSCOMPILING)
  # ctest runs the Windows programs through wine, in a prefix of this build's own.
  set(BREVUND_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# CLI11 is header-only and the same for every target, but the toolchain searches only mingw's root.
# Its headers are copied into the build, so that no folder of the build machine's own headers (with
# its C library) comes onto the include path.
find_path(BREVUND_CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${BREVUND_CLI11_INCLUDE_DIR}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cli11-include)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/cli11-include)
