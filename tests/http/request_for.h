// Builds a request as the server would from a method and a request-target.
#pragma once

#include <string_view>

#include "http/request.h"
#include "http/url.h"

namespace http_test {

inline http::Request requestFor(std::string_view method, std::string_view target) {
  http::Request r;
  r.method.assign(method);
  r.target.assign(target);
  if (!http::parseTarget(target, r.url)) r.url.path.assign(target);
  return r;
}

}  // namespace http_test
