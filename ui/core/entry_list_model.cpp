#include "ui/core/entry_list_model.h"

#include <utility>

#include "engine/entry_listing.h"
#include "engine/shown_directory.h"
#include "ui/core/name_order.h"

namespace tallyfix {

EntryListModel::EntryListModel(const NameOrder& order) : order_(order) {}

EntryListModel::~EntryListModel() = default;

int EntryListModel::SortedPlace(std::string_view name) const {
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

void EntryListModel::Insert(int row, std::string_view name) {
  names_.Add(name);
  rows_.insert(rows_.begin() + row,
               {static_cast<std::uint32_t>(names_.Count() - 1), EntryIcon::kNone});
}

void EntryListModel::Clear() {
  names_.Clear();
  rows_.clear();
}

void EntryListModel::Read(const ShownDirectory& directory,
                          const std::function<void(std::size_t)>& on_found) {
  NameOrder::Sorting sorting(order_);
  directory.ReadFiles(next_names_, [&](std::size_t found) {
    // The reading made room for the names it expects; the keys follow suit.
    if (found == 1) sorting.Reserve(next_names_.Room(), next_names_.ByteRoom());
    if (on_found) on_found(found);
    sorting.Add(next_names_.At(found - 1));
  });
  sorting.Finish(next_names_, next_order_);
  next_icons_ = true;
  keys_released_ = std::move(sorting).Release();
}

void EntryListModel::Arrange(const std::vector<std::string>& names) {
  next_names_.Clear();
  for (const std::string& name : names) next_names_.Add(name);
  order_.Order(next_names_, next_order_);
  next_icons_ = false;
}

void EntryListModel::ShowPrepared() {
  std::swap(names_, next_names_);
  rows_.clear();
  rows_.reserve(next_order_.size());
  for (const std::uint32_t index : next_order_) {
    EntryIcon icon = EntryIcon::kNone;
    if (next_icons_) {
      icon = HasExecutableExtension(names_.At(index)) ? EntryIcon::kExecutable : EntryIcon::kFile;
    }
    rows_.push_back({index, icon});
  }
  next_names_.Clear();
  next_order_.clear();
}

}  // namespace tallyfix
