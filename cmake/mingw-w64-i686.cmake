# Cross-building for 32-bit Windows with Debian's mingw-w64 (POSIX threads).
# Its programs run under Wine's 32-bit loader where one is installed.
set(TALLYFIX_MINGW_PREFIX i686-w64-mingw32)
set(TALLYFIX_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
