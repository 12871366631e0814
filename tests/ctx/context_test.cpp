/*
 * Exercises value lookup and cancellation on chains of contexts, each derived from the one before.
 * Values and cancel states are locals declared ahead of the contexts that use them, so they are
 * destroyed after them.
 */
#include "ctx/context.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr ctx::Key kA("a");
constexpr ctx::Key kB("a");  // same name, different key

TEST(Context, ValuesByKeyIdentity) {
  int one = 1, two = 2;
  const ctx::Context& root = ctx::Context::background();
  EXPECT_EQ(root.value(kA), nullptr);
  ctx::Context a = root.withValue(kA, &one);
  ctx::Context b = a.withValue(kB, &two);
  EXPECT_EQ(b.get<int>(kA), &one) << "outer key must stay visible";
  EXPECT_EQ(b.get<int>(kB), &two);
  EXPECT_EQ(a.get<int>(kB), nullptr) << "a key with the same name must not collide";
  // The chain now holds kA twice, &one set on a and &two set here, so the lookup has to stop at
  // the nearest entry.
  ctx::Context shadow = b.withValue(kA, &two);
  EXPECT_EQ(shadow.get<int>(kA), &two) << "nearest value wins";
}

TEST(Context, CancellationReachesChildrenAndKeepsFirstReason) {
  const ctx::Context& root = ctx::Context::background();
  EXPECT_FALSE(root.done());
  EXPECT_FALSE(root.err());
  ctx::CancelState outer;
  ctx::Context c1 = root.withCancel(outer);
  int v = 0;
  ctx::Context c2 = c1.withValue(kA, &v);
  ctx::CancelState inner;
  ctx::Context c3 = c2.withCancel(inner);
  EXPECT_FALSE(c3.done());
  // The second cancel carries no reason. The checks below still expect deadline_exceeded, so a
  // later cancel must not replace the first.
  outer.cancel(ctx::make_error_code(ctx::Errc::deadline_exceeded));
  outer.cancel();
  EXPECT_TRUE(c2.done());
  EXPECT_TRUE(c3.done()) << "a parent's cancel must reach a cancel child";
  EXPECT_EQ(c3.err(), ctx::make_error_code(ctx::Errc::deadline_exceeded));
  EXPECT_EQ(c3.err().message(), "context deadline exceeded");
  EXPECT_FALSE(root.done());
}

TEST(Context, InnerCancelLeavesParentRunning) {
  ctx::CancelState outer, inner;
  ctx::Context c1 = ctx::Context::background().withCancel(outer);
  ctx::Context c2 = c1.withCancel(inner);
  std::thread t([&] { inner.cancel(); });
  // Joining first makes the cancel visible before the checks read it.
  t.join();
  EXPECT_TRUE(c2.done());
  EXPECT_EQ(c2.err(), ctx::make_error_code(ctx::Errc::canceled));
  EXPECT_FALSE(c1.done());
}

}  // namespace
