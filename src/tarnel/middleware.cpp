#include "tarnel/middleware.h"

#include <memory>
#include <utility>

#include "htmx/request.h"

namespace tarnel {

http::Middleware Middleware(const std::vector<Option>& opts) {
  // Built once and shared read-only by every request.
  auto cfg = std::make_shared<const Config>(buildConfig(opts));
  return [cfg](http::Handler next) -> http::Handler {
    return [cfg, next = std::move(next)](http::ResponseWriter& w, http::Request& r) {
      const htmx::Context hc = htmx::ExtractContext(r);
      const ctx::Context withHTMX = htmx::WithContext(r.context(), hc);
      const ctx::Context withConfig = withHTMX.withValue(configContextKey, cfg.get());
      http::WithContext scope(r, withConfig);
      next(w, r);
    };
  };
}

http::Middleware SSEMiddleware() {
  return [](http::Handler next) -> http::Handler {
    return [next = std::move(next)](http::ResponseWriter& w, http::Request& r) {
      if (r.header.get("Accept") == "text/event-stream") {
        w.header().set("Content-Type", "text/event-stream");
        w.header().set("Cache-Control", "no-cache");
        w.header().set("Connection", "keep-alive");
      }
      next(w, r);
    };
  };
}

}  // namespace tarnel
