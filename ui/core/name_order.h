// The entry list's order: raw-byte names compared case-insensitively in the
// system's string order, character by character, with no numeric ordering.
#ifndef TALLYFIX_UI_CORE_NAME_ORDER_H_
#define TALLYFIX_UI_CORE_NAME_ORDER_H_

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_arena.h"
#include "platform/collation.h"

namespace tallyfix {

class NameOrder {
 public:
  // The order of the named locale ("en_US", "C"); empty names the user's.
  explicit NameOrder(const std::string& locale_name);

  // The order of the user's locale, built once.
  static const NameOrder& System();

  // Names equal but for case come out adjacent, in byte order.
  bool Less(std::string_view a, std::string_view b) const;
  void Sort(std::vector<std::string>& names) const;
  // The indices of names in sorted order, into order (its buffer reused).
  void Order(const NameArena& names, std::vector<std::uint32_t>& order) const;

  // An Order begun while the names are still being read: their keys are
  // made on a second thread as they come.
  class Sorting {
   public:
    explicit Sorting(const NameOrder& order);
    ~Sorting();
    Sorting(const Sorting&) = delete;
    Sorting& operator=(const Sorting&) = delete;

    // Room for count names of about bytes in all, given before the first Add.
    void Reserve(std::size_t count, std::size_t bytes);
    // Names in reading order: the nth added is names' nth in Finish.
    void Add(std::string_view name);
    // As Order, for the names added.
    void Finish(const NameArena& names, std::vector<std::uint32_t>& order);
    // Gives up the keys. Freeing those of a large sort takes milliseconds that
    // need not be waited for: then it happens on another thread, done when the
    // result is ready or destroyed.
    std::future<void> Release() &&;

   private:
    struct State;
    std::unique_ptr<State> state_;
  };

 private:
  struct Key;
  struct Scratch;

  Key MakeKey(std::string_view name, std::uint32_t index, Scratch& scratch) const;
  // The order the ranks alone decide, or 0 when they do not.
  static int RankOrder(const Key& a, const Key& b, const Scratch& scratch);
  template <typename NameAt>
  int Compare(const Key& a, const Key& b, const Scratch& scratch, const NameAt& name_at) const;
  template <typename NameAt>
  void SortKeys(std::vector<Key>& keys, const Scratch& scratch, const NameAt& name_at,
                std::vector<std::uint32_t>& order) const;
  template <typename NameAt>
  void SortedIndices(std::uint32_t count, std::size_t total_bytes, const NameAt& name_at,
                     std::vector<std::uint32_t>& order) const;
  void LearnAsciiRanks();

  platform::Collation collation_;
  // Rank of each printable ASCII byte in the collation's order (0: none). Set
  // only when comparing rank strings is proven to agree with the collation,
  // so all-ASCII names skip it.
  std::array<unsigned char, 256> ascii_rank_{};
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_NAME_ORDER_H_
