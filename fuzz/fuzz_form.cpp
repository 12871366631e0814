// The url-encoded and multipart form parsers. Invariants: no crash or
// unbounded growth; every multipart value is a substring of the body; never
// more than the part limit; url-encoded values are no longer than the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);

  http::Values url;
  http::parseUrlEncoded(in, url);
  for (const auto& [k, v] : url.items()) {
    if (k.size() > in.size() || v.size() > in.size()) std::abort();
  }

  // First line: the Content-Type; the rest: the body.
  size_t nl = in.find('\n');
  std::string_view type = nl == std::string_view::npos ? in : in.substr(0, nl);
  std::string_view body = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
  http::Values mp;
  http::parseMultipart(type, body, mp);
  if (mp.size() > http::kMaxMultipartParts) std::abort();
  for (const auto& [k, v] : mp.items()) {
    if (body.find(v) == std::string_view::npos) std::abort();
    (void)k;
  }
  return 0;
}
