// A second thread that takes names in batches, in the order they were added.
#ifndef TALLYFIX_UI_CORE_NAME_BATCH_WORKER_H_
#define TALLYFIX_UI_CORE_NAME_BATCH_WORKER_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/name_arena.h"

namespace tallyfix {

// Lets work on names already read go on while the rest are still being read.
// The thread starts with the first full batch, so a short read never starts
// one; work runs on one thread at a time, so it needs no locking of its own.
class NameBatchWorker {
 public:
  // Runs for each batch; first is the index of the batch's first name.
  using Work = std::function<void(const NameArena& batch, std::uint32_t first)>;

  explicit NameBatchWorker(Work work);
  // Stops the thread without the batches still waiting.
  ~NameBatchWorker();
  NameBatchWorker(const NameBatchWorker&) = delete;
  NameBatchWorker& operator=(const NameBatchWorker&) = delete;

  void Add(std::string_view name);
  // Returns when the work of every name added is done; rethrows what the work
  // threw.
  void Finish();

 private:
  void Hand(NameArena&& batch);
  void Run();
  void Stop();

  Work work_;
  NameArena batch_;
  std::uint32_t added_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<NameArena> waiting_;        // guarded by mutex_
  std::deque<std::uint32_t> firsts_;     // guarded by mutex_
  bool ending_ = false;                  // guarded by mutex_
  std::exception_ptr failure_;           // guarded by mutex_
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_NAME_BATCH_WORKER_H_
