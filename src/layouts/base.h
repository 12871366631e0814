#pragma once

#include <string_view>

#include "kit/kit.h"

namespace layouts {

// The whole HTML document around `children`.
kit::Component Base(std::string_view title, const kit::Component& children);

}  // namespace layouts
