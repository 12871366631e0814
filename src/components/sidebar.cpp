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
  // clang-format off
  r << R"h(<a href=")h"_html << kit::URL{href} << R"h("
             class=")h"_html << kit::Classes{"nav-item", {"active", active}} << R"h("
             hx-get=")h"_html << kit::URL{href} << R"h(" hx-target="#dashboard-content" hx-swap="outerHTML"
             hx-push-url="true" preload="mousedown" hx-preload="mousedown">
             <wa-icon name=")h"_html << icon << R"h("></wa-icon> )h"_html << label << " "_html;
  // clang-format on
  if (!badge.empty()) {
    r << R"h(<wa-badge variant="danger" pill>)h"_html << badge << "</wa-badge>"_html;
  }
  r << "</a>"_html;
}

// A settings link: always a whole-document load, so no htmx attributes.
void writeSecondaryLink(kit::Renderer& r, const Entry& e, bool active) {
  // clang-format off
  r << R"h(<a href=")h"_html << kit::URL{e.href} << R"h("
             class=")h"_html << kit::Classes{"nav-item", {"active", active}} << R"h(">
             <wa-icon name=")h"_html << e.icon << R"h("></wa-icon> )h"_html << e.label << "</a>"_html;
  // clang-format on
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
    // clang-format off
    r << R"h(<div class="nav-section">
               <div class="nav-section-title">Settings</div>)h"_html;
    // clang-format on
    for (const Entry& e : kSecondary) writeSecondaryLink(r, e, isActive(e.id, activeTab));
    r << "</div>"_html;
  };
}

}  // namespace components
