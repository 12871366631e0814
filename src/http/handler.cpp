#include "http/handler.h"

#include "http/form.h"

namespace http {

Handler StripPrefix(std::string prefix, Handler h) {
  return [prefix = std::move(prefix), h = std::move(h)](ResponseWriter& w, Request& r) {
    std::string& path = r.url.path;
    std::string& rawPath = r.url.rawPath;
    if (!path.starts_with(prefix) || (!rawPath.empty() && !rawPath.starts_with(prefix))) {
      NotFound(w);
      return;
    }
    bool hadRaw = !rawPath.empty();
    path.erase(0, prefix.size());
    if (hadRaw) rawPath.erase(0, prefix.size());
    // Put the prefix back however `h` ends: the caller still sees its URL.
    struct Restore {
      const std::string& prefix;
      std::string& path;
      std::string& rawPath;
      bool hadRaw;
      ~Restore() {
        path.insert(0, prefix);
        if (hadRaw) rawPath.insert(0, prefix);
      }
    } restore{prefix, path, rawPath, hadRaw};
    h(w, r);
  };
}

Handler NotFoundHandler() {
  return [](ResponseWriter& w, Request&) { NotFound(w); };
}

namespace {

void replaceWithError(ResponseWriter& w, int status) {
  w.reset();
  StatusError(w, status);
  w.header().set("Connection", "close");
}

}  // namespace

void serveRequest(const Handler& h, ResponseWriter& w, Request& r) {
  try {
    h(w, r);
  } catch (...) {
    // A failing handler must not take the connection (or the server) down.
    replaceWithError(w, 500);
  }
  if (r.formError() == FormErrc::too_many_parts) replaceWithError(w, 413);
  w.finish();
}

}  // namespace http
