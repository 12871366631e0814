#include "tarnel/mount.h"

#include <memory>

#include "handlers/routes.h"
#include "models/settings.h"
#include "tarnel/middleware.h"

namespace tarnel {

http::Handler Handler(const std::vector<Option>& opts) {
  const Config cfg = buildConfig(opts);
  auto inner = std::make_shared<http::ServeMux>();
  handlers::RegisterRoutes(*inner);
  http::Handler h = [inner](http::ResponseWriter& w, http::Request& r) { inner->serve(w, r); };
  h = Middleware(opts)(std::move(h));
  if (cfg.SSE.Enabled) h = SSEMiddleware()(std::move(h));
  return h;
}

void pinLocalZone() { models::pinLocalZone(); }

void Mount(http::ServeMux& mux, const std::vector<Option>& opts) {
  const Config cfg = buildConfig(opts);
  http::Handler h = Handler(opts);
  if (cfg.BasePath == "/" || cfg.BasePath.empty()) {
    mux.handle("/", std::move(h));
    return;
  }
  mux.handle(cfg.BasePath + "/", http::StripPrefix(cfg.BasePath, std::move(h)));
}

}  // namespace tarnel
