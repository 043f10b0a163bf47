// A real temporary directory for file-system tests, removed with its contents.
#ifndef TALLYFIX_TESTS_SUPPORT_TEMP_DIR_H_
#define TALLYFIX_TESTS_SUPPORT_TEMP_DIR_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace tallyfix {

class TempDir {
 public:
  // A new directory of a random name, open to its owner only, made with the
  // standard library alone so that it works on every system.
  TempDir() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          base / ("tallyfix-test-" + std::to_string(random()) + std::to_string(random()));
      // False without an error: the name is taken, try another.
      if (std::filesystem::create_directory(candidate)) {
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
        path_ = candidate.string();
        return;
      }
    }
    throw std::runtime_error("no free name for a temporary directory");
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& contents) const {
    std::ofstream(*this / name, std::ios::binary) << contents;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void MakeDir(const std::string& name) const { std::filesystem::create_directories(*this / name); }
  // Every entry below this directory by relative path: a file's content, or
  // kFolder for a folder.
  static constexpr const char* kFolder = "<folder>";
  std::map<std::string, std::string> Tree() const { return TreeAt(path_); }
  // The same for any folder, such as a mounted test volume.
  static std::map<std::string, std::string> TreeAt(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string relative = std::filesystem::relative(entry.path(), root).string();
      if (entry.is_directory()) {
        tree[relative] = kFolder;
      } else {
        std::ifstream in(entry.path(), std::ios::binary);
        tree[relative] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    }
    return tree;
  }
  // The names in a folder (relative to this directory), sorted.
  std::set<std::string> Names(const std::string& folder = ".") const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*this / folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string path_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_TEMP_DIR_H_
