// The input budget: the request input the whole server holds, against its
// limit, and each connection's share of it beyond what it holds of its own.
#pragma once

#include <atomic>
#include <cstddef>

#include "http/limits.h"

namespace http {

// Request input the whole server holds, against its limit. Each connection
// draws on it only for what it holds beyond its own kConnectionInputBytes.
class InputBudget {
 public:
  explicit InputBudget(size_t limit) : limit_(limit) {}

  // Takes `n` bytes; false, taking nothing, when that would pass the limit.
  bool take(size_t n) {
    size_t used = used_.load(std::memory_order_relaxed);
    do {
      if (n > limit_ || used > limit_ - n) return false;
    } while (!used_.compare_exchange_weak(used, used + n, std::memory_order_relaxed));
    size_t peak = peak_.load(std::memory_order_relaxed);
    while (used + n > peak &&
           !peak_.compare_exchange_weak(peak, used + n, std::memory_order_relaxed)) {
    }
    return true;
  }
  // Takes `n` bytes even past the limit: what allocators gave beyond what
  // was asked, already in hand.
  void force(size_t n) { used_.fetch_add(n, std::memory_order_relaxed); }
  void give(size_t n) { used_.fetch_sub(n, std::memory_order_relaxed); }
  size_t used() const { return used_.load(std::memory_order_relaxed); }
  // The most used since the last resetPeak().
  size_t peak() const { return peak_.load(std::memory_order_relaxed); }
  void resetPeak() { peak_.store(used(), std::memory_order_relaxed); }

 private:
  std::atomic<size_t> used_{0};
  std::atomic<size_t> peak_{0};
  size_t limit_;
};

// What the parser asks before a request's body buffer grows: the
// connection's allowance of the input budget.
class InputAllowance {
 public:
  // Whether the connection may hold `more` bytes of request input more.
  virtual bool allow(size_t more) = 0;
  // After a buffer grew: charges what it really took.
  virtual void settle() = 0;

 protected:
  ~InputAllowance() = default;
};

// One connection's charge to the budget, for the request input it holds
// beyond its own kConnectionInputBytes.
class InputShare {
 public:
  explicit InputShare(InputBudget& budget) : budget_(budget) {}
  ~InputShare() { budget_.give(charged_); }
  InputShare(const InputShare&) = delete;
  InputShare& operator=(const InputShare&) = delete;

  // Charges the budget for holding `bytes` of request input in all, the
  // free share aside; false, changing nothing, when it cannot take them.
  bool hold(size_t bytes) {
    size_t want = beyondOwn(bytes);
    if (want > charged_ && !budget_.take(want - charged_)) return false;
    if (want < charged_) budget_.give(charged_ - want);
    charged_ = want;
    return true;
  }

  // Brings the charge to `bytes` held now, past the budget if need be:
  // allocators may give a little more than was asked.
  void settle(size_t bytes) {
    size_t want = beyondOwn(bytes);
    if (want > charged_) budget_.force(want - charged_);
    if (want < charged_) budget_.give(charged_ - want);
    charged_ = want;
  }

  size_t charged() const { return charged_; }

 private:
  static size_t beyondOwn(size_t bytes) {
    return bytes > kConnectionInputBytes ? bytes - kConnectionInputBytes : 0;
  }

  InputBudget& budget_;
  size_t charged_ = 0;
};

}  // namespace http
