/*
 * Makes each copy on the caller's thread before Copy returns, so order is kept and no copy is ever
 * pending.
 */
#include "platform/copy_batch.h"

#include "platform/file_operations.h"

namespace tallyfix::platform {

// The copies are made one by one, as they come.
struct CopyBatch::State {
  const DirectoryHandle& source_folder;
  const DirectoryHandle& target_folder;
};

CopyBatch::CopyBatch(const DirectoryHandle& source_folder, const DirectoryHandle& target_folder)
    : state_(std::make_unique<State>(State{source_folder, target_folder})) {}

CopyBatch::~CopyBatch() = default;

void CopyBatch::Copy(const std::string& source_name, const std::string& target_name) {
  CopyFileReplacing(state_->source_folder, source_name, state_->target_folder, target_name);
}

// Nothing is left to wait for, and an exception from a copy has already left through Copy itself.
void CopyBatch::Finish() {}

}  // namespace tallyfix::platform
