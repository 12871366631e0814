#pragma once

#include <string_view>

#include "kit/kit.h"

namespace layouts {

// Base around one centred card holding `children`.
kit::Component CenteredCard(std::string_view title, const kit::Component& children);
kit::Component centeredStyles();

}  // namespace layouts
