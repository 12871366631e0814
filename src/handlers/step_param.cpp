#include "handlers/step_param.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace handlers {

int parseStepNumber(std::string_view text) {
  constexpr int kFallback = 1;
  // from_chars takes a minus sign but not a plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return kFallback;
  int64_t n = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, n, 10);
  if (ec != std::errc() || ptr != end) return kFallback;
  if (n < 1 || n > 3) return kFallback;
  return static_cast<int>(n);
}

}  // namespace handlers
