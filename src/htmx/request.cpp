/*
 * Reads the htmx request headers, one by one or gathered into a single summary.
 */
#include "htmx/request.h"

namespace htmx {

// The match is exact and case-sensitive: "True" or "1" does not count.
bool IsRequest(const http::Request& r) { return r.header.get("HX-Request") == "true"; }
bool IsPartial(const http::Request& r) { return r.header.get("HX-Request-Type") == "partial"; }
bool IsBoosted(const http::Request& r) { return r.header.get("HX-Boosted") == "true"; }
std::string_view GetTarget(const http::Request& r) { return r.header.get("HX-Target"); }
std::string_view GetTrigger(const http::Request& r) { return r.header.get("HX-Trigger"); }
std::string_view GetCurrentURL(const http::Request& r) { return r.header.get("HX-Current-URL"); }

// The summary copies the header texts into its own strings, so they stay valid independently of
// the request.
Context ExtractContext(const http::Request& r) {
  Context c;
  c.IsHTMX = IsRequest(r);
  c.IsPartial = IsPartial(r);
  c.IsBoosted = IsBoosted(r);
  c.Target = GetTarget(r);
  c.Trigger = GetTrigger(r);
  c.TriggerID = c.Trigger;
  c.CurrentURL = GetCurrentURL(r);
  return c;
}

}  // namespace htmx
