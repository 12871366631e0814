/*
 * Assembles the wallet dashboard from one DashboardData and a tab key. The full page wraps styles,
 * the content element, drawers and scripts in the app layout, while the content component alone
 * picks the panel for the key. Data is held by reference until rendering; the user, token options
 * and script definition are function statics, built on first use and shared by later renders.
 */
#include "views/dashboard.h"

#include "components/drawers.h"
#include "kit/script.h"
#include "layouts/app.h"
#include "views/dashboard_transactions.h"
#include "views_assets.h"

namespace views {
namespace {

// The wallet the drawers receive to (48 characters).
constexpr std::string_view kWalletAddress = "teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m";

const layouts::WalletUser& dashboardUser() {
  static const layouts::WalletUser user{"Teyo Wallet", "teyo1x9f...7k2m"};
  return user;
}

// The drawers only read their token choices, so one list serves every page.
const std::vector<components::TokenOption>& drawerTokens() {
  static const std::vector<components::TokenOption> tokens = components::DefaultTokenOptions();
  return tokens;
}

// What the full page puts in the layout's main area.
kit::Component PageBody(const models::DashboardData& data, std::string_view activeTab) {
  return [&data, activeTab](kit::Renderer& r) {
    // Drawers and scripts sit outside dashboard-content, so replacing that element leaves them in
    // place and a panel need not bring them along.
    r << dashboardStyles() << " "_html << DashboardContent(data, activeTab)
      << " <!-- Drawers --> "_html << components::AllDrawers(drawerTokens(), kWalletAddress)
      << " "_html << components::DrawerTriggers() << tabSwitchScript();
  };
}

const kit::ScriptDef& tabSwitchDef() {
  static const kit::ScriptDef def("tabSwitchScript", assets::dashboard_tab_switch_js);
  return def;
}

}  // namespace

kit::Component DashboardPage(const models::DashboardData& data, std::string_view activeTab) {
  return [&data, activeTab](kit::Renderer& r) {
    // The same key goes to the layout and the body, so both work from one choice of tab.
    r << layouts::DashboardLayout("Dashboard - Teyo", dashboardUser(), activeTab,
                                  PageBody(data, activeTab));
  };
}

kit::Component DashboardContent(const models::DashboardData& data, std::string_view activeTab) {
  return [&data, activeTab](kit::Renderer& r) {
    r << R"h(<div id="dashboard-content">)h"_html;
    // An empty key means Overview, so a page opened without a tab still has a panel; matching is
    // case-sensitive, so "Tokens" gives an empty element.
    if (activeTab.empty() || activeTab == "overview") {
      r << OverviewPanel(data);
    } else if (activeTab == "transactions") {
      r << TransactionsPanel(data.Transactions);
    } else if (activeTab == "tokens") {
      r << TokensPanel(data.Tokens);
    } else if (activeTab == "nfts") {
      r << NFTsPanel(data.NFTs);
    } else if (activeTab == "activity") {
      r << ActivityPanel();
    }
    r << "</div>"_html;
  };
}

kit::Component tabSwitchScript() {
  return [](kit::Renderer& r) { kit::writeScript(r, tabSwitchDef()); };
}

kit::Component dashboardStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::dashboard_css << "</style>"_html; };
}

}  // namespace views
