#include "components/sidebar.h"

#include <array>

namespace components {
namespace {

struct Entry {
  std::string_view id, icon, label, href;
};

constexpr std::array<Entry, 5> kPrimary{{
    {"overview", "house", "Overview", "/dashboard?tab=overview"},
    {"transactions", "right-left", "Transactions", "/dashboard?tab=transactions"},
    {"tokens", "wallet", "Tokens", "/dashboard?tab=tokens"},
    {"nfts", "images", "NFTs", "/dashboard?tab=nfts"},
    {"activity", "clock-rotate-left", "Activity", "/dashboard?tab=activity"},
}};

constexpr std::array<Entry, 1> kSecondary{{
    {"settings", "gear", "Settings", "/settings"},
}};

// Exact, case-sensitive; an empty tab is the overview.
bool isActive(std::string_view id, std::string_view activeTab) {
  return id == activeTab || (activeTab.empty() && id == "overview");
}

template <std::size_t N>
std::vector<SidebarItem> items(const std::array<Entry, N>& table, std::string_view activeTab) {
  std::vector<SidebarItem> out;
  out.reserve(N);
  for (const Entry& e : table) {
    out.push_back({std::string(e.id), std::string(e.icon), std::string(e.label),
                   std::string(e.href), isActive(e.id, activeTab), std::string()});
  }
  return out;
}

// A primary link: a tab switch that htmx loads into the dashboard content.
// The preload extension of the htmx release the pages run reads hx-preload,
// so the link names the same trigger under both attributes.
void writePrimaryLink(kit::Renderer& r, std::string_view icon, std::string_view label,
                      std::string_view href, bool active, std::string_view badge) {
  r << R"(<a href=")"_html << kit::URL{href} << R"(" class=")"_html
    << kit::Classes{"nav-item", {"active", active}} << R"(" hx-get=")"_html << kit::URL{href}
    << R"(" hx-target="#dashboard-content" hx-swap="outerHTML" hx-push-url="true")"
       R"( preload="mousedown" hx-preload="mousedown"><wa-icon name=")"_html
    << icon << R"("></wa-icon> )"_html << label << " "_html;
  if (!badge.empty()) {
    r << R"(<wa-badge variant="danger" pill>)"_html << badge << "</wa-badge>"_html;
  }
  r << "</a>"_html;
}

// A settings link: always a whole-document load, so no htmx attributes.
void writeSecondaryLink(kit::Renderer& r, const Entry& e, bool active) {
  r << R"(<a href=")"_html << kit::URL{e.href} << R"(" class=")"_html
    << kit::Classes{"nav-item", {"active", active}} << R"("><wa-icon name=")"_html << e.icon
    << R"("></wa-icon> )"_html << e.label << "</a>"_html;
}

}  // namespace

std::vector<SidebarItem> DefaultSidebarItems(std::string_view activeTab) {
  return items(kPrimary, activeTab);
}

std::vector<SidebarItem> SecondarySidebarItems(std::string_view activeTab) {
  return items(kSecondary, activeTab);
}

kit::Component NavigationLink(const SidebarItem& item) {
  return [&item](kit::Renderer& r) {
    writePrimaryLink(r, item.Icon, item.Label, item.Href, item.Active, item.Badge);
  };
}

// Renders straight from the constant tables (the same entries the builders
// copy), so a page render allocates nothing for its navigation.
kit::Component NavigationItems(std::string_view activeTab) {
  return [activeTab](kit::Renderer& r) {
    for (const Entry& e : kPrimary) {
      writePrimaryLink(r, e.icon, e.label, e.href, isActive(e.id, activeTab), {});
    }
    r << R"(<div class="nav-section"><div class="nav-section-title">Settings</div>)"_html;
    for (const Entry& e : kSecondary) writeSecondaryLink(r, e, isActive(e.id, activeTab));
    r << "</div>"_html;
  };
}

}  // namespace components
