// The request multiplexer. Patterns are "[METHOD ]/path": literal segments,
// `{name}` wildcards matching one non-empty segment, a trailing "/" matching
// the whole subtree. The most specific matching pattern wins whatever the
// registration order; two patterns that conflict are rejected at
// registration with an error naming both. A GET pattern also serves HEAD.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "http/handler.h"

namespace http {

class ServeMux {
 public:
  ServeMux();
  ~ServeMux();
  ServeMux(const ServeMux&) = delete;
  ServeMux& operator=(const ServeMux&) = delete;

  // Throws std::invalid_argument for a malformed pattern or a conflict.
  void handle(std::string_view pattern, Handler h);

  // Routes the request: path cleaning (301), subtree-root redirect (301),
  // 405 with Allow, 404, or the matched handler with its path values set.
  void serve(ResponseWriter& w, Request& r) const;

  // This mux as a Handler; the mux must outlive it.
  Handler handler() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Cleans a URL path: one leading "/", no "." or ".." segments, no doubled
// slashes; a trailing slash is kept. "" becomes "/".
std::string cleanPath(std::string_view path);
// cleanPath(path) == path, without building anything.
bool isCleanPath(std::string_view path);

}  // namespace http
