# Cross-building for 64-bit Windows with Debian's mingw-w64 (POSIX threads,
# which std::thread and GoogleTest need); mingw-w64-i686.cmake sets the
# 32-bit compiler first. Programs built with it run under Wine when its
# loader for the width is found, so CTest can run the tests here.
if(NOT TALLYFIX_MINGW_PREFIX)
  set(TALLYFIX_MINGW_PREFIX x86_64-w64-mingw32)
  set(TALLYFIX_MINGW_PROCESSOR x86_64)
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TALLYFIX_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${TALLYFIX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALLYFIX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TALLYFIX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TALLYFIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime of the compiler is linked in, so the .exe files need no DLL
# beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Debian's mingw-w64 is GCC 12, which warns wrongly of overlapping copies in
# "text" + std::string at -O2 (GCC bug 105329, fixed in GCC 13).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

if(TALLYFIX_MINGW_PROCESSOR STREQUAL "x86_64")
  find_program(TALLYFIX_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(TALLYFIX_WINE NAMES wine64)
else()
  # Debian's 32-bit loader (package wine32); /usr/bin/wine only chooses one.
  find_program(TALLYFIX_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
endif()
if(TALLYFIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TALLYFIX_WINE})
endif()
