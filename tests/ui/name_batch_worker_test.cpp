/*
 * Feeds numbered names to a NameBatchWorker and records what its callback receives. The checks
 * cover the order of the names and the index that goes with each batch, an exception thrown by the
 * callback surfacing in Finish, and a worker destroyed without Finish.
 */
#include "ui/core/name_batch_worker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallyfix {
namespace {

std::string NameNumber(int n) { return "name" + std::to_string(n); }

// Both a read too short to start the thread and one handed over in batches.
TEST(NameBatchWorkerTest, EveryNameReachesTheWorkOnceInOrder) {
  // 2048 fills one batch exactly, while 5000 arrives as batches starting at 0, 2048 and 4096, the
  // last holding 904 names.
  for (const int count : {0, 5, 2048, 5000}) {
    std::vector<std::string> seen;
    std::vector<std::uint32_t> firsts;
    NameBatchWorker worker([&](const NameArena& batch, std::uint32_t first) {
      firsts.push_back(first);
      for (std::size_t i = 0; i < batch.Count(); ++i) seen.emplace_back(batch.At(i));
    });
    for (int n = 0; n < count; ++n) worker.Add(NameNumber(n));
    worker.Finish();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n)], NameNumber(n));
    std::uint32_t expected_first = 0;
    for (const std::uint32_t first : firsts) {
      EXPECT_EQ(first, expected_first) << count;
      expected_first = first + 2048;
    }
  }
}

TEST(NameBatchWorkerTest, WhatTheWorkThrowsComesBackFromFinish) {
  for (const int count : {10, 9000}) {
    NameBatchWorker worker([](const NameArena&, std::uint32_t first) {
      // True for the first batch and each later one, so the work throws whichever batch it is
      // given.
      if (first >= 2048 || first == 0) throw std::runtime_error("no key");
    });
    for (int n = 0; n < count; ++n) worker.Add(NameNumber(n));
    EXPECT_THROW(worker.Finish(), std::runtime_error) << count;
  }
}

// A read that fails half way never finishes its worker.
TEST(NameBatchWorkerTest, DroppedUnfinishedItStopsItsThread) {
  int batches = 0;
  {
    NameBatchWorker worker([&](const NameArena&, std::uint32_t) { ++batches; });
    for (int n = 0; n < 20000; ++n) worker.Add(NameNumber(n));
  }
  // 20000 names make nine full batches and 1568 left over, and that remainder must not reach the
  // work. The plain int is read only after the block has destroyed the worker.
  EXPECT_LE(batches, 9);
}

}  // namespace
}  // namespace tallyfix
