# Every source file of the product, listed by hand: a file joins a target only
# when it is named here, and tests/layering fails on one that is not.
set(TALLYFIX_ENGINE_SOURCES
  engine/case_commands.cpp
  engine/code_page.cpp
  engine/command_progress.cpp
  engine/current_directory.cpp
  engine/entry_listing.cpp
  engine/errors.cpp
  engine/integer_conversion.cpp
  engine/name_split.cpp
  engine/path.cpp
  engine/renumber_command.cpp
  engine/shown_directory.cpp
)

# The platform layer: OS-neutral parts, then one backend per system.
set(TALLYFIX_PLATFORM_SOURCES
  platform/code_set_names.cpp
  platform/drives.cpp
  platform/intermediate_names.cpp
  platform/override_points.cpp
)
if(WIN32)
  list(APPEND TALLYFIX_PLATFORM_SOURCES
    platform/case_mapping_win32.cpp
    platform/code_set_win32.cpp
    platform/current_directory_win32.cpp
    platform/directory_handle_win32.cpp
    platform/directory_search_win32.cpp
    platform/drives_win32.cpp
    platform/file_operations_win32.cpp
    platform/move_entry_win32.cpp
    platform/process_win32.cpp
    platform/win32_files.cpp
  )
else()
  list(APPEND TALLYFIX_PLATFORM_SOURCES
    platform/case_mapping_posix.cpp
    platform/code_set_posix.cpp
    platform/copy_access_posix.cpp
    platform/current_directory_posix.cpp
    platform/directory_handle_posix.cpp
    platform/directory_search_posix.cpp
    platform/drives_posix.cpp
    platform/file_operations_posix.cpp
    platform/mount_table.cpp
    platform/move_entry_posix.cpp
    platform/path_parts.cpp
    platform/process_posix.cpp
    platform/system_error_posix.cpp
    platform/temporary_mark_posix.cpp
  )
endif()

# What tests put in place of the system's answers; never in the program.
set(TALLYFIX_PLATFORM_TEST_SEAM_SOURCES
  platform/drive_list_override.cpp
  platform/move_entry_testing.cpp
)

# Headers are listed for AUTOMOC: directory_browser.h has no source of its name.
set(TALLYFIX_UI_SOURCES
  ui/application.cpp ui/application.h
  ui/command_progress_window.cpp ui/command_progress_window.h
  ui/command_run.cpp ui/command_run.h
  ui/dialog_placement.cpp ui/dialog_placement.h
  ui/directory_browser.h
  ui/directory_list_box.cpp
  ui/directory_rows.cpp ui/directory_rows.h
  ui/directory_rows_model.cpp ui/directory_rows_model.h
  ui/display_name.cpp ui/display_name.h
  ui/display_start.cpp ui/display_start.h
  ui/drive_combo_box.cpp
  ui/entry_list_model.cpp ui/entry_list_model.h
  ui/entry_row_delegate.cpp ui/entry_row_delegate.h
  ui/error_box.cpp ui/error_box.h
  ui/file_list_box.cpp ui/file_list_box.h
  ui/main_window.cpp ui/main_window.h
  ui/name_batch_worker.cpp ui/name_batch_worker.h
  ui/name_order.cpp ui/name_order.h
  ui/number_dialog.cpp ui/number_dialog.h
  ui/override_points.h
  ui/qt_translation.cpp ui/qt_translation.h
  ui/reading_wait_cursor.cpp ui/reading_wait_cursor.h
  ui/repeat_timer.cpp ui/repeat_timer.h
  ui/row_background.cpp ui/row_background.h
  ui/screen_reader_label.cpp ui/screen_reader_label.h
  ui/selector_accessible.cpp ui/selector_accessible.h
  ui/spin_button.cpp ui/spin_button.h
  ui/spin_button_accessible.cpp ui/spin_button_accessible.h
  ui/spin_edit.cpp ui/spin_edit.h
  ui/spin_edit_accessible.cpp ui/spin_edit_accessible.h
  ui/window_first.cpp ui/window_first.h
  ui/window_font.cpp ui/window_font.h
  ui/window_frame.cpp ui/window_frame.h
)

# The same for the user interface.
set(TALLYFIX_UI_TEST_SEAM_SOURCES ui/command_run_testing.cpp ui/command_run_testing.h)

set(TALLYFIX_APP_SOURCES app/main.cpp)
# The launcher's error box.
set(TALLYFIX_ERROR_BOX_SOURCES app/error_box_main.cpp)
