#include "ui/core/name_order.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <future>
#include <iterator>
#include <utility>

#include "ui/core/name_batch_worker.h"

namespace tallyfix {

namespace {

constexpr int kFirstPrintable = 0x20;
constexpr int kLastPrintable = 0x7e;

int Sign(int value) { return (value > 0) - (value < 0); }

// The first element of [first, last) for which before fails, before holding on
// a leading part; probes 1, 2, 4, ... elements ahead, so a long run costs few
// comparisons.
template <typename Iterator, typename Predicate>
Iterator FirstNotBefore(Iterator first, Iterator last, const Predicate& before) {
  std::ptrdiff_t bound = 1;
  while (bound <= last - first && before(first[bound - 1])) bound *= 2;
  return std::partition_point(first + bound / 2, first + std::min(bound - 1, last - first), before);
}

// Below this many keys on either side, a second thread costs more than it saves.
constexpr std::ptrdiff_t kKeysWorthAThread = 4096;

// Sorts [first, last) by the byte strings unit_at gives (a unit of -1 ends a
// string, before every byte), then strings equal to the end by tie: a
// multi-key quicksort, which reads each byte of a shared prefix once per
// partition instead of once per comparison. depth bytes are known equal.
template <typename Iterator, typename UnitAt, typename Tie>
void SortByUnits(Iterator first, Iterator last, std::size_t depth, const UnitAt& unit_at,
                 const Tie& tie) {
  using Key = typename std::iterator_traits<Iterator>::value_type;
  constexpr std::ptrdiff_t kFewKeys = 12;
  while (last - first > kFewKeys) {
    const auto unit = [&](const Key& key) { return unit_at(key, depth); };
    const int a = unit(first[0]);
    const int b = unit(first[(last - first) / 2]);
    const int c = unit(last[-1]);
    const int pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
    // Three parts: below the pivot's unit, at it, above it.
    Iterator below = first;
    Iterator above = last;
    for (Iterator at = first; at != above;) {
      const int u = unit(*at);
      if (u < pivot) {
        std::iter_swap(below++, at++);
      } else if (u > pivot) {
        std::iter_swap(at, --above);
      } else {
        ++at;
      }
    }
    SortByUnits(first, below, depth, unit_at, tie);
    if (pivot < 0) {
      std::sort(below, above, tie);
    } else {
      SortByUnits(below, above, depth + 1, unit_at, tie);
    }
    first = above;
  }
  std::sort(first, last, [&](const Key& x, const Key& y) {
    for (std::size_t d = depth;; ++d) {
      const int ux = unit_at(x, d);
      const int uy = unit_at(y, d);
      if (ux != uy) return ux < uy;
      if (ux < 0) return tie(x, y);
    }
  });
}

}  // namespace

// A name prepared for comparing. Its ranks cover the whole name when every
// byte is ranked; otherwise only the part before the first unranked byte,
// less that part's last character, which the unranked one may still change.
struct NameOrder::Key {
  // The first eight ranks, most significant first and zero-padded, so that
  // most comparisons end here.
  std::uint64_t head = 0;
  std::uint32_t offset = 0;    // of the ranks in the scratch's rank string
  std::uint32_t length = 0;    // of the ranks
  std::int32_t sort_key = -1;  // of the sort key in the scratch, when not wholly ranked
  std::uint32_t index = 0;     // of the name

  bool Whole() const { return sort_key < 0; }
};

// Names not wholly ranked keep only their sort key, each behind its length,
// all in one buffer; the few comparisons with a wholly ranked name read the
// names again.
struct NameOrder::Scratch {
  std::string ranks;
  std::string sort_keys;

  std::string_view SortKey(const Key& key) const {
    std::uint32_t length = 0;
    const auto at = static_cast<std::size_t>(key.sort_key);
    std::memcpy(&length, sort_keys.data() + at, sizeof length);
    return std::string_view(sort_keys).substr(at + sizeof length, length);
  }
};

NameOrder::NameOrder(const std::string& locale_name) : collation_(locale_name) {
  LearnAsciiRanks();
}

const NameOrder& NameOrder::System() {
  static const NameOrder order{std::string()};
  return order;
}

void NameOrder::LearnAsciiRanks() {
  std::vector<char> bytes;
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) bytes.push_back(static_cast<char>(c));
  std::stable_sort(bytes.begin(), bytes.end(), [&](char a, char b) {
    return collation_.Compare({&a, 1}, {&b, 1}) < 0;
  });
  std::array<unsigned char, 256> rank{};
  unsigned char next = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && collation_.Compare({&bytes[i - 1], 1}, {&bytes[i], 1}) != 0) {
      ++next;
    }
    rank[static_cast<unsigned char>(bytes[i])] = next;
  }
  // Every name of one and two characters, in rank order (a prefix first),
  // must be in the collation's order too: no character is ignorable and no
  // two form a unit.
  std::vector<std::string> samples;
  for (char first : bytes) {
    samples.emplace_back(1, first);
    for (char second : bytes) samples.push_back(std::string{first, second});
  }
  const auto rank_sign = [&](const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      const int d = rank[static_cast<unsigned char>(a[i])] - rank[static_cast<unsigned char>(b[i])];
      if (d != 0) return Sign(d);
    }
    return Sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
  };
  std::stable_sort(samples.begin(), samples.end(),
                   [&](const std::string& a, const std::string& b) { return rank_sign(a, b) < 0; });
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const int expected = rank_sign(samples[i - 1], samples[i]);
    if (Sign(collation_.Compare(samples[i - 1], samples[i])) != expected) {
      return;
    }
  }
  ascii_rank_ = rank;
}

NameOrder::Key NameOrder::MakeKey(std::string_view name, std::uint32_t index,
                                  Scratch& scratch) const {
  Key key;
  key.index = index;
  key.offset = static_cast<std::uint32_t>(scratch.ranks.size());
  for (const char c : name) {
    const unsigned char rank = ascii_rank_[static_cast<unsigned char>(c)];
    if (rank == 0) {
      if (key.length > 0) {
        --key.length;
        if (key.length < 8) key.head &= ~(std::uint64_t{0xff} << (8 * (7 - key.length)));
        scratch.ranks.pop_back();
      }
      const std::size_t at = scratch.sort_keys.size();
      key.sort_key = static_cast<std::int32_t>(at);
      std::uint32_t length = 0;
      scratch.sort_keys.append(sizeof length, '\0');
      collation_.AppendSortKey(name, scratch.sort_keys);
      length = static_cast<std::uint32_t>(scratch.sort_keys.size() - at - sizeof length);
      std::memcpy(scratch.sort_keys.data() + at, &length, sizeof length);
      return key;
    }
    if (key.length < 8) key.head |= std::uint64_t{rank} << (8 * (7 - key.length));
    scratch.ranks.push_back(static_cast<char>(rank));
    ++key.length;
  }
  return key;
}

int NameOrder::RankOrder(const Key& a, const Key& b, const Scratch& scratch) {
  const bool whole = a.Whole() && b.Whole();
  const std::uint32_t common = std::min(a.length, b.length);
  if (a.head != b.head) {
    const auto first = static_cast<std::uint32_t>(std::countl_zero(a.head ^ b.head) / 8);
    if (whole || first < common) return a.head < b.head ? -1 : 1;
    return 0;
  }
  if (common > 8) {
    const int result = std::memcmp(scratch.ranks.data() + a.offset + 8,
                                   scratch.ranks.data() + b.offset + 8, common - 8);
    if (result != 0) return result;
  }
  return whole ? Sign(static_cast<int>(a.length) - static_cast<int>(b.length)) : 0;
}

template <typename NameAt>
int NameOrder::Compare(const Key& a, const Key& b, const Scratch& scratch,
                       const NameAt& name_at) const {
  int result = RankOrder(a, b, scratch);
  if (result == 0 && !(a.Whole() && b.Whole())) {
    result = !a.Whole() && !b.Whole() ? scratch.SortKey(a).compare(scratch.SortKey(b))
                                      : collation_.Compare(name_at(a.index), name_at(b.index));
  }
  if (result != 0) return result;
  return name_at(a.index).compare(name_at(b.index));
}

bool NameOrder::Less(std::string_view a, std::string_view b) const {
  const std::string_view names[] = {a, b};
  Scratch scratch;
  const Key key_a = MakeKey(a, 0, scratch);
  const Key key_b = MakeKey(b, 1, scratch);
  return Compare(key_a, key_b, scratch, [&](std::uint32_t i) { return names[i]; }) < 0;
}

template <typename NameAt>
void NameOrder::SortedIndices(std::uint32_t count, std::size_t total_bytes,
                              const NameAt& name_at, std::vector<std::uint32_t>& order) const {
  Scratch scratch;
  scratch.ranks.reserve(total_bytes);
  std::vector<Key> keys;
  keys.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) keys.push_back(MakeKey(name_at(i), i, scratch));
  SortKeys(keys, scratch, name_at, order);
}

template <typename NameAt>
void NameOrder::SortKeys(std::vector<Key>& keys, const Scratch& scratch, const NameAt& name_at,
                         std::vector<std::uint32_t>& order) const {
  const auto less = [&](const Key& x, const Key& y) { return Compare(x, y, scratch, name_at) < 0; };

  // Wholly ranked names sort without the collation, the others by their
  // sort keys; one merge joins the two runs. The two sorts share nothing but
  // read-only keys, so they may run side by side.
  const auto decoded =
      std::partition(keys.begin(), keys.end(), [](const Key& key) { return key.Whole(); });
  const auto by_name = [&](const Key& x, const Key& y) {
    return name_at(x.index) < name_at(y.index);
  };
  const auto sort_ranked = [&] {
    SortByUnits(
        keys.begin(), decoded, 0,
        [&](const Key& key, std::size_t depth) {
          return depth < key.length ? static_cast<unsigned char>(scratch.ranks[key.offset + depth])
                                    : -1;
        },
        by_name);
  };
  const auto sort_decoded = [&] {
    SortByUnits(
        decoded, keys.end(), 0,
        [&](const Key& key, std::size_t depth) {
          const std::string_view sort_key = scratch.SortKey(key);
          return depth < sort_key.size() ? static_cast<unsigned char>(sort_key[depth]) : -1;
        },
        by_name);
  };
  if (decoded - keys.begin() >= kKeysWorthAThread && keys.end() - decoded >= kKeysWorthAThread) {
    std::future<void> decoded_sorted = std::async(std::launch::async, sort_decoded);
    sort_ranked();
    decoded_sorted.get();
  } else {
    sort_ranked();
    sort_decoded();
  }
  order.clear();
  order.reserve(keys.size());
  const auto take = [&order](auto from, auto to) {
    for (; from != to; ++from) order.push_back(from->index);
  };
  auto ranked = keys.begin();
  auto other = decoded;
  while (ranked != decoded && other != keys.end()) {
    auto stop = FirstNotBefore(ranked, decoded, [&](const Key& key) { return less(key, *other); });
    take(ranked, stop);
    ranked = stop;
    if (ranked == decoded) break;
    stop = FirstNotBefore(other, keys.end(), [&](const Key& key) { return less(key, *ranked); });
    take(other, stop);
    other = stop;
  }
  take(ranked, decoded);
  take(other, keys.end());
}

void NameOrder::Order(const NameArena& names, std::vector<std::uint32_t>& order) const {
  SortedIndices(static_cast<std::uint32_t>(names.Count()), names.Bytes(),
                [&](std::uint32_t i) { return names.At(i); }, order);
}

struct NameOrder::Sorting::State {
  explicit State(const NameOrder& name_order)
      : order(name_order),
        worker([this](const NameArena& batch, std::uint32_t first) {
          for (std::uint32_t i = 0; i < batch.Count(); ++i) {
            keys.push_back(order.MakeKey(batch.At(i), first + i, scratch));
          }
        }) {}

  const NameOrder& order;
  Scratch scratch;
  std::vector<Key> keys;
  // Last, so that it stops before what it fills goes.
  NameBatchWorker worker;
};

NameOrder::Sorting::Sorting(const NameOrder& order) : state_(std::make_unique<State>(order)) {}

NameOrder::Sorting::~Sorting() = default;

void NameOrder::Sorting::Reserve(std::size_t count, std::size_t bytes) {
  state_->keys.reserve(count);
  state_->scratch.ranks.reserve(bytes);
}

void NameOrder::Sorting::Add(std::string_view name) { state_->worker.Add(name); }

void NameOrder::Sorting::Finish(const NameArena& names, std::vector<std::uint32_t>& order) {
  state_->worker.Finish();
  state_->order.SortKeys(state_->keys, state_->scratch,
                         [&](std::uint32_t i) { return names.At(i); }, order);
}

std::future<void> NameOrder::Sorting::Release() && {
  if (state_->keys.size() < static_cast<std::size_t>(kKeysWorthAThread)) {
    state_.reset();
    return {};
  }
  return std::async(std::launch::async, [state = std::move(state_)]() mutable { state.reset(); });
}

void NameOrder::Sort(std::vector<std::string>& names) const {
  std::size_t total_bytes = 0;
  for (const std::string& name : names) total_bytes += name.size();
  std::vector<std::uint32_t> order;
  SortedIndices(static_cast<std::uint32_t>(names.size()), total_bytes,
                [&](std::uint32_t i) { return std::string_view(names[i]); }, order);
  // Moves each name to its place, one cycle of the permutation at a time.
  for (std::uint32_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    std::string first = std::move(names[start]);
    std::uint32_t place = start;
    while (order[place] != start) {
      const std::uint32_t source = order[place];
      names[place] = std::move(names[source]);
      order[place] = place;
      place = source;
    }
    names[place] = std::move(first);
    order[place] = place;
  }
}

}  // namespace tallyfix
