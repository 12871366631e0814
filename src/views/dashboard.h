// The wallet dashboard: the full page, the content switch that htmx tab
// switches swap in, and the Overview, Tokens, NFTs and Activity tabs, each in
// a file of its own (dashboard_<tab>.cpp; the Transactions tab has its header).
#pragma once

#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "models/dashboard.h"

namespace views {

// ---- page and content switch ----

// The dashboard shell around the style block, the content element, the three
// drawers and the drawer trigger script.
kit::Component DashboardPage(const models::DashboardData& data, std::string_view activeTab);
// The element `dashboard-content` holding the one panel `activeTab` names
// (exact match; an unknown key leaves it empty).
kit::Component DashboardContent(const models::DashboardData& data, std::string_view activeTab);
// The one style block of every dashboard panel (only the full page has it).
kit::Component dashboardStyles();
// Keeps the content and the address on the later of two quick tab clicks
// (only the full page has it, after the drawer triggers).
kit::Component tabSwitchScript();

// ---- Overview ----

kit::Component OverviewPanel(const models::DashboardData& data);
kit::Component TokenRow(const models::Token& token);
kit::Component TransactionTableRow(const models::Transaction& tx);
// The amount colour: success when `positive`, else danger.
std::string_view txAmountStyle(bool positive);
kit::Component ConnectedAccountsCard();
// The components of four or more texts borrow their views by reference (a
// component's captures hold at most four views); like every component they
// are rendered within the full-expression that builds them.
kit::Component AccountCard(const std::string_view& initials, const std::string_view& name,
                           const std::string_view& address, const std::string_view& color,
                           bool active);

// ---- Tokens ----

kit::Component TokensPanel(const std::vector<models::Token>& tokens);
kit::Component TokenTableRow(const models::Token& token);

// ---- NFTs ----

kit::Component NFTsPanel(const std::vector<models::NFT>& nfts);
kit::Component NFTCard(const models::NFT& nft);
kit::Component StatCard(std::string_view label, std::string_view value, std::string_view subtitle,
                        std::string_view variant);
// The wa-badge variant of a badge text: "Listed" success, "Rare" brand, else neutral.
std::string_view nftBadgeVariant(std::string_view badge);

// ---- Activity ----

// The Activity tab over a fresh list of the sample market-cap rows.
kit::Component ActivityPanel();
kit::Component ActivityPanelWithData(const std::vector<models::BubbleData>& marketCapData);
kit::Component ActivityStatCard(std::string_view icon, std::string_view label,
                                std::string_view value, std::string_view color);
kit::Component PendingActionsCard();
kit::Component PendingAction(const std::string_view& icon, const std::string_view& color,
                             const std::string_view& title, const std::string_view& desc,
                             const std::string_view& primaryAction,
                             const std::string_view& secondaryAction);
kit::Component ActiveSessionsCard();
kit::Component SessionRow(const std::string_view& icon, const std::string_view& color,
                          const std::string_view& device, const std::string_view& details,
                          const std::string_view& time, bool current);
// The time colour of a session row: success for the current one, else neutral-500.
std::string_view sessionTimeStyle(bool current);
kit::Component ConnectedAppsCard();
kit::Component ConnectedAppRow(const std::string_view& initials, const std::string_view& bg,
                               const std::string_view& name, const std::string_view& domain,
                               const std::string_view& badge);

}  // namespace views
