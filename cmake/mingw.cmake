# Debian's mingw-w64 cross compilers. The preset names the target in
# MAROVANE_MINGW_ARCH: i686 (32-bit Windows) or x86_64 (64-bit).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MAROVANE_MINGW_ARCH})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MAROVANE_MINGW_ARCH)
set(CMAKE_C_COMPILER ${MAROVANE_MINGW_ARCH}-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER ${MAROVANE_MINGW_ARCH}-w64-mingw32-g++)
set(CMAKE_RC_COMPILER ${MAROVANE_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MAROVANE_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Windows programs built here run under Wine in the tests, through the loader
# of their own width; where this machine cannot run them the runner exits 77,
# which the tests report as skipped.
if(MAROVANE_MINGW_ARCH STREQUAL "i686")
  set(MAROVANE_WINE_BITS 32)
else()
  set(MAROVANE_WINE_BITS 64)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine.sh run ${MAROVANE_WINE_BITS})
