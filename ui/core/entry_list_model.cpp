/*
 * Keeps rows as numbers into an arena of names, so sorting and filling move numbers rather than
 * text. Read or Arrange prepares an arena and order beside the current ones, and ShowPrepared
 * swaps them in.
 */
#include "ui/core/entry_list_model.h"

#include <utility>

#include "engine/entry_listing.h"
#include "engine/shown_directory.h"
#include "ui/core/name_order.h"

namespace tallyfix {

EntryListModel::EntryListModel(const NameOrder& order)
    : order_(order), names_(std::make_shared<NameArena>()) {}

EntryListModel::~EntryListModel() = default;

int EntryListModel::SortedPlace(std::string_view name) const {
  // Binary search for the first row not less than name, so an equal name goes before its twin.
  // Among a, b, d, the name c gets place 2.
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (order_.Less(Name(middle), name)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

NameArena& EntryListModel::OwnNames() {
  // A sweep may hold the same arena, and an added name must not appear there. The copy keeps the
  // rows' numbers valid.
  if (names_.use_count() > 1) names_ = std::make_shared<NameArena>(*names_);
  return *names_;
}

void EntryListModel::Insert(int row, std::string_view name) {
  NameArena& names = OwnNames();
  names.Add(name);
  // The name goes at the arena's end; only its number is placed at row.
  rows_.insert(rows_.begin() + row, static_cast<std::uint32_t>(names.Count() - 1) | kNoIcon);
  rows_read_ = false;
}

void EntryListModel::Clear() {
  names_ = std::make_shared<NameArena>();
  rows_.clear();
  rows_read_ = false;
}

void EntryListModel::Read(const ShownDirectory& directory,
                          const std::function<void(std::size_t)>& on_found) {
  NameOrder::Sorting sorting(order_);
  std::size_t keyed = 0;
  const DirectorySweep& sweep = directory.ReadFiles([&](const NameArena& files) {
    // The reading made room for the names it expects; the keys follow suit.
    if (keyed == 0) sorting.Reserve(files.Room(), files.ByteRoom());
    ++keyed;
    if (on_found) on_found(keyed);
    sorting.Add(files.At(keyed - 1));
  });
  next_order_.clear();
  if (rows_read_ && sweep.files == names_) {
    // Drops any earlier preparation too, so ShowPrepared then changes nothing.
    next_names_.reset();
    return;
  }
  // A sweep read before, for another list, has no keys yet.
  for (; keyed < sweep.files->Count(); ++keyed) sorting.Add(sweep.files->At(keyed));
  next_names_ = sweep.files;
  sorting.Finish(*next_names_, next_order_);
  next_icons_ = true;
  keys_released_ = std::move(sorting).Release();
}

void EntryListModel::Arrange(const std::vector<std::string>& names) {
  next_names_ = std::make_shared<NameArena>();
  for (const std::string& name : names) next_names_->Add(name);
  order_.Order(*next_names_, next_order_);
  next_icons_ = false;
}

void EntryListModel::ShowPrepared() {
  if (!next_names_) return;
  names_ = std::move(next_names_);
  if (!next_icons_) {
    // The mark is the top bit, so name numbers must stay below 2^31.
    for (std::uint32_t& index : next_order_) index |= kNoIcon;
  }
  // The old rows' storage passes to next_order_ for reuse by the next fill.
  rows_.swap(next_order_);
  rows_read_ = next_icons_;
  next_order_.clear();
}

EntryIcon EntryListModel::Icon(int row) const {
  const std::uint32_t index = At(row);
  if ((index & kNoIcon) != 0) return EntryIcon::kNone;
  return HasExecutableExtension(names_->At(index)) ? EntryIcon::kExecutable : EntryIcon::kFile;
}

}  // namespace tallyfix
