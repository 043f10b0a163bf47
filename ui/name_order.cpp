/*
 * Orders names as the locale's collator does, ignoring case, but compares printable ASCII names by
 * learned rank bytes instead of calling it. The constructor learns a rank per character and adopts
 * the table only if it reproduces the collator's order. MakeKey then turns a name into rank bytes,
 * or into decoded text when a character has no rank, and Compare picks the comparison that suits
 * the two keys. Keys point into the ranks and decoded buffers they were made with, so Compare
 * needs those same buffers.
 */
#include "ui/name_order.h"

#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace tallyfix {

namespace {

constexpr int kFirstPrintable = 0x20;
constexpr int kLastPrintable = 0x7e;

QString Decode(std::string_view name) {
  return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}

// An all-ASCII name widened for the collator; a name fits the inline buffer.
class AsciiView {
 public:
  explicit AsciiView(std::string_view name) : wide_(static_cast<qsizetype>(name.size())) {
    std::copy(name.begin(), name.end(), wide_.begin());
  }
  QStringView View() const { return QStringView(wide_.data(), wide_.size()); }

 private:
  QVarLengthArray<char16_t, 256> wide_;
};

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

struct NameOrder::Key {
  std::uint32_t offset = 0;   // into the rank string, when all ranked
  std::uint32_t length = 0;
  std::int32_t decoded = -1;  // into the decoded texts, when not all ranked
};

NameOrder::NameOrder(const QLocale& locale) : collator_(locale) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  collator_.setNumericMode(false);
  // Comes after the collator's settings, since the ranks are learned from its answers.
  LearnAsciiRanks();
}

const NameOrder& NameOrder::System() {
  // Built at the first call, so a later change of the default QLocale has no effect on it.
  static const NameOrder order{QLocale()};
  return order;
}

void NameOrder::LearnAsciiRanks() {
  std::vector<char> bytes;
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) bytes.push_back(static_cast<char>(c));
  const auto text = [](std::string_view s) { return Decode(s); };
  std::stable_sort(bytes.begin(), bytes.end(), [&](char a, char b) {
    return collator_.compare(text({&a, 1}), text({&b, 1})) < 0;
  });
  std::array<unsigned char, 256> rank{};
  // Ranks start at 1 because 0 marks a character without one. Characters the collator holds equal
  // share a rank, as 'a' and 'A' do with case ignored.
  unsigned char next = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && collator_.compare(text({&bytes[i - 1], 1}), text({&bytes[i], 1})) != 0) ++next;
    rank[static_cast<unsigned char>(bytes[i])] = next;
  }
  // Every name of one and two characters, in rank order (a prefix first),
  // must be in the collator's order too: no character is ignorable and no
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
  // Comparing neighbours is enough, as the samples are sorted by rank: 95 characters make 95 + 95
  // * 95 = 9120 names. One mismatch returns before ascii_rank_ is assigned.
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const int expected = rank_sign(samples[i - 1], samples[i]);
    if (Sign(collator_.compare(text(samples[i - 1]), text(samples[i]))) != expected) return;
  }
  ascii_rank_ = rank;
}

NameOrder::Key NameOrder::MakeKey(std::string_view name, std::string& ranks,
                                  std::vector<QString>& decoded) const {
  Key key;
  key.offset = static_cast<std::uint32_t>(ranks.size());
  for (const char c : name) {
    const unsigned char rank = ascii_rank_[static_cast<unsigned char>(c)];
    if (rank == 0) {
      // Takes back the ranks already pushed for this name: for "a" followed by a non-ASCII byte,
      // the rank of "a" goes and the whole name is decoded instead.
      ranks.resize(key.offset);
      key.decoded = static_cast<std::int32_t>(decoded.size());
      decoded.push_back(Decode(name));
      return key;
    }
    ranks.push_back(static_cast<char>(rank));
  }
  key.length = static_cast<std::uint32_t>(name.size());
  return key;
}

int NameOrder::Compare(std::string_view a, const Key& key_a, std::string_view b,
                       const Key& key_b, const std::string& ranks,
                       const std::vector<QString>& decoded) const {
  int result;
  if (key_a.decoded < 0 && key_b.decoded < 0) {
    const std::uint32_t common = std::min(key_a.length, key_b.length);
    // When the common part ties, the shorter name comes first, as "ab" before "abc".
    result = std::memcmp(ranks.data() + key_a.offset, ranks.data() + key_b.offset, common);
    if (result == 0) result = Sign(static_cast<int>(key_a.length) - static_cast<int>(key_b.length));
  } else if (key_a.decoded >= 0 && key_b.decoded >= 0) {
    result = collator_.compare(decoded[key_a.decoded], decoded[key_b.decoded]);
  } else if (key_a.decoded >= 0) {
    // A name without decoded text has only ranked, thus printable ASCII, bytes, so AsciiView can
    // widen it without decoding.
    result = collator_.compare(QStringView(decoded[key_a.decoded]), AsciiView(b).View());
  } else {
    result = collator_.compare(AsciiView(a).View(), QStringView(decoded[key_b.decoded]));
  }
  // Names the collator holds equal fall back to their bytes, so "A" (0x41) comes before "a" (0x61)
  // and only identical names give 0.
  if (result != 0) return result;
  return a.compare(b);
}

bool NameOrder::Less(std::string_view a, std::string_view b) const {
  std::string ranks;
  std::vector<QString> decoded;
  const Key key_a = MakeKey(a, ranks, decoded);
  const Key key_b = MakeKey(b, ranks, decoded);
  return Compare(a, key_a, b, key_b, ranks, decoded) < 0;
}

void NameOrder::Sort(std::vector<std::string>& names) const {
  std::string ranks;
  std::vector<QString> decoded;
  std::vector<Key> keys;
  keys.reserve(names.size());
  // One key per name, made before sorting, spares the comparisons from ranking or decoding again.
  for (const std::string& name : names) keys.push_back(MakeKey(name, ranks, decoded));
  std::vector<std::uint32_t> order(names.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    return Compare(names[x], keys[x], names[y], keys[y], ranks, decoded) < 0;
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // order holds each index once, so no name is moved from twice.
  for (const std::uint32_t index : order) sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

}  // namespace tallyfix
