#include "views/dashboard.h"

#include "components/charts.h"
#include "components/drawers.h"
#include "kit/script.h"
#include "layouts/app.h"
#include "views/dashboard_transactions.h"
#include "views_assets.h"

namespace views {
namespace {

using components::writeStyleText;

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
    r << dashboardStyles() << " "_html << DashboardContent(data, activeTab)
      << " <!-- Drawers --> "_html << components::AllDrawers(drawerTokens(), kWalletAddress)
      << " "_html << components::DrawerTriggers() << tabSwitchScript();
  };
}

const kit::ScriptDef& tabSwitchDef() {
  static const kit::ScriptDef def("tabSwitchScript", assets::dashboard_tab_switch_js);
  return def;
}

struct Account {
  std::string_view initials, name, address, color;
  bool active;
};
constexpr Account kAccounts[] = {
    {"M", "Main Wallet", "teyo1x9f...7k2m", "var(--wa-color-primary)", true},
    {"T", "Trading", "teyo1k4m...9p3q", "var(--wa-color-neutral-400)", false},
    {"S", "Savings", "teyo1r7t...2w8x", "var(--wa-color-neutral-400)", false},
};

struct Counter {
  std::string_view icon, label, value, color;
};
constexpr Counter kCounters[] = {
    {"desktop", "Active Sessions", "3", "var(--wa-color-primary)"},
    {"plug", "Connected Apps", "5", "var(--wa-color-success)"},
    {"bell", "Pending", "4", "var(--wa-color-warning)"},
    {"clock-rotate-left", "Last Active", "Just now", "var(--wa-color-neutral-600)"},
};

struct Pending {
  std::string_view icon, color, title, desc, primaryAction, secondaryAction;
};
constexpr Pending kPending[] = {
    {"shield-halved", "var(--wa-color-warning)", "Security Review Required",
     "New device signed in from San Francisco, CA", "Review", "Dismiss"},
    {"signature", "var(--wa-color-primary)", "Signature Request",
     "DeFi Protocol wants to verify wallet ownership", "Sign", "Reject"},
};

struct Session {
  std::string_view icon, color, device, details, time;
  bool current;
};
constexpr Session kSessions[] = {
    {"desktop", "var(--wa-color-primary)", "MacBook Pro", "Chrome 120 · San Francisco, CA",
     "Active now", true},
    {"mobile", "var(--wa-color-success)", "iPhone 15 Pro", "Safari · San Francisco, CA",
     "2 hours ago", false},
    {"tablet", "var(--wa-color-warning)", "iPad Air", "Safari · New York, NY", "12 hours ago",
     false},
};

struct App {
  std::string_view initials, bg, name, domain, badge;
};
constexpr App kApps[] = {
    {"D", "linear-gradient(135deg, #6366f1, #8b5cf6)", "DeFi Protocol", "app.defi.example.com", ""},
    {"N", "linear-gradient(135deg, #10b981, #059669)", "NFT Marketplace", "nft.market.example.net",
     "transact"},
    {"S", "linear-gradient(135deg, #f59e0b, #d97706)", "Staking Dashboard",
     "staking.teyo.example.com", ""},
};

constexpr kit::Html kSortIcon =
    R"( <wa-icon name="sort" style="font-size: 10px; margin-left: 4px;"></wa-icon>)"_html;

}  // namespace

// ---- page and content switch ----

kit::Component DashboardPage(const models::DashboardData& data, std::string_view activeTab) {
  return [&data, activeTab](kit::Renderer& r) {
    r << layouts::DashboardLayout("Dashboard - Teyo", dashboardUser(), activeTab,
                                  PageBody(data, activeTab));
  };
}

kit::Component DashboardContent(const models::DashboardData& data, std::string_view activeTab) {
  return [&data, activeTab](kit::Renderer& r) {
    r << R"(<div id="dashboard-content">)"_html;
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

// ---- Overview ----

kit::Component OverviewPanel(const models::DashboardData& data) {
  return [&data](kit::Renderer& r) {
    r << R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">Overview</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">All assets across all networks</span></div>)"
         R"(<div class="quick-actions"><wa-button variant="neutral" appearance="outlined" size="s" data-drawer-open="receive"><wa-icon slot="start" name="arrow-down"></wa-icon> Receive</wa-button> )"
         R"(<wa-button variant="neutral" appearance="outlined" size="s" data-drawer-open="send"><wa-icon slot="start" name="arrow-up"></wa-icon> Send</wa-button> )"
         R"(<wa-button variant="brand" size="s" data-drawer-open="swap"><wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon> Swap</wa-button></div></div></header>)"
         R"(<div class="wa-grid stats-grid"><wa-card class="stat-card"><div class="wa-flank"><wa-avatar shape="rounded" style="background: var(--wa-color-primary-subtle);"><wa-icon slot="icon" name="wallet" style="color: var(--wa-color-primary);"></wa-icon></wa-avatar>)"
         R"(<div class="wa-stack wa-gap-3xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Total Balance</span><span class="wa-cluster wa-gap-xs"><span class="wa-heading-2xl"><wa-format-number type="currency" currency="USD" value=")"_html
      << data.TotalBalance
      << R"(" lang="en-US"></wa-format-number></span> <wa-badge variant="success" pill><wa-icon name="arrow-trend-up"></wa-icon> +2.4%</wa-badge></span></div></div></wa-card>)"
         R"(<wa-card class="stat-card"><div class="wa-flank"><wa-avatar shape="rounded" style="background: var(--wa-color-success-subtle);"><wa-icon slot="icon" name="chart-line" style="color: var(--wa-color-success);"></wa-icon></wa-avatar>)"
         R"(<div class="wa-stack wa-gap-3xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">24h Change</span><span class="wa-heading-2xl" style="color: var(--wa-color-success);">)"_html
      << data.Change24h
      << R"(</span></div></div></wa-card></div>)"
         R"(<!-- Portfolio Performance Chart --><wa-card style="margin-bottom: var(--wa-space-l);"><div slot="header" class="wa-flank"><span class="wa-heading-m">Portfolio Performance</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Asset allocation over time</span> )"
         R"(<wa-radio-group value="1w" orientation="horizontal"><wa-radio value="1d" appearance="button">1D</wa-radio><wa-radio value="1w" appearance="button">1W</wa-radio><wa-radio value="1m" appearance="button">1M</wa-radio><wa-radio value="1y" appearance="button">1Y</wa-radio></wa-radio-group></div>)"_html
      << components::StackedAreaChart("portfolio-chart", data.PortfolioChart)
      << R"(</wa-card><div class="wa-grid" style="--min-column-size: 360px; gap: var(--wa-space-l);">)"
         R"(<wa-card><div slot="header" class="wa-flank"><span class="wa-heading-m">Token Balances</span> <wa-button appearance="plain" size="s"><wa-icon slot="start" name="plus"></wa-icon> Add Token</wa-button></div>)"_html;
    for (const models::Token& t : data.Tokens) r << TokenRow(t);
    r << R"(</wa-card><wa-card><div slot="header" class="wa-flank"><span class="wa-heading-m">Recent Transactions</span> <wa-button appearance="plain" size="s">View All</wa-button></div>)"
         R"(<table class="tx-table"><thead><tr><th>Type</th><th>Asset</th><th>Amount</th><th>Date</th><th></th></tr></thead><tbody>)"_html;
    for (const models::Transaction& tx : data.Transactions) r << TransactionTableRow(tx);
    r << "</tbody></table></wa-card></div>"_html << ConnectedAccountsCard();
  };
}

kit::Component TokenRow(const models::Token& token) {
  return [&token](kit::Renderer& r) {
    r << R"(<div class="token-row"><div class="token-info"><wa-avatar initials=")"_html
      << token.Initials << R"(" style="--size: 40px; background: )"_html;
    writeStyleText(r, token.Color);
    r << R"(;"></wa-avatar><div class="wa-stack wa-gap-0"><span class="wa-heading-s">)"_html
      << token.Name
      << R"(</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << token.Symbol
      << R"(</span></div></div><div class="token-balance"><div class="wa-stack wa-gap-0" style="align-items: flex-end;"><span class="wa-heading-s">)"_html
      << token.Balance
      << R"(</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << token.Value
      << R"(</span></div></div><div class="token-actions"><wa-dropdown><wa-button appearance="plain" slot="trigger"><wa-icon name="ellipsis-vertical" label="Actions"></wa-icon></wa-button>)"
         R"(<wa-dropdown-item><wa-icon slot="icon" name="arrow-up"></wa-icon>Send</wa-dropdown-item>)"
         R"(<wa-dropdown-item><wa-icon slot="icon" name="arrow-down"></wa-icon>Receive</wa-dropdown-item>)"
         R"(<wa-dropdown-item><wa-icon slot="icon" name="arrow-right-arrow-left"></wa-icon>Swap</wa-dropdown-item></wa-dropdown></div></div>)"_html;
  };
}

std::string_view txAmountStyle(bool positive) {
  return positive ? "color: var(--wa-color-success);" : "color: var(--wa-color-danger);";
}

kit::Component TransactionTableRow(const models::Transaction& tx) {
  return [&tx](kit::Renderer& r) {
    kit::Html icon = R"(<wa-icon name="arrow-right-arrow-left"></wa-icon> Swap)"_html;
    if (tx.Type == "receive") {
      icon = R"(<wa-icon name="arrow-down"></wa-icon> Receive)"_html;
    } else if (tx.Type == "send") {
      icon = R"(<wa-icon name="arrow-up"></wa-icon> Send)"_html;
    }
    r << R"(<tr><td><span class=")"_html << kit::Classes{"tx-type", std::string_view(tx.Type)}
      << R"(">)"_html << icon << "</span></td><td>"_html << tx.Asset
      << R"(</td><td><div class="wa-stack wa-gap-0"><span style=")"_html;
    // Both texts are clean and end with ";", so this is the kit's style rule.
    writeStyleText(r, txAmountStyle(tx.Positive));
    r << R"(">)"_html << tx.Amount
      << R"(</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << tx.USD << R"(</span></div></td><td><div class="wa-stack wa-gap-0"><span>)"_html << tx.Date
      << R"(</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << tx.Time << R"(</span></div></td><td><wa-copy-button value=")"_html << tx.Hash
      << R"(" copy-label="Copy hash"></wa-copy-button></td></tr>)"_html;
  };
}

kit::Component ConnectedAccountsCard() {
  return [](kit::Renderer& r) {
    r << R"(<wa-card style="margin-top: var(--wa-space-xl);"><div slot="header" class="wa-flank"><span class="wa-heading-m">Connected Accounts</span> <wa-button appearance="plain" size="s"><wa-icon slot="start" name="plus"></wa-icon> Create</wa-button></div>)"
         R"(<div class="wa-grid" style="--min-column-size: 280px;">)"_html;
    for (const Account& a : kAccounts) {
      r << AccountCard(a.initials, a.name, a.address, a.color, a.active);
    }
    r << "</div></wa-card>"_html;
  };
}

kit::Component AccountCard(const std::string_view& initials, const std::string_view& name,
                           const std::string_view& address, const std::string_view& color,
                           bool active) {
  return [&initials, &name, &address, &color, active](kit::Renderer& r) {
    r << R"(<div class="wa-flank" style="padding: var(--wa-space-s); background: var(--wa-color-surface-alt); border-radius: var(--wa-radius-m);"><div class="wa-cluster wa-gap-s"><wa-avatar initials=")"_html
      << initials << R"(" style="--size: 40px; background: )"_html;
    writeStyleText(r, color);
    r << R"(;"></wa-avatar><div class="wa-stack wa-gap-0"><span class="wa-heading-s">)"_html << name
      << R"(</span><span class="address-mono">)"_html << address << "</span></div></div>"_html;
    if (active) {
      r << R"(<wa-badge variant="success" pill>Active</wa-badge>)"_html;
    } else {
      r << R"(<wa-button appearance="plain"><wa-icon name="ellipsis-vertical" label="Options"></wa-icon></wa-button>)"_html;
    }
    r << "</div>"_html;
  };
}

// ---- Tokens ----

kit::Component TokensPanel(const std::vector<models::Token>& tokens) {
  return [&tokens](kit::Renderer& r) {
    r << R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">Tokens</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">All crypto assets across Teyo networks</span></div>)"
         R"(<div class="wa-cluster wa-gap-s"><wa-button variant="neutral" appearance="outlined" size="s"><wa-icon slot="start" name="plus"></wa-icon> Import Token</wa-button> <wa-button variant="brand" size="s"><wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon> Swap</wa-button></div></div></header>)"
         R"(<div class="wa-grid stats-grid"><wa-card class="stat-card"><div class="wa-stack wa-gap-xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Portfolio Value</span> )"
         R"(<span class="wa-heading-2xl"><wa-format-number type="currency" currency="USD" value="12847.32" lang="en-US"></wa-format-number></span> )"
         R"(<span class="wa-caption-s change-positive"><wa-icon name="arrow-trend-up" style="font-size: 12px;"></wa-icon> +$302.18 (2.4%) today</span></div></wa-card> )"
         R"(<wa-card class="stat-card"><div class="wa-stack wa-gap-xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Total Assets</span> <span class="wa-heading-2xl">7</span> )"
         R"(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">across 3 networks</span></div></wa-card></div>)"
         R"(<wa-card><div class="filter-bar"><wa-input placeholder="Search tokens..." size="s" style="width: 200px;"><wa-icon slot="start" name="magnifying-glass"></wa-icon></wa-input></div>)"
         R"(<table class="tokens-table"><thead><tr><th class="sortable">Asset)"_html
      << kSortIcon << R"(</th><th>Network</th><th class="sortable">24h Change)"_html << kSortIcon
      << R"(</th><th class="sortable">Holdings)"_html << kSortIcon
      << R"(</th><th class="sortable">Value)"_html << kSortIcon
      << "</th><th></th></tr></thead> <tbody>"_html;
    for (const models::Token& t : tokens) r << TokenTableRow(t);
    r << "</tbody></table></wa-card>"_html;
  };
}

kit::Component TokenTableRow(const models::Token& token) {
  return [&token](kit::Renderer& r) {
    r << R"(<tr><td><div class="token-cell"><wa-avatar initials=")"_html << token.Initials
      << R"(" style="--size: 36px; background: )"_html;
    writeStyleText(r, token.Color);
    r << R"(;"></wa-avatar><div class="wa-stack wa-gap-0"><span class="wa-heading-s">)"_html
      << token.Name
      << R"(</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << token.Symbol
      << R"(</span></div></div></td><td><span class="network-badge"><wa-icon name="circle" variant="solid" style="font-size: 6px;"></wa-icon> )"_html
      << token.Network << "</span></td><td>"_html
      << (token.Positive
              ? R"(<span class="change-positive"><wa-icon name="arrow-up" style="font-size: 10px;"></wa-icon> )"_html
              : R"(<span class="change-negative"><wa-icon name="arrow-down" style="font-size: 10px;"></wa-icon> )"_html)
      << token.Change << "</span></td><td>"_html << token.Balance << " "_html << token.Symbol
      << R"(</td><td><div class="wa-stack wa-gap-0"><span class="wa-heading-s">)"_html
      << token.Value
      << R"(</span></div></td><td><div class="table-actions"><wa-button appearance="plain" id="token-)"_html
      << token.Symbol
      << R"(-send"><wa-icon name="arrow-up" label="Send"></wa-icon></wa-button><wa-tooltip for="token-)"_html
      << token.Symbol << R"(-send">Send</wa-tooltip> <wa-button appearance="plain" id="token-)"_html
      << token.Symbol
      << R"(-receive"><wa-icon name="arrow-down" label="Receive"></wa-icon></wa-button><wa-tooltip for="token-)"_html
      << token.Symbol
      << R"(-receive">Receive</wa-tooltip> )"
         R"(<wa-dropdown><wa-button appearance="plain" slot="trigger"><wa-icon name="ellipsis-vertical" label="More"></wa-icon></wa-button> <wa-dropdown-item><wa-icon slot="icon" name="arrow-right-arrow-left"></wa-icon>Swap</wa-dropdown-item></wa-dropdown>)"
         R"(</div></td></tr>)"_html;
  };
}

// ---- NFTs ----

std::string_view nftBadgeVariant(std::string_view badge) {
  if (badge == "Listed") return "success";
  if (badge == "Rare") return "brand";
  return "neutral";
}

kit::Component NFTsPanel(const std::vector<models::NFT>& nfts) {
  return [&nfts](kit::Renderer& r) {
    r << R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">NFTs</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Your digital collectibles portfolio</span></div>)"
         R"(<div class="wa-cluster wa-gap-s"><wa-button variant="neutral" appearance="outlined" size="s"><wa-icon slot="start" name="eye-slash"></wa-icon> Hidden (2)</wa-button> <wa-button variant="brand" size="s"><wa-icon slot="start" name="plus"></wa-icon> Import NFT</wa-button></div></div></header>)"
         R"(<div class="wa-grid stats-grid">)"_html
      << StatCard("Total NFTs", "12", "across 5 collections", "neutral")
      << StatCard("Estimated Value", "$8,420.50", "+12.4% this week", "success")
      << StatCard("Floor Value", "4.2 ETH", "$9,851.40", "neutral")
      << R"(</div><wa-card><div class="filter-bar"><wa-select placeholder="All Collections" size="s" style="min-width: 160px;" clearable><wa-option value="bayc">Bored Ape Yacht Club</wa-option><wa-option value="teyo">Teyo Genesis</wa-option></wa-select> )"
         R"(<wa-select placeholder="Sort by" value="recent" size="s" style="min-width: 140px;"><wa-option value="recent">Recently Added</wa-option><wa-option value="value-high">Value: High to Low</wa-option><wa-option value="value-low">Value: Low to High</wa-option></wa-select></div>)"
         R"(<div class="nft-grid">)"_html;
    for (const models::NFT& n : nfts) r << NFTCard(n);
    r << "</div></wa-card>"_html;
  };
}

kit::Component StatCard(std::string_view label, std::string_view value, std::string_view subtitle,
                        std::string_view variant) {
  return [label, value, subtitle, variant](kit::Renderer& r) {
    r << R"(<wa-card class="stat-card"><div class="wa-stack wa-gap-3xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << label << R"(</span> <span class=")"_html
      << kit::Classes{"wa-heading-l",
                      {"change-positive", variant == "success"},
                      {"change-negative", variant == "danger"}}
      << R"(">)"_html << value
      << R"(</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << subtitle << "</span></div></wa-card>"_html;
  };
}

kit::Component NFTCard(const models::NFT& nft) {
  return [&nft](kit::Renderer& r) {
    r << R"(<div class="nft-card"><div class="nft-image"><img src=")"_html << nft.Image
      << R"(" alt=")"_html << nft.Name << R"("> )"_html;
    if (!nft.Badge.empty()) {
      r << R"(<div class="nft-badge"><wa-badge variant=")"_html << nftBadgeVariant(nft.Badge)
        << R"(" pill>)"_html << nft.Badge << "</wa-badge></div>"_html;
    }
    r << R"(<div class="nft-actions"><wa-button appearance="plain" id="nft-)"_html << nft.Name
      << R"(-send"><wa-icon name="paper-plane" label="Send"></wa-icon></wa-button><wa-tooltip for="nft-)"_html
      << nft.Name << R"(-send">Send</wa-tooltip> <wa-button appearance="plain" id="nft-)"_html
      << nft.Name
      << R"(-hide"><wa-icon name="eye-slash" label="Hide"></wa-icon></wa-button><wa-tooltip for="nft-)"_html
      << nft.Name
      << R"(-hide">Hide</wa-tooltip></div></div>)"
         R"(<div class="nft-info"><div class="nft-collection">)"_html;
    if (nft.Verified) {
      r << R"(<wa-icon name="badge-check" variant="solid" style="color: var(--wa-color-primary); font-size: 12px;"></wa-icon> )"_html;
    }
    r << R"(<span class="nft-collection-name">)"_html << nft.Collection
      << R"(</span></div><div class="nft-name">)"_html << nft.Name
      << R"(</div><div class="nft-price-row"><span class="nft-floor">Floor: )"_html << nft.Floor
      << R"(</span> <span class="nft-value">)"_html << nft.Value
      << "</span></div></div></div>"_html;
  };
}

// ---- Activity ----

std::string_view sessionTimeStyle(bool current) {
  return current ? "color: var(--wa-color-success);" : "color: var(--wa-color-neutral-500);";
}

kit::Component ActivityPanel() {
  return [](kit::Renderer& r) {
    // The rows are built afresh for each render, into this thread's list,
    // whose storage stays: no allocation once it has grown.
    thread_local std::vector<models::BubbleData> rows;
    models::DefaultMarketCapBubbleData(rows);
    r << ActivityPanelWithData(rows);
  };
}

kit::Component ActivityPanelWithData(const std::vector<models::BubbleData>& marketCapData) {
  return [&marketCapData](kit::Renderer& r) {
    r << R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">Activity</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Sessions, apps, and recent actions</span></div>)"
         R"(<wa-button variant="neutral" appearance="outlined" size="s"><wa-icon slot="start" name="rotate"></wa-icon> Refresh</wa-button></div></header><div class="wa-grid stats-grid">)"_html;
    for (const Counter& c : kCounters) r << ActivityStatCard(c.icon, c.label, c.value, c.color);
    r << "</div>"_html << PendingActionsCard() << R"(<div class="content-grid">)"_html
      << ActiveSessionsCard() << ConnectedAppsCard()
      << R"(</div><!-- Market Dominance Chart --><wa-card style="margin-top: var(--wa-space-l);"><div slot="header" class="wa-flank"><div class="wa-stack wa-gap-0"><span class="wa-heading-m">Market Cap Dominance</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Portfolio allocation by market cap</span></div></div>)"
         R"(<div style="padding: var(--wa-space-m);">)"_html
      << components::BubbleChart("market-cap-bubble", marketCapData) << "</div></wa-card>"_html;
  };
}

kit::Component ActivityStatCard(std::string_view icon, std::string_view label,
                                std::string_view value, std::string_view color) {
  return [icon, label, value, color](kit::Renderer& r) {
    // A faint tint of the colour that also works for var(...) references.
    r << R"(<wa-card class="stat-card"><div class="wa-flank"><wa-avatar shape="rounded" style="background: color-mix(in srgb, )"_html;
    writeStyleText(r, color);
    r << R"( 12.5%, transparent);"><wa-icon slot="icon" name=")"_html << icon
      << R"(" style="color: )"_html;
    writeStyleText(r, color);
    r << R"(;"></wa-icon></wa-avatar><div class="wa-stack wa-gap-3xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << label << R"(</span> <span class="wa-heading-2xl">)"_html << value
      << "</span></div></div></wa-card>"_html;
  };
}

kit::Component PendingActionsCard() {
  return [](kit::Renderer& r) {
    r << R"(<wa-card style="margin-bottom: var(--wa-space-l);"><div slot="header" class="wa-flank"><span class="wa-heading-m">Pending Actions</span> <wa-button appearance="plain" size="s">Clear All</wa-button></div><div class="wa-stack">)"_html;
    bool first = true;
    for (const Pending& p : kPending) {
      if (!first) r << "<wa-divider></wa-divider>"_html;
      first = false;
      r << PendingAction(p.icon, p.color, p.title, p.desc, p.primaryAction, p.secondaryAction);
    }
    r << "</div></wa-card>"_html;
  };
}

kit::Component PendingAction(const std::string_view& icon, const std::string_view& color,
                             const std::string_view& title, const std::string_view& desc,
                             const std::string_view& primaryAction,
                             const std::string_view& secondaryAction) {
  return [&icon, &color, &title, &desc, &primaryAction, &secondaryAction](kit::Renderer& r) {
    r << R"(<article class="wa-flank:end wa-align-items-baseline" style="--flank-size: auto;"><div class="wa-flank wa-gap-m" style="flex: 1;"><wa-icon class="wa-font-size-l" name=")"_html
      << icon << R"(" style="color: )"_html;
    writeStyleText(r, color);
    r << R"(;"></wa-icon><div class="wa-stack wa-gap-0"><span class="wa-heading-s">)"_html << title
      << R"(</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-600);">)"_html
      << desc
      << R"(</span></div></div><div class="wa-cluster wa-gap-xs"><wa-button variant="brand" size="s">)"_html
      << primaryAction
      << R"(</wa-button> <wa-button variant="neutral" appearance="outlined" size="s">)"_html
      << secondaryAction << "</wa-button></div></article>"_html;
  };
}

kit::Component ActiveSessionsCard() {
  return [](kit::Renderer& r) {
    r << R"(<wa-card><div slot="header" class="wa-flank"><span class="wa-heading-m">Active Sessions</span> <wa-button appearance="plain" size="s" variant="danger">Sign Out All</wa-button></div><div class="wa-stack">)"_html;
    bool first = true;
    for (const Session& s : kSessions) {
      if (!first) r << "<wa-divider></wa-divider>"_html;
      first = false;
      r << SessionRow(s.icon, s.color, s.device, s.details, s.time, s.current);
    }
    r << R"(</div><div slot="footer"><a href="#" class="wa-cluster wa-gap-xs wa-caption-s" style="color: var(--wa-color-primary);"><span>View session history</span> <wa-icon name="arrow-right"></wa-icon></a></div></wa-card>)"_html;
  };
}

kit::Component SessionRow(const std::string_view& icon, const std::string_view& color,
                          const std::string_view& device, const std::string_view& details,
                          const std::string_view& time, bool current) {
  return [&icon, &color, &device, &details, &time, current](kit::Renderer& r) {
    r << R"(<article class="wa-flank wa-gap-m"><wa-icon class="wa-font-size-l" name=")"_html << icon
      << R"(" style="color: )"_html;
    writeStyleText(r, color);
    r << R"(;"></wa-icon><div class="wa-split"><div class="wa-stack wa-gap-0"><div class="wa-cluster wa-gap-xs"><span class="wa-heading-s">)"_html
      << device << "</span> "_html;
    if (current) r << R"(<wa-badge variant="success" pill>Current</wa-badge>)"_html;
    r << R"(</div><span class="wa-caption-s" style="color: var(--wa-color-neutral-600);">)"_html
      << details << R"(</span></div><span class="wa-caption-xs" style=")"_html;
    writeStyleText(r, sessionTimeStyle(current));
    r << R"(">)"_html << time << "</span></div>"_html;
    if (!current) {
      r << R"(<wa-button variant="danger" appearance="plain" size="s">Revoke</wa-button>)"_html;
    }
    r << "</article>"_html;
  };
}

kit::Component ConnectedAppsCard() {
  return [](kit::Renderer& r) {
    r << R"(<wa-card><div slot="header" class="wa-flank"><span class="wa-heading-m">Connected Apps</span> <wa-button appearance="plain" size="s">Manage</wa-button></div><div class="wa-stack">)"_html;
    bool first = true;
    for (const App& a : kApps) {
      if (!first) r << "<wa-divider></wa-divider>"_html;
      first = false;
      r << ConnectedAppRow(a.initials, a.bg, a.name, a.domain, a.badge);
    }
    r << R"(</div><div slot="footer"><a href="/connections" class="wa-cluster wa-gap-xs wa-caption-s" style="color: var(--wa-color-primary);"><span>Manage all connections</span> <wa-icon name="arrow-right"></wa-icon></a></div></wa-card>)"_html;
  };
}

kit::Component ConnectedAppRow(const std::string_view& initials, const std::string_view& bg,
                               const std::string_view& name, const std::string_view& domain,
                               const std::string_view& badge) {
  return [&initials, &bg, &name, &domain, &badge](kit::Renderer& r) {
    r << R"(<article class="wa-flank wa-gap-m"><wa-avatar initials=")"_html << initials
      << R"(" style="--size: 36px; background: )"_html;
    writeStyleText(r, bg);
    r << R"(;"></wa-avatar><div class="wa-split"><div class="wa-stack wa-gap-0"><div class="wa-cluster wa-gap-xs"><span class="wa-heading-s">)"_html
      << name << "</span> "_html;
    if (!badge.empty()) {
      r << R"(<wa-badge variant="warning" pill>)"_html << badge << "</wa-badge>"_html;
    }
    r << R"(</div><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << domain
      << R"(</span></div></div><wa-dropdown><wa-button appearance="plain" slot="trigger"><wa-icon name="ellipsis-vertical" label="Actions"></wa-icon></wa-button> )"
         R"(<wa-dropdown-item>View Permissions</wa-dropdown-item><wa-divider></wa-divider><wa-dropdown-item style="color: var(--wa-color-danger);">Disconnect</wa-dropdown-item></wa-dropdown></article>)"_html;
  };
}

}  // namespace views
