#include "platform/copy_batch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/directory_handle.h"
#include "support/case_insensitive_volume.h"
#include "support/temp_dir.h"

namespace tallyfix::platform {
namespace {

namespace fs = std::filesystem;

// Every file of a folder and its content.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Pairs of copies onto one target, among enough copies that some are made
// on a second thread: the later copy of each pair stays, and every target
// ends up with its copy's bytes and no temporary beside it. On a volume that
// ignores case, the two names of a pair differ only in case.
void CopyPairsOntoOneName(const std::string& root, bool names_differ_in_case) {
  constexpr int kPairs = 150;
  fs::create_directories(root + "/from");
  fs::create_directories(root + "/to");
  std::map<std::string, std::string> expected;
  for (int i = 0; i < kPairs; ++i) {
    const std::string number = std::to_string(i);
    std::ofstream(root + "/from/first" + number, std::ios::binary) << "first " << number;
    std::ofstream(root + "/from/second" + number, std::ios::binary) << "second " << number;
    // An earlier copy of every third target.
    if (i % 3 == 0) std::ofstream(root + "/to/copy" + number) << "earlier";
    expected["copy" + number] = "second " + number;
    if (i % 5 == 0) expected["other" + number] = "first " + number;
  }
  const DirectoryHandle from = DirectoryHandle::Open(root + "/from");
  const DirectoryHandle to = DirectoryHandle::Open(root + "/to");
  CopyBatch batch(from, to);
  for (int i = 0; i < kPairs; ++i) {
    const std::string number = std::to_string(i);
    // Now and then a copy between the pairs, so that the first of a pair
    // is sometimes left to the second thread and sometimes not.
    if (i % 5 == 0) batch.Copy("first" + number, "other" + number);
    batch.Copy("first" + number, (names_differ_in_case ? "COPY" : "copy") + number);
    batch.Copy("second" + number, "copy" + number);
  }
  batch.Finish();

  std::map<std::string, std::string> found;
  for (const auto& [name, content] : Files(root + "/to")) {
    // A volume that ignores case keeps the name a file was made with.
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    found[lower] = content;
  }
  EXPECT_EQ(found, expected);
}

TEST(CopyBatchTest, OfTwoCopiesOntoOneNameTheLaterStays) {
  const TempDir dir;
  CopyPairsOntoOneName(dir.path(), false);
}

TEST(CopyBatchTest, OfTwoCopiesOntoNamesEqualButForCaseTheLaterStays) {
  CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  CopyPairsOntoOneName(volume.path(), true);
}

}  // namespace
}  // namespace tallyfix::platform
