#include "tarnel/mount.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "handlers/routes.h"
#include "models/settings.h"
#include "tarnel/middleware.h"

namespace tarnel {
namespace {

// Bytes a URL path carries as they stand (RFC 3986 pchar, unescaped, and
// "/"); none of them means anything to a route pattern.
bool isPathByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

std::string describeByte(unsigned char c) {
  char buf[16];
  if (c > 0x20 && c < 0x7f) {
    std::snprintf(buf, sizeof buf, "'%c'", c);
  } else {
    std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
  }
  return buf;
}

BasePath refused(std::string_view raw, std::string_view why) {
  BasePath b;
  b.error = "base path \"";
  b.error.append(raw).append("\": ").append(why);
  return b;
}

}  // namespace

BasePath cleanBasePath(std::string_view raw) {
  if (raw.empty()) return {};
  if (raw.front() != '/') return refused(raw, "it must begin with \"/\"");
  BasePath b;
  for (size_t i = 0; i < raw.size(); ++i) {
    auto c = static_cast<unsigned char>(raw[i]);
    if (!isPathByte(c)) {
      return refused(raw, describeByte(c) + " cannot stand unescaped in a URL path");
    }
    if (c == '/' && !b.path.empty() && b.path.back() == '/') continue;
    b.path.push_back(static_cast<char>(c));
  }
  if (b.path.back() == '/') b.path.pop_back();
  for (size_t start = 0; start < b.path.size();) {
    size_t end = b.path.find('/', start + 1);
    std::string_view segment = std::string_view(b.path).substr(start + 1, end - start - 1);
    if (segment == "." || segment == "..") {
      return refused(raw, "\".\" and \"..\" segments have no place in a base path");
    }
    start = end == std::string::npos ? b.path.size() : end;
  }
  return b;
}

http::Handler Handler(const std::vector<Option>& opts) {
  const Config cfg = buildConfig(opts);
  auto inner = std::make_shared<http::ServeMux>();
  handlers::RegisterRoutes(*inner);
  http::Handler h = [inner](http::ResponseWriter& w, http::Request& r) { inner->serve(w, r); };
  h = Middleware(opts)(std::move(h));
  if (cfg.SSE.Enabled) h = SSEMiddleware()(std::move(h));
  return h;
}

MountError Mount(http::ServeMux& mux, const std::vector<Option>& opts) {
  const Config cfg = buildConfig(opts);
  BasePath base = cleanBasePath(cfg.BasePath);
  if (!base.error.empty()) return base.error;
  try {
    http::Handler h = Handler(opts);
    if (base.path.empty()) {
      mux.handle("/", std::move(h));
    } else {
      mux.handle(base.path + "/", http::StripPrefix(base.path, std::move(h)));
    }
  } catch (const std::invalid_argument& e) {
    // A pattern the caller's mux already has.
    return std::string(e.what());
  }
  return std::nullopt;
}

void pinLocalZone() { models::pinLocalZone(); }

void fatal(std::string_view message) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  std::fprintf(stderr, "%s%.*s\n", stamp, static_cast<int>(message.size()), message.data());
  std::exit(1);
}

}  // namespace tarnel
