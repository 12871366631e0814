#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "models/dashboard.h"
#include "text_search.h"
#include "views/dashboard.h"
#include "views/dashboard_test_util.h"

namespace {

using dashboardtest::kHostile;
using dashboardtest::kHostileEscaped;
using dashboardtest::render;
using dashboardtest::sample;

// ---- Activity ----

TEST(ActivityPanel, SectionsInOrderWithTheChartLast) {
  const std::string got = render(views::ActivityPanel());
  EXPECT_TRUE(got.starts_with(
      R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">Activity</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Sessions, apps, and recent actions</span></div>)"
      R"(<wa-button variant="neutral" appearance="outlined" size="s"><wa-icon slot="start" name="rotate"></wa-icon> Refresh</wa-button></div></header><div class="wa-grid stats-grid">)" +
      render(
          views::ActivityStatCard("desktop", "Active Sessions", "3", "var(--wa-color-primary)")) +
      render(views::ActivityStatCard("plug", "Connected Apps", "5", "var(--wa-color-success)")) +
      render(views::ActivityStatCard("bell", "Pending", "4", "var(--wa-color-warning)")) +
      render(views::ActivityStatCard("clock-rotate-left", "Last Active", "Just now",
                                     "var(--wa-color-neutral-600)")) +
      "</div>" + render(views::PendingActionsCard()) + R"(<div class="content-grid">)" +
      render(views::ActiveSessionsCard()) + render(views::ConnectedAppsCard()) +
      R"(</div><!-- Market Dominance Chart --><wa-card style="margin-top: var(--wa-space-l);"><div slot="header" class="wa-flank"><div class="wa-stack wa-gap-0"><span class="wa-heading-m">Market Cap Dominance</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Portfolio allocation by market cap</span></div></div>)"
      R"(<div style="padding: var(--wa-space-m);"><div id="market-cap-bubble" class="bubble-chart"></div>)"))
      << got;
  EXPECT_TRUE(got.ends_with(")</script></div></wa-card>"));
  EXPECT_EQ(count(got, R"(\"name\":)"), 10u);
  EXPECT_TRUE(contains(got, R"([{\"name\":\"BTC\",\"sector\":\"Layer 1\",\"value\":45000},)"));
}

TEST(ActivityPanelWithData, EmptyListStillWritesTheWholeTab) {
  const std::string got = render(views::ActivityPanelWithData({}));
  EXPECT_TRUE(contains(got, R"(<div id="market-cap-bubble" class="bubble-chart"></div>)"));
  EXPECT_TRUE(contains(got, R"(("market-cap-bubble","[]")</script>)"));
  EXPECT_TRUE(contains(got, "Pending Actions"));
  EXPECT_TRUE(contains(got, "Active Sessions"));
  EXPECT_TRUE(contains(got, "Connected Apps"));
}

TEST(ActivityStatCard, ExactMarkupAndHostileValues) {
  EXPECT_EQ(
      render(views::ActivityStatCard("desktop", "Active Sessions", "3", "var(--wa-color-primary)")),
      R"(<wa-card class="stat-card"><div class="wa-flank"><wa-avatar shape="rounded" style="background: color-mix(in srgb, var(--wa-color-primary) 12.5%, transparent);">)"
      R"(<wa-icon slot="icon" name="desktop" style="color: var(--wa-color-primary);"></wa-icon></wa-avatar>)"
      R"(<div class="wa-stack wa-gap-3xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Active Sessions</span> <span class="wa-heading-2xl">3</span></div></div></wa-card>)");
  const std::string got = render(views::ActivityStatCard(kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_EQ(count(got, kHostileEscaped), 3u);
  EXPECT_EQ(
      count(got, R"(\00003Cscript&gt;x\00003C/script&gt;\000022 onmouseover=\000022a&amp;&#39;b)"),
      2u);
}

TEST(PendingActionsCard, TwoActionsWithOneDivider) {
  const std::string got = render(views::PendingActionsCard());
  EXPECT_EQ(
      got,
      R"(<wa-card style="margin-bottom: var(--wa-space-l);"><div slot="header" class="wa-flank"><span class="wa-heading-m">Pending Actions</span> <wa-button appearance="plain" size="s">Clear All</wa-button></div><div class="wa-stack">)" +
          render(views::PendingAction(
              "shield-halved", "var(--wa-color-warning)", "Security Review Required",
              "New device signed in from San Francisco, CA", "Review", "Dismiss")) +
          "<wa-divider></wa-divider>" +
          render(views::PendingAction("signature", "var(--wa-color-primary)", "Signature Request",
                                      "DeFi Protocol wants to verify wallet ownership", "Sign",
                                      "Reject")) +
          "</div></wa-card>");
}

TEST(PendingAction, ExactMarkupAndHostileValues) {
  EXPECT_EQ(
      render(views::PendingAction("signature", "var(--wa-color-primary)", "Signature Request",
                                  "DeFi Protocol wants to verify wallet ownership", "Sign",
                                  "Reject")),
      R"(<article class="wa-flank:end wa-align-items-baseline" style="--flank-size: auto;"><div class="wa-flank wa-gap-m" style="flex: 1;">)"
      R"(<wa-icon class="wa-font-size-l" name="signature" style="color: var(--wa-color-primary);"></wa-icon><div class="wa-stack wa-gap-0"><span class="wa-heading-s">Signature Request</span> )"
      R"(<span class="wa-caption-s" style="color: var(--wa-color-neutral-600);">DeFi Protocol wants to verify wallet ownership</span></div></div>)"
      R"(<div class="wa-cluster wa-gap-xs"><wa-button variant="brand" size="s">Sign</wa-button> <wa-button variant="neutral" appearance="outlined" size="s">Reject</wa-button></div></article>)");
  const std::string got =
      render(views::PendingAction(kHostile, kHostile, kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_EQ(count(got, kHostileEscaped), 5u);
}

TEST(ActiveSessionsCard, CurrentDeviceFirstDividersBetweenRows) {
  const std::string got = render(views::ActiveSessionsCard());
  EXPECT_EQ(count(got, "<wa-divider></wa-divider>"), 2u);
  EXPECT_EQ(count(got, "<article "), 3u);
  EXPECT_EQ(count(got, ">Current</wa-badge>"), 1u);
  EXPECT_EQ(count(got, ">Revoke</wa-button>"), 2u);
  EXPECT_TRUE(contains(
      got, R"(<wa-button appearance="plain" size="s" variant="danger">Sign Out All</wa-button>)"));
  EXPECT_TRUE(contains(got, "Chrome 120 \xC2\xB7 San Francisco, CA"));
  EXPECT_TRUE(got.ends_with(
      R"(</article></div><div slot="footer"><a href="#" class="wa-cluster wa-gap-xs wa-caption-s" style="color: var(--wa-color-primary);"><span>View session history</span> <wa-icon name="arrow-right"></wa-icon></a></div></wa-card>)"));
  EXPECT_FALSE(contains(got, "<wa-divider></wa-divider></div>"));
  EXPECT_FALSE(contains(got, R"(<div class="wa-stack"><wa-divider>)"));
}

TEST(SessionRow, CurrentOrNot) {
  EXPECT_EQ(
      render(views::SessionRow("desktop", "var(--wa-color-primary)", "MacBook Pro",
                               "Chrome 120 \xC2\xB7 San Francisco, CA", "Active now", true)),
      R"(<article class="wa-flank wa-gap-m"><wa-icon class="wa-font-size-l" name="desktop" style="color: var(--wa-color-primary);"></wa-icon>)"
      R"(<div class="wa-split"><div class="wa-stack wa-gap-0"><div class="wa-cluster wa-gap-xs"><span class="wa-heading-s">MacBook Pro</span> <wa-badge variant="success" pill>Current</wa-badge></div>)"
      R"(<span class="wa-caption-s" style="color: var(--wa-color-neutral-600);">Chrome 120 · San Francisco, CA</span></div>)"
      R"(<span class="wa-caption-xs" style="color: var(--wa-color-success);">Active now</span></div></article>)");
  EXPECT_EQ(
      render(views::SessionRow("mobile", "var(--wa-color-success)", "iPhone 15 Pro",
                               "Safari \xC2\xB7 San Francisco, CA", "2 hours ago", false)),
      R"(<article class="wa-flank wa-gap-m"><wa-icon class="wa-font-size-l" name="mobile" style="color: var(--wa-color-success);"></wa-icon>)"
      R"(<div class="wa-split"><div class="wa-stack wa-gap-0"><div class="wa-cluster wa-gap-xs"><span class="wa-heading-s">iPhone 15 Pro</span> </div>)"
      R"(<span class="wa-caption-s" style="color: var(--wa-color-neutral-600);">Safari · San Francisco, CA</span></div>)"
      R"(<span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">2 hours ago</span></div>)"
      R"(<wa-button variant="danger" appearance="plain" size="s">Revoke</wa-button></article>)");
  const std::string got =
      render(views::SessionRow(kHostile, kHostile, kHostile, kHostile, kHostile, false));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_EQ(count(got, kHostileEscaped), 4u);
}

TEST(SessionTimeStyle, SuccessForTheCurrentDevice) {
  EXPECT_EQ(views::sessionTimeStyle(true), "color: var(--wa-color-success);");
  EXPECT_EQ(views::sessionTimeStyle(false), "color: var(--wa-color-neutral-500);");
}

TEST(ConnectedAppsCard, OnlyTheSecondAppHasABadge) {
  const std::string got = render(views::ConnectedAppsCard());
  EXPECT_TRUE(got.starts_with(
      R"(<wa-card><div slot="header" class="wa-flank"><span class="wa-heading-m">Connected Apps</span> <wa-button appearance="plain" size="s">Manage</wa-button></div><div class="wa-stack"><article )"));
  EXPECT_EQ(count(got, "<wa-badge"), 1u);
  EXPECT_TRUE(contains(
      got,
      R"(<span class="wa-heading-s">NFT Marketplace</span> <wa-badge variant="warning" pill>transact</wa-badge></div>)"));
  EXPECT_TRUE(contains(got, R"(<span class="wa-heading-s">DeFi Protocol</span> </div>)"));
  EXPECT_TRUE(contains(got, R"(<span class="wa-heading-s">Staking Dashboard</span> </div>)"));
  // Two dividers between the rows, one inside each row's menu.
  EXPECT_EQ(count(got, "</article><wa-divider></wa-divider><article "), 2u);
  EXPECT_TRUE(got.ends_with(
      R"(</article></div><div slot="footer"><a href="/connections" class="wa-cluster wa-gap-xs wa-caption-s" style="color: var(--wa-color-primary);"><span>Manage all connections</span> <wa-icon name="arrow-right"></wa-icon></a></div></wa-card>)"));
}

TEST(ConnectedAppRow, ExactMarkupAndHostileValues) {
  EXPECT_EQ(
      render(views::ConnectedAppRow("N", "linear-gradient(135deg, #10b981, #059669)",
                                    "NFT Marketplace", "nft.market.example.net", "transact")),
      R"(<article class="wa-flank wa-gap-m"><wa-avatar aria-hidden="true" initials="N" style="--size: 36px; background: linear-gradient(135deg, #10b981, #059669);"></wa-avatar>)"
      R"(<div class="wa-split"><div class="wa-stack wa-gap-0"><div class="wa-cluster wa-gap-xs"><span class="wa-heading-s">NFT Marketplace</span> <wa-badge variant="warning" pill>transact</wa-badge></div>)"
      R"(<span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">nft.market.example.net</span></div></div>)"
      R"(<wa-dropdown><wa-button appearance="plain" slot="trigger"><wa-icon name="ellipsis-vertical" label="Actions"></wa-icon></wa-button> <wa-dropdown-item>View Permissions</wa-dropdown-item><wa-divider></wa-divider>)"
      R"(<wa-dropdown-item style="color: var(--wa-color-danger);">Disconnect</wa-dropdown-item></wa-dropdown></article>)");
  const std::string got =
      render(views::ConnectedAppRow(kHostile, kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_EQ(count(got, kHostileEscaped), 4u);  // initials, name, domain, badge
  EXPECT_TRUE(
      contains(got, R"(<wa-badge variant="warning" pill>)" + kHostileEscaped + "</wa-badge>"));
  EXPECT_TRUE(contains(got, R"(style="--size: 36px; background: \00003Cscript&gt;)"));
}

TEST(DashboardViews, NothingIsWrittenOnceTheContextIsDone) {
  ctx::CancelState cancel;
  const ctx::Context done = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  for (std::string_view tab : {"overview", "tokens", "nfts", "activity", "transactions"}) {
    std::string out;
    EXPECT_EQ(kit::render(views::DashboardPage(sample(), tab), out, done),
              ctx::make_error_code(ctx::Errc::canceled));
    EXPECT_TRUE(kit::render(views::DashboardContent(sample(), tab), out, done));
    EXPECT_EQ(out, "") << tab;
  }
}

}  // namespace
