// Content sniffing. Invariants: the answer depends only on the first 512
// bytes, and is one of the types the sniffing table can give.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "http/sniff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string_view type = http::detectContentType(in);
  if (type.empty() || type.find('/') == std::string_view::npos) std::abort();
  if (in.size() > 512 && http::detectContentType(in.substr(0, 512)) != type) std::abort();
  for (char c : type) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\n') std::abort();
  }
  return 0;
}
