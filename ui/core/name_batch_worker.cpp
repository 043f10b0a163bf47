/*
 * Gathers names into batches on the caller's thread and hands full ones to a second thread through
 * a mutex-guarded queue. Run works them off in the order they were handed over. Finish lets the
 * queue drain, while the destructor drops what still waits.
 */
#include "ui/core/name_batch_worker.h"

#include <utility>

namespace tallyfix {

namespace {

// Large enough that handing a batch over costs little beside its work.
constexpr std::uint32_t kBatchNames = 2048;

}  // namespace

NameBatchWorker::NameBatchWorker(Work work) : work_(std::move(work)) {}

NameBatchWorker::~NameBatchWorker() { Stop(); }

void NameBatchWorker::Add(std::string_view name) {
  batch_.Add(name);
  if (batch_.Count() < kBatchNames) return;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  Hand(std::exchange(batch_, NameArena()));
}

void NameBatchWorker::Finish() {
  if (!thread_.joinable()) {
    // Nothing was handed over: the work is done here, on the caller's thread.
    if (batch_.Count() > 0) work_(batch_, added_);
    added_ += static_cast<std::uint32_t>(batch_.Count());
    batch_.Clear();
    return;
  }
  if (batch_.Count() > 0) Hand(std::exchange(batch_, NameArena()));
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // The join has ended the thread, so failure_ can be read without the lock.
  if (failure_) std::rethrow_exception(failure_);
}

void NameBatchWorker::Hand(NameArena&& batch) {
  const auto count = static_cast<std::uint32_t>(batch.Count());
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(batch));
    // added_ does not count this batch yet, so it is the index of its first name: 2048 for the
    // second full batch.
    firsts_.push_back(added_);
  }
  added_ += count;
  wake_.notify_one();
}

void NameBatchWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    // Tests the queue, not ending_, so batches waiting when Finish is called are still worked on.
    if (waiting_.empty()) return;
    NameArena batch = std::move(waiting_.front());
    const std::uint32_t first = firsts_.front();
    waiting_.pop_front();
    firsts_.pop_front();
    // Unlocked during the work, so Add can queue more meanwhile.
    lock.unlock();
    try {
      work_(batch, first);
    } catch (...) {
      lock.lock();
      failure_ = std::current_exception();
      return;
    }
    lock.lock();
  }
}

void NameBatchWorker::Stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
    firsts_.clear();
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

}  // namespace tallyfix
