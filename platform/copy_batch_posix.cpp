#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/copy_batch.h"
#include "platform/file_operations.h"
#include "platform/name_folding.h"

namespace tallyfix::platform {
namespace {

// Below this many copies, a thread costs more than it saves.
constexpr int kCopiesMadeInline = 64;
// Copies left to the second thread at most: enough to keep it busy, few
// enough that the progress shown stays close to the truth.
constexpr std::size_t kCopiesWaiting = 32;

struct Job {
  std::string source_name;
  std::string target_name;
  FoldedName folded;
};

}  // namespace

// A copy's time is mostly the kernel's work on it, which two threads do side
// by side: the caller's and one more nearly halve it. The caller keeps the
// second thread's list full and makes the other copies itself; a copy that
// may land where one still waiting or being made does goes to the end of
// that list, so the two are made in order.
struct CopyBatch::State {
  State(const DirectoryHandle& from, const DirectoryHandle& to)
      : source_folder(from), target_folder(to) {}

  void Make(const std::string& source_name, const std::string& target_name) const {
    CopyFileReplacing(source_folder, source_name, target_folder, target_name);
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      handed_over.wait(lock, [&] { return ending || !waiting.empty(); });
      if (waiting.empty()) return;
      making = std::move(waiting.front());
      waiting.pop_front();
      lock.unlock();
      try {
        Make(making->source_name, making->target_name);
      } catch (...) {
        lock.lock();
        if (!failure) failure = std::current_exception();
        making.reset();
        continue;
      }
      lock.lock();
      making.reset();
    }
  }

  // Whether a copy waiting or being made may land where job does. Guarded
  // by mutex.
  bool Clashes(const Job& job) const {
    if (making && making->folded.MayMatch(job.folded)) return true;
    return std::any_of(waiting.begin(), waiting.end(),
                       [&](const Job& other) { return other.folded.MayMatch(job.folded); });
  }

  // Lets the thread end once nothing waits.
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      ending = true;
    }
    handed_over.notify_one();
    if (thread.joinable()) thread.join();
  }

  const DirectoryHandle& source_folder;
  const DirectoryHandle& target_folder;
  const bool thread_gains = std::thread::hardware_concurrency() >= 2;
  int made_inline = 0;
  std::mutex mutex;
  std::condition_variable handed_over;
  std::deque<Job> waiting;     // guarded by mutex
  std::optional<Job> making;   // guarded by mutex
  bool ending = false;         // guarded by mutex
  std::exception_ptr failure;  // guarded by mutex
  std::thread thread;
};

CopyBatch::CopyBatch(const DirectoryHandle& source_folder, const DirectoryHandle& target_folder)
    : state_(std::make_unique<State>(source_folder, target_folder)) {}

CopyBatch::~CopyBatch() { state_->Stop(); }

void CopyBatch::Copy(const std::string& source_name, const std::string& target_name) {
  State& state = *state_;
  if (state.made_inline < kCopiesMadeInline || !state.thread_gains) {
    ++state.made_inline;
    state.Make(source_name, target_name);
    return;
  }
  if (!state.thread.joinable()) state.thread = std::thread([&state] { state.Run(); });
  Job job{source_name, target_name, FoldedName(target_name)};
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.waiting.size() < kCopiesWaiting || state.Clashes(job)) {
      state.waiting.push_back(std::move(job));
      if (state.waiting.size() == 1) state.handed_over.notify_one();
      return;
    }
  }
  state.Make(source_name, target_name);
}

void CopyBatch::Finish() {
  state_->Stop();
  if (state_->failure) std::rethrow_exception(std::exchange(state_->failure, nullptr));
}

}  // namespace tallyfix::platform
