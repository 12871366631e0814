#pragma once

#include <string_view>

namespace http {

// The MIME type of a body by the standard content-sniffing rules, looking at
// no more than the first 512 bytes. Always a valid Content-Type value;
// "text/plain; charset=utf-8" or "application/octet-stream" as fallbacks.
std::string_view detectContentType(std::string_view data);

}  // namespace http
