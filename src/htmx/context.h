// The htmx request summary as it travels in the request context.
#pragma once

#include <string>

#include "ctx/context.h"

namespace htmx {

// The htmx request headers of one request.
struct Context {
  bool IsHTMX = false;     // HX-Request is "true"
  bool IsPartial = false;  // HX-Request-Type is "partial"
  bool IsBoosted = false;  // HX-Boosted is "true"
  std::string Target;      // HX-Target
  std::string Trigger;     // HX-Trigger
  std::string TriggerID;   // HX-Trigger again: htmx 4 sends no separate id header
  std::string CurrentURL;  // HX-Current-URL
};

// The request-context key of the summary.
inline constexpr ctx::Key contextKey{"htmx"};

// A child of `parent` holding `hc` (by reference) under contextKey.
inline ctx::Context WithContext(const ctx::Context& parent, const Context& hc) {
  return parent.withValue(contextKey, &hc);
}

// The summary stored in `c`, or nullptr.
inline const Context* FromContext(const ctx::Context& c) { return c.get<Context>(contextKey); }

}  // namespace htmx
