#include "views/dashboard.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "components/style_rules.h"
#include "components_assets.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "models/dashboard.h"
#include "text_search.h"
#include "views/dashboard_test_util.h"
#include "views_assets.h"

namespace {

using dashboardtest::kHostile;
using dashboardtest::kHostileEscaped;
using dashboardtest::render;
using dashboardtest::sample;

const std::string kDashboardStyle =
    "<style>" + std::string(views::assets::dashboard_css.view()) + "</style>";
const std::string kDrawerStyle =
    "<style>" + std::string(components::assets::drawers_css.view()) + "</style>";
const std::string& triggerName() {
  static const kit::ScriptDef def("drawerTriggerScript", components::assets::drawers_triggers_js);
  return def.globalName();
}

// The title of each panel, which only that panel writes.
constexpr std::string_view kOverviewTitle = R"(<span class="wa-heading-l">Overview</span>)";
constexpr std::string_view kTransactionsTitle = R"(<span class="wa-heading-l">Transactions</span>)";
constexpr std::string_view kTokensTitle = R"(<span class="wa-heading-l">Tokens</span>)";
constexpr std::string_view kNFTsTitle = R"(<span class="wa-heading-l">NFTs</span>)";
constexpr std::string_view kActivityTitle = R"(<span class="wa-heading-l">Activity</span>)";

// ---- content switch ----

TEST(DashboardContent, TabKeyPicksExactlyOnePanel) {
  const std::string_view titles[] = {kOverviewTitle, kTransactionsTitle, kTokensTitle, kNFTsTitle,
                                     kActivityTitle};
  struct Case {
    std::string_view tab;
    int panel;  // index into titles, -1 for none
  } cases[] = {
      {"", 0},
      {"overview", 0},
      {"transactions", 1},
      {"tokens", 2},
      {"nfts", 3},
      {"activity", 4},
      {"Overview", -1},
      {"tokens ", -1},
      {" tokens", -1},
      {"settings", -1},
      {"TOKENS", -1},
      {"nft", -1},
      {"activity/", -1},
      {"<script>x</script>", -1},
  };
  for (const Case& c : cases) {
    const std::string got = render(views::DashboardContent(sample(), c.tab));
    EXPECT_TRUE(got.starts_with(R"(<div id="dashboard-content">)")) << c.tab;
    EXPECT_TRUE(got.ends_with("</div>")) << c.tab;
    if (c.panel < 0) {
      EXPECT_EQ(got, R"(<div id="dashboard-content"></div>)") << "tab " << c.tab;
      continue;
    }
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(count(got, titles[i]), i == c.panel ? 1u : 0u)
          << "tab " << c.tab << ", title " << titles[i];
    }
    // The fragment carries no dashboard style block, drawer or trigger script.
    EXPECT_FALSE(contains(got, kDashboardStyle)) << c.tab;
    EXPECT_FALSE(contains(got, "<wa-drawer")) << c.tab;
    EXPECT_FALSE(contains(got, triggerName())) << c.tab;
  }
}

TEST(DashboardContent, PanelsWrittenWholeInsideTheElement) {
  struct Case {
    std::string_view tab;
    kit::Component panel;
  } cases[] = {
      {"overview", views::OverviewPanel(sample())},
      {"tokens", views::TokensPanel(sample().Tokens)},
      {"nfts", views::NFTsPanel(sample().NFTs)},
      {"activity", views::ActivityPanel()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render(views::DashboardContent(sample(), c.tab)),
              R"(<div id="dashboard-content">)" + render(c.panel) + "</div>")
        << c.tab;
  }
}

TEST(DashboardContent, TransactionsTabShowsItsFixedHistoryWhateverTheData) {
  models::DashboardData empty = models::DefaultDashboardData();
  empty.Transactions.clear();
  EXPECT_EQ(render(views::DashboardContent(empty, "transactions")),
            render(views::DashboardContent(sample(), "transactions")));
}

TEST(DashboardContent, ActivityReadsItsOwnMarketCapRowsNotTheData) {
  models::DashboardData data = models::DefaultDashboardData();
  data.MarketCapBubble = {{"ZZZ", "Other", 1}};
  const std::string got = render(views::DashboardContent(data, "activity"));
  EXPECT_FALSE(contains(got, "ZZZ"));
  EXPECT_EQ(count(got, R"(\"name\":)"), 10u);
}

// ---- full page ----

TEST(DashboardPage, ShellStylesContentDrawersThenTriggers) {
  const std::string got = render(views::DashboardPage(sample(), "overview"));
  EXPECT_TRUE(got.starts_with("<!DOCTYPE html>")) << got.substr(0, 80);
  EXPECT_TRUE(contains(got, "<title>Dashboard - Teyo - Teyo Ovel Wallet</title>"));
  EXPECT_TRUE(contains(got, "Teyo Wallet"));
  EXPECT_TRUE(contains(got, "teyo1x9f...7k2m"));
  EXPECT_EQ(count(got, kDashboardStyle), 1u);
  EXPECT_EQ(count(got, kDrawerStyle), 3u);
  EXPECT_EQ(count(got, R"(<div id="dashboard-content">)"), 1u);
  EXPECT_EQ(count(got, R"(id="receive-drawer")"), 1u);
  EXPECT_EQ(count(got, R"(id="send-drawer")"), 1u);
  EXPECT_EQ(count(got, R"(id="swap-drawer")"), 1u);
  EXPECT_EQ(count(got, "<script>window." + triggerName() + " = "), 1u);
  EXPECT_EQ(count(got, "<script>" + triggerName() + "()</script>"), 1u);
  // The pieces stand in order, with the spaces and the comment between them.
  EXPECT_TRUE(contains(got, kDashboardStyle + R"( <div id="dashboard-content">)"));
  EXPECT_TRUE(contains(got, R"(</div> <!-- Drawers --> <wa-drawer label="Receive")"));
  const size_t content = got.find(R"(<div id="dashboard-content">)");
  const size_t receive = got.find(R"(id="receive-drawer")");
  const size_t send = got.find(R"(id="send-drawer")");
  const size_t swap = got.find(R"(id="swap-drawer")");
  const size_t trigger = got.find("<script>" + triggerName() + "()</script>");
  EXPECT_LT(content, receive);
  EXPECT_LT(receive, send);
  EXPECT_LT(send, swap);
  EXPECT_LT(swap, trigger);
  EXPECT_TRUE(contains(got, " <script>window." + triggerName() + " = "));
  EXPECT_TRUE(got.ends_with("()</script></main></wa-page></body></html>"))
      << got.substr(got.size() - 120);
  // The wallet address of the drawers, 48 characters.
  EXPECT_EQ(count(got, "teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m"), 3u);
  EXPECT_EQ(std::string_view("teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m").size(), 48u);
  // The content element holds the same markup as the fragment form.
  EXPECT_TRUE(contains(got, render(views::DashboardContent(sample(), "overview"))));
}

TEST(DashboardPage, UnknownTabStillWritesStylesDrawersAndTriggers) {
  for (std::string_view tab : {"settings", "Overview", "tokens "}) {
    const std::string got = render(views::DashboardPage(sample(), tab));
    EXPECT_TRUE(
        contains(got, kDashboardStyle + R"( <div id="dashboard-content"></div> <!-- Drawers --> )"))
        << tab;
    EXPECT_EQ(count(got, "<wa-drawer "), 3u) << tab;
    EXPECT_EQ(count(got, "<script>" + triggerName() + "()</script>"), 1u) << tab;
  }
}

TEST(DashboardPage, NavigationHighlightFollowsTheTab) {
  const std::string tokens = render(views::DashboardPage(sample(), "tokens"));
  EXPECT_TRUE(contains(tokens, R"(href="/dashboard?tab=tokens" class="nav-item active")"))
      << tokens;
  EXPECT_FALSE(contains(tokens, R"(href="/dashboard?tab=overview" class="nav-item active")"));
  EXPECT_TRUE(contains(tokens, kTokensTitle));
}

TEST(DashboardPage, HostileTabIsEscapedAndShowsNothing) {
  const std::string got = render(views::DashboardPage(sample(), kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_TRUE(contains(got, R"(<div id="dashboard-content"></div>)"));
}

TEST(DashboardStyles, OneBlockWithEveryPanelsRulesAndTheMediaQueriesLast) {
  const std::string got = render(views::dashboardStyles());
  ASSERT_TRUE(got.starts_with("<style>"));
  ASSERT_TRUE(got.ends_with("</style>"));
  EXPECT_EQ(count(got, "<style"), 1u);
  const style_rules::Sheet sheet(got);
  EXPECT_TRUE(sheet.balanced());
  struct Case {
    std::string_view selector, property, want, media = "";
  } cases[] = {
      {"#dashboard-content", "padding-top", "var(--wa-space-l)"},
      {".content-grid", "grid-template-columns", "1fr 1fr"},
      {".stats-grid", "--min-column-size", "15rem"},
      {".stat-card", "background", "var(--wa-color-surface)"},
      {".stacked-area-chart", "isolation", "isolate"},
      {".token-row:last-child", "border-bottom", "none"},
      {".tx-table th", "text-transform", "uppercase"},
      {".tx-type.send", "color", "var(--wa-color-danger)"},
      {".address-mono", "font-family", "var(--wa-font-mono)"},
      {".filter-bar", "flex-wrap", "wrap"},
      {".date-group", "margin-bottom", "var(--wa-space-l)"},
      {".tx-row", "grid-template-columns", "auto 1fr auto auto auto"},
      {".tx-row:hover", "box-shadow", "0 2px 8px rgba(0, 0, 0, 0.08)"},
      {".tx-icon.swap", "background", "var(--wa-color-primary-subtle)"},
      {".page-btn:disabled", "cursor", "not-allowed"},
      {".tokens-table th.sortable", "user-select", "none"},
      {".tokens-table th.sortable:hover", "color", "var(--wa-color-neutral-700)"},
      {".network-badge", "border-radius", "var(--wa-radius-s)"},
      {".change-positive", "color", "var(--wa-color-success)"},
      {".change-negative", "color", "var(--wa-color-danger)"},
      {".nft-grid", "grid-template-columns", "repeat(auto-fill, minmax(200px, 1fr))"},
      {".nft-card:hover", "transform", "translateY(-4px)"},
      {".nft-card:hover .nft-actions", "opacity", "1"},
      {".nft-actions wa-button", "border-radius", "50%"},
      {".nft-value", "color", "var(--wa-color-primary)"},
      // The flank layout mended: a header's actions and a row's action keep their width.
      {"#dashboard-content header > .wa-flank > :last-child:not(:first-child)",
       "margin-inline-start", "auto"},
      {"#dashboard-content [slot='header'].wa-flank > *", "flex", "0 1 auto"},
      {"#dashboard-content .stat-card > .wa-flank > wa-avatar", "flex", "none"},
      {".content-grid article.wa-flank", "flex-wrap", "nowrap"},
      {".content-grid article.wa-flank > *", "flex", "none"},
      {".content-grid article.wa-flank > .wa-split", "flex", "1 1 0"},
      {".content-grid", "grid-template-columns", "1fr", "@media (max-width: 1024px)"},
      {".tx-row", "grid-template-columns", "auto 1fr auto", "@media (max-width: 900px)"},
      {".stats-grid", "--min-column-size", "100%", "@media (max-width: 600px)"},
      // Every width: a phone stacks the two tables' rows, a tablet packs the token table.
      {".tokens-table tr", "grid-template-areas",
       "\"asset value\" \"network change\" \"holdings actions\"", "@container (max-width: 700px)"},
      {".tx-table tr", "grid-template-areas", "\"type amount copy\" \"asset date copy\"",
       "@media (max-width: 600px)"},
      {".tokens-table .table-actions", "gap", "0", "@container (max-width: 920px)"},
      {"#dashboard-content", "container-type", "inline-size"},
      {".tx-table td:nth-child(2)", "white-space", "nowrap"},
      {".stat-card .wa-heading-2xl", "white-space", "nowrap"},
      // Hover-only actions also show on focus and without hover.
      {".nft-actions:focus-within", "opacity", "1"},
      {".nft-actions", "opacity", "1", "@media (hover: none)"},
      {".page-btn.active", "color", "var(--wa-color-neutral-05)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheet.value(c.selector, c.property, c.media), std::string(c.want))
        << c.media << " " << c.selector << " " << c.property;
  }
  // The media queries stand last, the widest first.
  const size_t wide = got.find("@media (max-width: 1024px)");
  const size_t narrow = got.find("@media (max-width: 900px)");
  const size_t phone = got.find("@media (max-width: 600px)");
  EXPECT_GT(wide, got.find(".nft-value {"));
  EXPECT_GT(wide, got.find(".content-grid article.wa-flank > .wa-split {"));
  EXPECT_LT(wide, narrow);
  EXPECT_LT(narrow, phone);
  EXPECT_LT(got.find("@media (max-width: 1500px)"), got.find("@container (max-width: 920px)"));
  EXPECT_LT(got.find("@container (max-width: 920px)"), got.find("@container (max-width: 700px)"));
}

}  // namespace
