// The side navigation of the application frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace components {

// One navigation entry.
struct SidebarItem {
  std::string ID;  // the tab key
  std::string Icon;
  std::string Label;
  std::string Href;
  bool Active = false;
  std::string Badge;  // empty for no badge
};

// The five primary entries with Active set for `activeTab` (empty means overview).
std::vector<SidebarItem> DefaultSidebarItems(std::string_view activeTab);
// The settings entry with Active set for `activeTab`.
std::vector<SidebarItem> SecondarySidebarItems(std::string_view activeTab);

// The primary links (htmx tab switches) and the settings section.
kit::Component NavigationItems(std::string_view activeTab);
// One primary link as NavigationItems writes it.
kit::Component NavigationLink(const SidebarItem& item);

}  // namespace components
