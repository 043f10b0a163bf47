// The entry list the commands read (names in list order with selection flags)
// and the list mode.
#ifndef TALLYFIX_ENGINE_ENTRY_LIST_H_
#define TALLYFIX_ENGINE_ENTRY_LIST_H_

#include <string>
#include <utility>
#include <vector>

namespace tallyfix {

enum class ListMode { kFile = 0, kFolder = 1 };

class EntryList {
 public:
  virtual ~EntryList() = default;
  virtual int Count() const = 0;
  virtual std::string Name(int index) const = 0;
  virtual bool Selected(int index) const = 0;
  // The selected entries' indices in list order; a list that can tell them
  // in one question, not one per entry, answers itself.
  virtual std::vector<int> SelectedIndices() const {
    std::vector<int> selected;
    for (int index = 0; index < Count(); ++index) {
      if (Selected(index)) selected.push_back(index);
    }
    return selected;
  }
  virtual void Clear() = 0;
  // The list places the name at its sorted position.
  virtual void Add(std::string name) = 0;
  // Adds many names at once; a list may sort once instead of per name.
  virtual void AddMany(std::vector<std::string> names) {
    for (auto& name : names) Add(std::move(name));
  }
};

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_ENTRY_LIST_H_
