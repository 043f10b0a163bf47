#include "ui/core/name_order.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace tallyfix {
namespace {

QString Text(const std::string& name) {
  return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}

// Names that touch what a collator may treat specially: case, punctuation,
// spaces, digits, letter pairs that some languages sort as one, accents,
// other scripts, control characters and bytes that are not valid UTF-8.
const std::vector<std::string> kNames = {
    "a",     "A",      "B",      "b",          "abc",     "ABC",       "Abd",         "file10",
    "file9", "file 9", "file-9", "file_9",     "file.9",  "file~9",    "file(9)",     "File9",
    "chata", "Chata",  "cizí",   "hrad",       "Hrad",    "cz",        "dzsungel",    "dz",
    "aa",    "Aa",     "ab",     "zebra",      "Äpfel",   "apfel",     "Apples",      "über",
    "Uber",  "résumé", "resume", "日本語.txt", "ｶﾀｶﾅ",    "tab\tname", "bad\xff.txt", "bad.txt",
    "",      " lead",  "!bang",  "#hash",      "$dollar", "@at",       "[x]",         "{x}",
    "10",    "9",      "0x1F",   "I",          "i",       "ı",         "İstanbul",    "istanbul",
    "Ω",     "ω",      "~tilde", "trailing ",
};

// The order Qt's collator gives, ties in byte order: the order the list had
// before it sorted with the system's collation directly.
std::vector<std::string> ReferenceOrder(const QLocale& locale,
                                        std::vector<std::string> names = kNames) {
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(false);
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const int result = collator.compare(Text(a), Text(b));
    return result != 0 ? result < 0 : a < b;
  });
  return names;
}

TEST(NameOrderTest, AgreesWithTheCollatorInEveryLocale) {
  for (const char* name :
       {"C", "en_US", "de_DE", "sv_SE", "cs_CZ", "hu_HU", "tr_TR", "ja_JP", "da_DK", "es_ES"}) {
    const QLocale locale(QString::fromLatin1(name));
    const NameOrder order{std::string(name)};
    const std::vector<std::string> expected = ReferenceOrder(locale);
    std::vector<std::string> sorted = kNames;
    order.Sort(sorted);
    EXPECT_EQ(sorted, expected) << name;
    for (std::size_t i = 1; i < expected.size(); ++i) {
      EXPECT_TRUE(order.Less(expected[i - 1], expected[i])) << name << ": " << i;
      EXPECT_FALSE(order.Less(expected[i], expected[i - 1])) << name << ": " << i;
    }
  }
}

// Many names built from parts, so that long shared beginnings, accents just
// after ASCII letters and runs of non-ASCII names all meet in one sort.
std::vector<std::string> BuiltNames() {
  const char* const heads[] = {
      "",          "a",          "A",   "Ca",  "ca", "ch", "写真",         "Ä",
      "e\xcc\x81", "l\xc2\xb7l", "fil", "Fil", "_",  " ",  "photo_album_", "Cz"};
  const char* const middles[] = {"", "1", "10", "9", "\xc3\xa9", "x", "X", "\t", "\xcc\x8a"};
  const char* const tails[] = {"", ".txt", ".TXT", "\xc3\xa9", "b", "\xc3\x9f"};
  std::vector<std::string> names;
  for (const char* head : heads) {
    for (const char* middle : middles) {
      for (const char* tail : tails) names.push_back(std::string(head) + middle + tail);
    }
  }
  return names;
}

TEST(NameOrderTest, AgreesWithTheCollatorOnManyBuiltNames) {
  std::vector<std::string> names = BuiltNames();
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::reverse(names.begin(), names.end());
  for (const char* name : {"C", "en_US", "cs_CZ", "da_DK", "ca_ES", "sv_SE", "ja_JP"}) {
    const QLocale locale(QString::fromLatin1(name));
    const NameOrder order{std::string(name)};
    std::vector<std::string> sorted = names;
    order.Sort(sorted);
    EXPECT_EQ(sorted, ReferenceOrder(locale, names)) << name;
  }
}

// The arena's order, with its buffers and the order's reused from a larger
// fill before, as the entry list refills.
TEST(NameOrderTest, OrderOfAnArenaIsTheSortedOrder) {
  std::vector<std::string> names = BuiltNames();
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const char* name : {"C", "en_US", "ja_JP"}) {
    const QLocale locale(QString::fromLatin1(name));
    const NameOrder order{std::string(name)};
    NameArena arena;
    std::vector<std::uint32_t> indices;
    for (const std::vector<std::string>& fill : {names, kNames}) {
      arena.Clear();
      for (const std::string& entry : fill) arena.Add(entry);
      order.Order(arena, indices);
      std::vector<std::string> sorted;
      for (const std::uint32_t index : indices) sorted.emplace_back(arena.At(index));
      EXPECT_EQ(sorted, ReferenceOrder(locale, fill)) << name;
    }
  }
}

// Enough names for the keys to be made on the second thread while names are
// still added, and for both sorts to run side by side.
TEST(NameOrderTest, SortingBegunWhileReadingGivesTheSortedOrder) {
  std::vector<std::string> names;
  for (const std::string& built : BuiltNames()) {
    for (int copy = 0; copy < 24; ++copy) names.push_back(built + std::to_string(copy));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::reverse(names.begin(), names.end());
  for (const char* name : {"C", "en_US", "ja_JP"}) {
    const QLocale locale(QString::fromLatin1(name));
    const NameOrder order{std::string(name)};
    NameArena arena;
    NameOrder::Sorting sorting(order);
    for (const std::string& entry : names) {
      arena.Add(entry);
      sorting.Add(entry);
    }
    std::vector<std::uint32_t> indices = {7, 7, 7};
    sorting.Finish(arena, indices);
    // The order stands on its own once the keys go, freed on another thread.
    std::future<void> released = std::move(sorting).Release();
    ASSERT_TRUE(released.valid());
    released.wait();
    std::vector<std::string> sorted;
    for (const std::uint32_t index : indices) sorted.emplace_back(arena.At(index));
    EXPECT_EQ(sorted, ReferenceOrder(locale, names)) << name;
  }
}

TEST(NameOrderTest, CaseInsensitiveCharacterByCharacter) {
  for (const char* name : {"C", "en_US"}) {
    const NameOrder order{std::string(name)};
    std::vector<std::string> names = {"file9", "B", "abc", "file10", "ABC", "a", "Abd", "aBc"};
    order.Sort(names);
    EXPECT_EQ(names,
              (std::vector<std::string>{"a", "ABC", "aBc", "abc", "Abd", "B", "file10", "file9"}))
        << name;
  }
}

TEST(NameOrderTest, EmptyAndOneNameListsStayAsTheyAre) {
  const NameOrder order{std::string("C")};
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{}, std::vector<std::string>{"only"}}) {
    std::vector<std::string> sorted = names;
    order.Sort(sorted);
    EXPECT_EQ(sorted, names);
  }
}

}  // namespace
}  // namespace tallyfix
