# Cross build for 64-bit Windows with mingw-w64 (posix threads: GoogleTest needs
# std::mutex). Cross-built programs and tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static C and C++ runtimes: the programs then need only the DLLs every
# Windows has (KERNEL32, msvcrt, USER32).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# wine, in a scratch prefix inside the build tree (see wine-session.sh).
set(QUORVANE_WINE_SESSION ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh)
set(QUORVANE_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVANE_WINE_SESSION} run ${QUORVANE_WINE_STATE})

# CLI11 and nlohmann/json are header-only and the same for every target, but
# their headers sit in the host's /usr/include, which must not be on the
# cross include path. These package files expose just those two header trees.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/cross-packages/CLI11 CACHE PATH "")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross-packages/nlohmann_json CACHE PATH "")
