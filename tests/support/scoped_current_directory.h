// The process's current directory put back, when a scope ends, where it was
// when the scope began.
#ifndef TALLYFIX_TESTS_SUPPORT_SCOPED_CURRENT_DIRECTORY_H_
#define TALLYFIX_TESTS_SUPPORT_SCOPED_CURRENT_DIRECTORY_H_

#include <filesystem>
#include <system_error>

namespace tallyfix {

class ScopedCurrentDirectory {
 public:
  ScopedCurrentDirectory() : saved_(std::filesystem::current_path()) {}
  // Enters directory for the scope.
  explicit ScopedCurrentDirectory(const std::filesystem::path& directory)
      : ScopedCurrentDirectory() {
    std::filesystem::current_path(directory);
  }
  ~ScopedCurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_SCOPED_CURRENT_DIRECTORY_H_
