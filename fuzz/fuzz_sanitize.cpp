// The kit's style and URL sanitisers. Invariants: a sanitised style value
// holds no raw '<', '"', control byte or line separator, every '\' starts a
// six-digit escape, and it ends with ';'; a URL passes unchanged or becomes
// the invalid address, and only when its scheme is not an allowed one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/escape.h"

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

void checkStyle(std::string_view in) {
  std::string out = kit::sanitizeStyle(in);
  if (out.empty() || out.back() != ';') std::abort();
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == '<' || c == '"' || c < 0x20 || c == 0x7F) std::abort();
    if (c == '\\') {
      if (i + 6 >= out.size()) std::abort();
      for (size_t k = 1; k <= 6; ++k) {
        if (!isHex(out[i + k])) std::abort();
      }
      i += 6;
    }
  }
  if (out.find("\xE2\x80\xA8") != std::string::npos ||
      out.find("\xE2\x80\xA9") != std::string::npos)
    std::abort();
  if (kit::toValidUTF8(out) != out) std::abort();
}

void checkURL(std::string_view in) {
  std::string_view out = kit::sanitizeURL(in);
  if (out == in) return;
  if (out != kit::kInvalidURL) std::abort();
  size_t colon = in.find(':');
  if (colon == std::string_view::npos) std::abort();
  if (in.substr(0, colon).find('/') != std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  checkStyle(in);
  checkURL(in);
  return 0;
}
