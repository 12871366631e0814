// Requests and bodies for the HTTP layer's tests.
#pragma once

#include <string>
#include <string_view>

#include "http/request.h"
#include "http/url.h"

namespace http_test {

// A request as the server builds it from a method and a request-target.
inline http::Request requestFor(std::string_view method, std::string_view target) {
  http::Request r;
  r.method.assign(method);
  r.target.assign(target);
  if (!http::parseTarget(target, r.url)) r.url.path.assign(target);
  return r;
}

// A multipart body (boundary "B") of `n` parts named `name`, each holding "v".
inline std::string multipartParts(size_t n, std::string_view name = "k") {
  std::string body;
  for (size_t i = 0; i < n; ++i) {
    body.append("--B\r\nContent-Disposition: form-data; name=\"").append(name);
    body.append("\"\r\n\r\nv\r\n");
  }
  return body + "--B--\r\n";
}

}  // namespace http_test
