// Names stored end to end in one buffer, each found by the order it was added.
#ifndef TALLYFIX_ENGINE_NAME_ARENA_H_
#define TALLYFIX_ENGINE_NAME_ARENA_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallyfix {

// One allocation for all the bytes instead of one per name; cleared, it keeps
// its buffers for the next fill.
class NameArena {
 public:
  std::size_t Count() const { return starts_.size(); }
  std::string_view At(std::size_t index) const {
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
    return std::string_view(bytes_).substr(starts_[index], end - starts_[index]);
  }
  void Add(std::string_view name) {
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.append(name);
  }
  void Clear() {
    bytes_.clear();
    starts_.clear();
  }
  // Room for count names of about bytes in all.
  void Reserve(std::size_t count, std::size_t bytes) {
    starts_.reserve(count);
    bytes_.reserve(bytes);
  }
  std::size_t Bytes() const { return bytes_.size(); }
  // How many names, and how many bytes of them, fit before the arena grows.
  std::size_t Room() const { return starts_.capacity(); }
  std::size_t ByteRoom() const { return bytes_.capacity(); }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_NAME_ARENA_H_
