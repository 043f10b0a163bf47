// An EntryList over a plain vector, in insertion order, for engine tests.
#ifndef TALLYFIX_TESTS_SUPPORT_VECTOR_ENTRY_LIST_H_
#define TALLYFIX_TESTS_SUPPORT_VECTOR_ENTRY_LIST_H_

#include <string>
#include <utility>
#include <vector>

#include "engine/entry_list.h"

namespace tallyfix {

// Keeps names and selected flags in memory; a test passes in the starting entries, lets code work
// through the EntryList calls, then reads the result with Names().
class VectorEntryList : public EntryList {
 public:
  struct Entry {
    std::string name;
    bool selected = false;
  };

  VectorEntryList() = default;
  // The only way to bring in selected entries, since Add() makes unselected ones and no method
  // changes the flag.
  explicit VectorEntryList(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  int Count() const override { return static_cast<int>(entries_.size()); }
  // at() throws std::out_of_range past the end, and for -1 too, which converts to a huge unsigned
  // index.
  std::string Name(int index) const override { return entries_.at(index).name; }
  bool Selected(int index) const override { return entries_.at(index).selected; }
  void Clear() override { entries_.clear(); }
  void Add(std::string name) override { entries_.push_back({std::move(name), false}); }

  // Returns copies, so the result stays valid after a later Clear() or Add().
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_VECTOR_ENTRY_LIST_H_
