// The user menu of the application frame.
#pragma once

#include <string>

#include "kit/kit.h"

namespace components {

struct NavUser {
  std::string Name;
  std::string Address;
};

// An avatar trigger with the user's initial and a menu of display-only items.
kit::Component UserDropdown(const NavUser& user);

}  // namespace components
