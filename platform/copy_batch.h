// The copies of one command from one folder into another, made in the order
// they are handed over; where the system gains by it, two at once.
#ifndef TALLYFIX_PLATFORM_COPY_BATCH_H_
#define TALLYFIX_PLATFORM_COPY_BATCH_H_

#include <memory>
#include <string>

#include "platform/directory_handle.h"

namespace tallyfix::platform {

// Each copy is CopyFileReplacing's, its result ignored. Copies that may land
// on one name (on a volume that ignores case, names equal but for it) are
// made one after another in the order handed over, so the later one stays.
// A few copies are made on the caller's thread; many, on POSIX systems with
// a second core, two at a time.
class CopyBatch {
 public:
  // Both folders must outlive the batch.
  CopyBatch(const DirectoryHandle& source_folder, const DirectoryHandle& target_folder);
  // Waits for every copy handed over.
  ~CopyBatch();
  CopyBatch(const CopyBatch&) = delete;
  CopyBatch& operator=(const CopyBatch&) = delete;

  void Copy(const std::string& source_name, const std::string& target_name);
  // Returns once every copy handed over is made; rethrows what a copy threw.
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_COPY_BATCH_H_
