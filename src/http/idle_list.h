// One thread's connections that wait for a request, in the order they began
// to wait: the one owner of their links and of the time each began.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace http {

class Session;

// No idle connection: later than any other time.
constexpr int64_t kNeverIdle = INT64_MAX;

// A connection's place in its thread's idle list; only IdleList reads or
// changes it.
class IdleLink {
 public:
  explicit IdleLink(Session* owner) : owner_(owner) {}
  IdleLink(const IdleLink&) = delete;
  IdleLink& operator=(const IdleLink&) = delete;

 private:
  friend class IdleList;
  Session* owner_;
  IdleLink* prev_ = nullptr;
  IdleLink* next_ = nullptr;
  std::chrono::steady_clock::time_point since_;
  bool linked_ = false;
};

// Touched on its own thread only, but for oldestIdle(), which the other
// threads read to find the server's longest-idle connection.
class IdleList {
 public:
  // At the end of the list, idle from now on.
  void add(IdleLink& link);
  // Out of the list; nothing when it is not in it.
  void remove(IdleLink& link);

  // The connection that has waited longest, or none.
  Session* longest() const { return head_ != nullptr ? head_->owner_ : nullptr; }
  void removeLongest() { remove(*head_); }

  // When the longest-idle connection began to wait (steady-clock ticks), or
  // kNeverIdle.
  int64_t oldestIdle() const { return oldest_.load(std::memory_order_relaxed); }

 private:
  void publishOldest();

  IdleLink* head_ = nullptr;
  IdleLink* tail_ = nullptr;
  std::atomic<int64_t> oldest_{kNeverIdle};
};

}  // namespace http
