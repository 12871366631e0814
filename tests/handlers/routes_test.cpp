/*
 * Checks the QR poll counter, a global shared by all callers: each third poll succeeds and returns
 * the count to zero, even with many threads polling at once. Both tests zero it first, because it
 * outlives a test.
 */
#include "handlers/routes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(QRPollCounter, EveryThirdPollSucceeds) {
  handlers::qrPollCount = 0;
  std::vector<bool> got;
  for (int i = 0; i < 6; ++i) got.push_back(handlers::countQRPoll());
  EXPECT_EQ(got, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(handlers::qrPollCount.load(), 0);
}

TEST(QRPollCounter, ConcurrentPollsNeitherLoseCountsNorShareASuccess) {
  handlers::qrPollCount = 0;
  constexpr int kThreads = 16, kPerThread = 3000;
  std::atomic<int> successes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        if (handlers::countQRPoll()) successes.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  for (auto& t : threads) t.join();
  // 48000 polls make exactly 16000 successes; a lost count would leave fewer.
  EXPECT_EQ(successes.load(), kThreads * kPerThread / 3);
  EXPECT_EQ(handlers::qrPollCount.load(), 0);
}

}  // namespace
