// The step number of the welcome and registration step routes.
#pragma once

#include <string_view>

namespace handlers {

// A signed decimal (optional sign, leading zeros allowed, nothing else) in
// 1..3; anything else, including a number too large to hold, gives 1.
int parseStepNumber(std::string_view text);

}  // namespace handlers
