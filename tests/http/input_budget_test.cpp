/*
 * Plays scripted steps on a budget of 100 bytes and on two connection shares that draw from it,
 * and checks use, peak and charge after each one. take, force and give change the budget directly;
 * hold and settle go through a share, which charges the budget for what exceeds the connection's
 * own bytes. At the end of a case the shares are released, and the budget must be left with what
 * was taken directly.
 */
#include "http/input_budget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "http/limits.h"

namespace {

// One step on a budget of 100 bytes shared by two connections' shares.
struct Step {
  enum Op { take, force, give, resetPeak, hold, settle, dropShare } op;
  // Also picks the share whose charge is compared after a step on the budget itself.
  int share;      // which share, for hold, settle and dropShare
  size_t bytes;   // what the step asks
  // Must be true for the operations that answer nothing.
  bool ok;        // what take and hold answer
  size_t used;    // the budget's use after the step
  size_t peak;    // its peak after the step
  // Ignored after dropShare, when there is no share left to ask.
  size_t charge;  // the share's charge after the step
};

constexpr size_t kOwn = http::kConnectionInputBytes;  // what a connection holds free

// hold and settle name the share's new total, not an addition: going from kOwn + 40 to kOwn + 10
// lowers the charge from 40 to 10. A hold that does not fit returns false and keeps the old
// charge. settle cannot fail and leaves the peak alone, so moving from 90 to 96 gives a use of 96
// with the peak still at 90.
TEST(InputBudget, TakesGivesAndChargesEachShareBeyondItsOwn) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"take up to the limit, no further",
       {{Step::take, 0, 60, true, 60, 60, 0},
        {Step::take, 0, 40, true, 100, 100, 0},
        {Step::take, 0, 1, false, 100, 100, 0},
        {Step::give, 0, 30, true, 70, 100, 0},
        {Step::take, 0, 31, false, 70, 100, 0},
        {Step::take, 0, 30, true, 100, 100, 0}}},
      {"a take larger than the whole limit fails however empty",
       {{Step::take, 0, 101, false, 0, 0, 0}, {Step::take, 0, SIZE_MAX, false, 0, 0, 0}}},
      {"force goes past the limit; the peak follows takes, the reset brings it to the use",
       {{Step::take, 0, 50, true, 50, 50, 0},
        {Step::force, 0, 70, true, 120, 50, 0},
        {Step::take, 0, 1, false, 120, 50, 0},
        {Step::give, 0, 100, true, 20, 50, 0},
        {Step::resetPeak, 0, 0, true, 20, 20, 0}}},
      {"a share charges only beyond the connection's own bytes",
       {{Step::hold, 0, kOwn, true, 0, 0, 0},
        {Step::hold, 0, kOwn + 40, true, 40, 40, 40},
        {Step::hold, 0, kOwn + 10, true, 10, 40, 10},
        {Step::hold, 0, 0, true, 0, 40, 0}}},
      {"a hold the budget cannot take changes nothing",
       {{Step::hold, 0, kOwn + 70, true, 70, 70, 70},
        {Step::hold, 1, kOwn + 40, false, 70, 70, 0},
        {Step::hold, 0, kOwn + 101, false, 70, 70, 70},
        {Step::hold, 1, kOwn + 30, true, 100, 100, 30}}},
      {"settle charges what is held even past the limit, and gives back",
       {{Step::hold, 0, kOwn + 90, true, 90, 90, 90},
        {Step::settle, 0, kOwn + 96, true, 96, 90, 96},
        {Step::settle, 1, kOwn + 20, true, 116, 90, 20},
        {Step::hold, 1, kOwn + 21, false, 116, 90, 20},
        {Step::settle, 0, 1, true, 20, 90, 0}}},
      {"a share gives its charge back when it goes",
       {{Step::hold, 0, kOwn + 60, true, 60, 60, 60},
        {Step::hold, 1, kOwn + 25, true, 85, 85, 25},
        {Step::dropShare, 0, 0, true, 25, 85, 0}}},
  };
  for (const auto& c : cases) {
    http::InputBudget budget(100);
    // Optional, so that a step can destroy one share while the budget lives on. Declared after the
    // budget, they are also destroyed before it.
    std::optional<http::InputShare> shares[2];
    shares[0].emplace(budget);
    shares[1].emplace(budget);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(i));
      bool ok = true;
      switch (s.op) {
        case Step::take:
          ok = budget.take(s.bytes);
          break;
        case Step::force:
          budget.force(s.bytes);
          break;
        case Step::give:
          budget.give(s.bytes);
          break;
        case Step::resetPeak:
          budget.resetPeak();
          break;
        case Step::hold:
          ok = shares[s.share]->hold(s.bytes);
          break;
        case Step::settle:
          shares[s.share]->settle(s.bytes);
          break;
        case Step::dropShare:
          // Ends the share's life; its destructor is what gives the charge back.
          shares[s.share].reset();
          break;
      }
      EXPECT_EQ(ok, s.ok);
      EXPECT_EQ(budget.used(), s.used);
      EXPECT_EQ(budget.peak(), s.peak);
      if (shares[s.share]) {
        EXPECT_EQ(shares[s.share]->charged(), s.charge);
      }
    }
    // Taking the live shares' charges off the use leaves the direct part. In the last case that is
    // 25 - 25 = 0, in the first 100 with no charges.
    size_t direct = budget.used();  // what the steps took without a share
    for (auto& share : shares) {
      // The charge has to be read before the reset below destroys the share.
      if (share) direct -= share->charged();
      share.reset();
    }
    EXPECT_EQ(budget.used(), direct) << c.name << ": every share gave back what it charged";
  }
}

}  // namespace
