/*
 * Resolves request values and cancellation by walking parent links. Values climb the chain of
 * contexts, while cancellation climbs a separate chain of CancelState links, so a child also sees
 * what its ancestors hold.
 */
#include "ctx/context.h"

#include <string>

namespace ctx {
namespace {

class Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "context"; }
  std::string message(int ev) const override {
    switch (static_cast<Errc>(ev)) {
      case Errc::canceled:
        return "context canceled";
      case Errc::deadline_exceeded:
        return "context deadline exceeded";
    }
    return "unknown context error";
  }
};

}  // namespace

// One static instance, because error codes compare their categories by address.
const std::error_category& category() {
  static const Category c;
  return c;
}

std::error_code make_error_code(Errc e) { return {static_cast<int>(e), category()}; }

void CancelState::cancel(std::error_code why) {
  // 0 marks "no reason yet", so an empty `why` is stored as 1 (canceled).
  int expected = 0;
  // The first reason wins; later cancels change nothing.
  if (code_.compare_exchange_strong(expected, why ? why.value() : 1, std::memory_order_acq_rel)) {
    // Set after the code, so a thread that sees done_ as true also reads the reason.
    done_.store(true, std::memory_order_release);
  }
}

std::error_code CancelState::err() const {
  if (!done()) return {};
  return {code_.load(std::memory_order_acquire), category()};
}

const Context& Context::background() {
  static const Context root;
  return root;
}

const void* Context::value(const Key& key) const {
  for (const Context* c = this; c != nullptr; c = c->parent_) {
    // Matches by key address; the nearest node wins, and withCancel nodes have a null key and
    // never match.
    if (c->key_ == &key) return c->value_;
  }
  return nullptr;
}

bool Context::done() const {
  for (const CancelState* s = cancel_; s != nullptr; s = s->parent_) {
    if (s->done()) return true;
  }
  return false;
}

std::error_code Context::err() const {
  for (const CancelState* s = cancel_; s != nullptr; s = s->parent_) {
    if (s->done()) return s->err();
  }
  return {};
}

}  // namespace ctx
