// The request context: values by key and cancellation, shared by the HTTP
// layer and the component kit.
//
// A Context is a small immutable node that points to its parent. Children are
// built on the stack of the code that adds a value, so deriving one costs no
// allocation; a child must not outlive its parent.
#pragma once

#include <atomic>
#include <memory>
#include <string_view>
#include <system_error>

namespace ctx {

// Errors a done context reports.
enum class Errc { canceled = 1, deadline_exceeded = 2 };
const std::error_category& category();
std::error_code make_error_code(Errc e);

// A key identifies one value. Keys compare by identity, so two keys with the
// same name never collide; the name is for debugging only.
class Key {
 public:
  explicit constexpr Key(std::string_view name) : name_(name) {}
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  constexpr std::string_view name() const { return name_; }

 private:
  std::string_view name_;
};

// Shared cancellation state. Cancelling is thread-safe and sticky.
class CancelState {
 public:
  void cancel(std::error_code why = make_error_code(Errc::canceled));
  bool done() const { return done_.load(std::memory_order_acquire); }
  std::error_code err() const;

 private:
  friend class Context;
  std::atomic<bool> done_{false};
  std::atomic<int> code_{0};
  const CancelState* parent_ = nullptr;
};

class Context {
 public:
  // The empty root: no values, never done.
  static const Context& background();

  // A child holding `value` under `key`. The value is held by reference.
  Context withValue(const Key& key, const void* value) const {
    return Context(this, &key, value, cancel_);
  }
  // A child that is done when `state` is cancelled (or when this one is).
  // `state` must be fresh: it is linked to this context's own state.
  Context withCancel(CancelState& state) const {
    state.parent_ = cancel_;
    return Context(this, nullptr, nullptr, &state);
  }

  // The nearest value stored under `key`, or nullptr.
  const void* value(const Key& key) const;
  template <class T>
  const T* get(const Key& key) const {
    return static_cast<const T*>(value(key));
  }

  bool done() const;
  // Empty until the context is done.
  std::error_code err() const;

  Context(const Context&) = default;
  Context& operator=(const Context&) = default;

 private:
  constexpr Context() = default;
  Context(const Context* parent, const Key* key, const void* value, const CancelState* cancel)
      : parent_(parent), key_(key), value_(value), cancel_(cancel) {}

  const Context* parent_ = nullptr;
  const Key* key_ = nullptr;
  const void* value_ = nullptr;
  // The innermost cancellation state; each state links to the one it was made under.
  const CancelState* cancel_ = nullptr;
};

}  // namespace ctx

template <>
struct std::is_error_code_enum<ctx::Errc> : std::true_type {};
