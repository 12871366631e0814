// Path cleaning and pattern matching. Invariants: a cleaned path starts with
// '/', has no empty, "." or ".." segment, keeps a trailing slash, and is a
// fixed point of cleaning; the mux answers every path with a sane status.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/mux.h"

namespace {

const http::ServeMux& mux() {
  static http::ServeMux* m = [] {
    auto* m = new http::ServeMux;
    auto ok = [](http::ResponseWriter& w, http::Request& r) { w.write(r.pathValue("step")); };
    m->handle("GET /", ok);
    m->handle("GET /welcome/step/{step}", ok);
    m->handle("POST /authorize/approve", ok);
    m->handle("GET /static/", ok);
    m->handle("GET /a/{step}/b", ok);
    return m;
  }();
  return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string clean = http::cleanPath(in);
  if (clean.empty() || clean[0] != '/') std::abort();
  if (http::cleanPath(clean) != clean) std::abort();
  if (clean.find("//") != std::string::npos) std::abort();
  if (clean.find("/./") != std::string::npos || clean.find("/../") != std::string::npos)
    std::abort();
  if (clean.size() > 1 && (clean.ends_with("/.") || clean.ends_with("/.."))) std::abort();
  if (!in.empty() && in.back() == '/' && clean.back() != '/') std::abort();

  // Split the input into a method and a path for the mux.
  size_t sp = in.find(' ');
  http::Request r;
  r.method = sp == std::string_view::npos ? "GET" : std::string(in.substr(0, sp));
  r.url.path = sp == std::string_view::npos ? std::string(in) : std::string(in.substr(sp + 1));
  if (r.url.path.empty() || r.url.path[0] != '/') r.url.path.insert(0, "/");
  r.target = r.url.path;
  r.host = "localhost";
  http::ResponseWriter w;
  mux().serve(w, r);
  int s = w.status();
  if (s != 200 && s != 301 && s != 404 && s != 405) std::abort();
  if (s == 301 && w.header().get("Location").empty()) std::abort();
  if (s == 405 && w.header().get("Allow").empty()) std::abort();
  return 0;
}
