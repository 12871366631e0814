// One thread's connections that wait for a request, in the order they began
// to wait: the one owner of their links and of the time each began.
#include "http/idle_list.h"

namespace http {

void IdleList::add(IdleLink& link) {
  if (link.linked_) remove(link);
  link.linked_ = true;
  link.since_ = std::chrono::steady_clock::now();
  link.prev_ = tail_;
  link.next_ = nullptr;
  if (tail_ != nullptr) {
    tail_->next_ = &link;
  } else {
    head_ = &link;
    publishOldest();
  }
  tail_ = &link;
}

void IdleList::remove(IdleLink& link) {
  if (!link.linked_) return;
  link.linked_ = false;
  bool wasHead = head_ == &link;
  if (link.prev_ != nullptr) {
    link.prev_->next_ = link.next_;
  } else {
    head_ = link.next_;
  }
  if (link.next_ != nullptr) {
    link.next_->prev_ = link.prev_;
  } else {
    tail_ = link.prev_;
  }
  link.prev_ = link.next_ = nullptr;
  if (wasHead) publishOldest();
}

void IdleList::publishOldest() {
  oldest_.store(head_ != nullptr ? head_->since_.time_since_epoch().count() : kNeverIdle,
                std::memory_order_relaxed);
}

}  // namespace http
