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
  platform/change_record_format.cpp
  platform/code_set_names.cpp
  platform/drives.cpp
  platform/intermediate_names.cpp
)
if(WIN32)
  list(APPEND TALLYFIX_PLATFORM_SOURCES
    platform/case_mapping_win32.cpp
    platform/change_record_win32.cpp
    platform/code_set_win32.cpp
    platform/collation_win32.cpp
    platform/copy_batch_win32.cpp
    platform/directory_handle_win32.cpp
    platform/directory_search_win32.cpp
    platform/drives_win32.cpp
    platform/file_operations_win32.cpp
    platform/move_entry_win32.cpp
    platform/process_directory_win32.cpp
    platform/process_win32.cpp
    platform/win32_files.cpp
  )
else()
  list(APPEND TALLYFIX_PLATFORM_SOURCES
    platform/case_mapping_posix.cpp
    platform/change_record_posix.cpp
    platform/change_recovery_posix.cpp
    platform/code_set_posix.cpp
    platform/collation_icu.cpp
    platform/copy_access_posix.cpp
    platform/copy_batch_posix.cpp
    platform/directory_handle_posix.cpp
    platform/directory_search_posix.cpp
    platform/drives_posix.cpp
    platform/file_operations_posix.cpp
    platform/mount_table.cpp
    platform/move_entry_posix.cpp
    platform/name_folding_icu.cpp
    platform/no_replace_move_posix.cpp
    platform/path_parts.cpp
    platform/process_directory_posix.cpp
    platform/process_posix.cpp
    platform/state_folder_posix.cpp
    platform/system_error_posix.cpp
    platform/temporary_mark_posix.cpp
  )
endif()

# The user interface without a toolkit: the entry list that reads and orders,
# the directory list's rows, the handlers and the command run's policy.
set(TALLYFIX_UI_CORE_SOURCES
  ui/core/command_run_policy.cpp
  ui/core/directory_rows.cpp
  ui/core/drive_rows.cpp
  ui/core/entry_list_model.cpp
  ui/core/main_window_core.cpp
  ui/core/name_batch_worker.cpp
  ui/core/name_order.cpp
  ui/core/reading_wait_cursor.cpp
  ui/core/spin_value.cpp
  ui/core/window_placement.cpp
)

# The Qt front end. Headers are listed for AUTOMOC.
set(TALLYFIX_UI_SOURCES
  ui/qt/application.cpp ui/qt/application.h
  ui/qt/command_progress_window.cpp ui/qt/command_progress_window.h
  ui/qt/command_run.cpp ui/qt/command_run.h
  ui/qt/dialog_placement.cpp ui/qt/dialog_placement.h
  ui/qt/directory_list_box.cpp ui/qt/directory_list_box.h
  ui/qt/directory_rows_model.cpp ui/qt/directory_rows_model.h
  ui/qt/display_name.cpp ui/qt/display_name.h
  ui/qt/display_start.cpp ui/qt/display_start.h
  ui/qt/drive_combo_box.cpp ui/qt/drive_combo_box.h
  ui/qt/entry_list_item_model.cpp ui/qt/entry_list_item_model.h
  ui/qt/entry_row_delegate.cpp ui/qt/entry_row_delegate.h
  ui/qt/error_box.cpp ui/qt/error_box.h
  ui/qt/file_list_box.cpp ui/qt/file_list_box.h
  ui/qt/list_accessible.cpp ui/qt/list_accessible.h
  ui/qt/main_window.cpp ui/qt/main_window.h
  ui/qt/number_dialog.cpp ui/qt/number_dialog.h
  ui/qt/qt_translation.cpp ui/qt/qt_translation.h
  ui/qt/repeat_timer.cpp ui/qt/repeat_timer.h
  ui/qt/row_background.cpp ui/qt/row_background.h
  ui/qt/screen_reader_label.cpp ui/qt/screen_reader_label.h
  ui/qt/selector_accessible.cpp ui/qt/selector_accessible.h
  ui/qt/spin_button.cpp ui/qt/spin_button.h
  ui/qt/spin_button_accessible.cpp ui/qt/spin_button_accessible.h
  ui/qt/spin_edit.cpp ui/qt/spin_edit.h
  ui/qt/spin_edit_accessible.cpp ui/qt/spin_edit_accessible.h
  ui/qt/window_first.cpp ui/qt/window_first.h
  ui/qt/window_font.cpp ui/qt/window_font.h
  ui/qt/window_frame.cpp ui/qt/window_frame.h
)

# The Windows front end on the system's own controls.
set(TALLYFIX_UI_WIN32_SOURCES
  ui/win32/accessible_name.cpp
  ui/win32/application.cpp
  ui/win32/command_progress_window.cpp
  ui/win32/command_run.cpp
  ui/win32/common_controls.cpp
  ui/win32/dialog_keys.cpp
  ui/win32/directory_list_box.cpp
  ui/win32/drive_combo_box.cpp
  ui/win32/error_box_font.cpp
  ui/win32/file_list_box.cpp
  ui/win32/main_window.cpp
  ui/win32/monitor_areas.cpp
  ui/win32/named_accessible.cpp
  ui/win32/number_dialog.cpp
  ui/win32/own_window.cpp
  ui/win32/row_painting.cpp
  ui/win32/services.cpp
  ui/win32/shell_icons.cpp
  ui/win32/spin_button.cpp
  ui/win32/spin_edit.cpp
  ui/win32/wide_text.cpp
  ui/win32/window_metrics.cpp
)

set(TALLYFIX_APP_SOURCES app/main.cpp)
set(TALLYFIX_WIN32_APP_SOURCES app/main_win32.cpp)
# The launcher's error box.
set(TALLYFIX_ERROR_BOX_SOURCES app/error_box_main.cpp)
