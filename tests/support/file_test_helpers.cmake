# Programs the file-operation tests start: the engine's commands in a process
# of their own, and a case-insensitive FUSE volume. The test binaries learn
# where they are through compile definitions.
add_executable(tallyfix_command_runner ${CMAKE_CURRENT_LIST_DIR}/command_runner.cpp)
target_link_libraries(tallyfix_command_runner PRIVATE tallyfix_engine tallyfix_test_support)
target_compile_options(tallyfix_command_runner PRIVATE ${TALLYFIX_WARNINGS})

find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(FUSE3 IMPORTED_TARGET fuse3)
endif()
if(FUSE3_FOUND)
  add_executable(tallyfix_case_insensitive_fs ${CMAKE_CURRENT_LIST_DIR}/case_insensitive_fs.cpp)
  target_link_libraries(tallyfix_case_insensitive_fs PRIVATE PkgConfig::FUSE3)
  target_compile_options(tallyfix_case_insensitive_fs PRIVATE ${TALLYFIX_WARNINGS})
  set(tallyfix_fuse_volume "$<TARGET_FILE:tallyfix_case_insensitive_fs>")
else()
  message(STATUS "libfuse3 not found: tests on the case-insensitive volume will skip")
  set(tallyfix_fuse_volume "")
endif()

foreach(target tallyfix_engine_tests tallyfix_platform_tests)
  target_compile_definitions(${target} PRIVATE
    TALLYFIX_COMMAND_RUNNER="$<TARGET_FILE:tallyfix_command_runner>"
    TALLYFIX_CASE_INSENSITIVE_FS="${tallyfix_fuse_volume}")
  add_dependencies(${target} tallyfix_command_runner)
  if(FUSE3_FOUND)
    add_dependencies(${target} tallyfix_case_insensitive_fs)
  endif()
endforeach()
