// EntryListModel: what the entry list holds, without a toolkit: raw-byte
// names in the system's order with their icons, read from the shown
// directory or given by the handlers.
#ifndef TALLYFIX_UI_CORE_ENTRY_LIST_MODEL_H_
#define TALLYFIX_UI_CORE_ENTRY_LIST_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_arena.h"

namespace tallyfix {

class NameOrder;
class ShownDirectory;

enum class EntryIcon : unsigned char { kNone, kFile, kExecutable };

// Changes come in two steps, so a view can announce the second alone: Read
// or Arrange prepares the next rows (and may fail, leaving every row as it
// was), ShowPrepared puts them in place.
class EntryListModel {
 public:
  // In order's order; order must outlive the model.
  explicit EntryListModel(const NameOrder& order);
  ~EntryListModel();
  EntryListModel(const EntryListModel&) = delete;
  EntryListModel& operator=(const EntryListModel&) = delete;

  int Count() const { return static_cast<int>(rows_.size()); }
  std::string_view Name(int row) const { return names_->At(At(row) & ~kNoIcon); }
  EntryIcon Icon(int row) const;

  // Where name goes among the rows to keep them in order.
  int SortedPlace(std::string_view name) const;
  // Puts name at row, without an icon.
  void Insert(int row, std::string_view name);
  void Clear();

  // Prepares the ordinary files of directory in order, with their icons;
  // on_found runs after each name read with the number read so far. Rows
  // already showing the directory's sweep stay as they are. Throws
  // InOutError as the directory's reading does.
  void Read(const ShownDirectory& directory, const std::function<void(std::size_t)>& on_found);
  // Prepares names in order, without icons.
  void Arrange(const std::vector<std::string>& names);
  // The prepared rows replace every row.
  void ShowPrepared();

 private:
  // A row is its name's index in names_, with this bit set when it shows no
  // icon. Icons are told from the name when drawn, so a fill of many rows
  // takes the order as its rows.
  static constexpr std::uint32_t kNoIcon = std::uint32_t{1} << 31;

  std::uint32_t At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

  // names_, unshared first when a sweep shares it.
  NameArena& OwnNames();

  const NameOrder& order_;
  // Shared with the sweep they were read by, never null.
  std::shared_ptr<NameArena> names_;
  std::vector<std::uint32_t> rows_;
  // Whether the rows are names_ in order, as read.
  bool rows_read_ = false;
  // The next fill; none prepared keeps the rows.
  std::shared_ptr<NameArena> next_names_;
  std::vector<std::uint32_t> next_order_;
  bool next_icons_ = false;
  // The last sort's keys, being freed meanwhile.
  std::future<void> keys_released_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_ENTRY_LIST_MODEL_H_
