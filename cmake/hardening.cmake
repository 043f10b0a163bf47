# Release builds on Debian take the distribution's hardening flags, as a
# package build would: stack protector, fortified libc calls, read-only
# relocations bound at start, plus control-flow protection. The program may be
# run by root on other users' folders.
option(TALLYFIX_HARDENING "Build Release with Debian's hardening flags (dpkg-buildflags)" ON)
if(NOT TALLYFIX_HARDENING OR WIN32 OR TALLYFIX_SANITIZE OR TALLYFIX_FUZZ
   OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()

find_program(TALLYFIX_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TALLYFIX_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags (package dpkg-dev) is missing: this Release build is not "
                  "hardened. scripts/install-deps installs it.")
  return()
endif()

function(tallyfix_debian_flags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${TALLYFIX_DPKG_BUILDFLAGS} --get ${variable}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # CMake's Release level and no debug information: the package is stripped.
  list(FILTER flags EXCLUDE REGEX "^-(O[0-3s]?|g[0-9]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

tallyfix_debian_flags(CPPFLAGS tallyfix_cppflags)
tallyfix_debian_flags(CXXFLAGS tallyfix_cxxflags)
tallyfix_debian_flags(LDFLAGS tallyfix_ldflags)
add_compile_options(${tallyfix_cppflags} ${tallyfix_cxxflags} -fcf-protection
                    -fstack-clash-protection)
# Debian 12's C start files carry no CET property note, so the linker would
# drop the control-flow marking the compiler put on every object of ours;
# their code keeps to the shadow stack, and Linux enforces no IBT in programs.
add_link_options(${tallyfix_ldflags} -Wl,-z,ibt -Wl,-z,shstk)
# Position-independent executables, so the program loads at a random address.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
