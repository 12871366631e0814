#pragma once

#include <string>
#include <string_view>

#include "kit/kit.h"

namespace layouts {

// The user shown in the application frame.
struct WalletUser {
  std::string Name;
  std::string Address;
};

// Base around the application frame (header, navigation, main area) that
// holds `children` in its main area.
kit::Component DashboardLayout(std::string_view title, const WalletUser& user,
                               std::string_view activeTab, const kit::Component& children);
kit::Component pageStyles();

}  // namespace layouts
