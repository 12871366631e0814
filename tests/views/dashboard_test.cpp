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
#include "views_assets.h"

namespace {

const std::string kHostile = R"(<script>x</script>" onmouseover="a&'b)";
const std::string kHostileEscaped =
    "&lt;script&gt;x&lt;/script&gt;&#34; onmouseover=&#34;a&amp;&#39;b";

std::string render(const kit::Component& c) { return kit::renderToString(c); }

const models::DashboardData& sample() {
  static const models::DashboardData d = models::DefaultDashboardData();
  return d;
}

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
      {".stats-grid", "--min-column-size", "160px"},
      {".stat-card", "background", "var(--wa-color-surface)"},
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
      {".tokens-table", "overflow-x", "auto", "@media (max-width: 600px)"},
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
}

// ---- Overview ----

TEST(OverviewPanel, HeaderWithQuickActions) {
  const std::string got = render(views::OverviewPanel(sample()));
  EXPECT_TRUE(got.starts_with(
      R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">Overview</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">All assets across all networks</span></div>)"
      R"(<div class="quick-actions"><wa-button variant="neutral" appearance="outlined" size="s" data-drawer-open="receive"><wa-icon slot="start" name="arrow-down"></wa-icon> Receive</wa-button> )"
      R"(<wa-button variant="neutral" appearance="outlined" size="s" data-drawer-open="send"><wa-icon slot="start" name="arrow-up"></wa-icon> Send</wa-button> )"
      R"(<wa-button variant="brand" size="s" data-drawer-open="swap"><wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon> Swap</wa-button></div></div></header>)"))
      << got.substr(0, 400);
  EXPECT_EQ(count(got, "data-drawer-open="), 3u);
  EXPECT_FALSE(contains(got, "hx-get"));
}

TEST(OverviewPanel, StatsChartCardsAndAccountsInOrder) {
  const std::string got = render(views::OverviewPanel(sample()));
  EXPECT_TRUE(contains(
      got,
      R"(<wa-format-number type="currency" currency="USD" value="12847.32" lang="en-US"></wa-format-number></span> <wa-badge variant="success" pill><wa-icon name="arrow-trend-up"></wa-icon> +2.4%</wa-badge>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<span class="wa-heading-2xl" style="color: var(--wa-color-success);">+$302.18</span>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<!-- Portfolio Performance Chart --><wa-card style="margin-bottom: var(--wa-space-l);">)"));
  EXPECT_TRUE(contains(
      got,
      R"(<wa-radio-group value="1w" orientation="horizontal"><wa-radio value="1d" appearance="button">1D</wa-radio><wa-radio value="1w" appearance="button">1W</wa-radio><wa-radio value="1m" appearance="button">1M</wa-radio><wa-radio value="1y" appearance="button">1Y</wa-radio></wa-radio-group></div>)"
      R"(<div id="portfolio-chart" class="stacked-area-chart" style="width: 100%;"></div>)"));
  EXPECT_TRUE(contains(got, R"(\"date\":\"2024-12-25\",\"industry\":\"ETH\",\"value\":3200)"));
  EXPECT_TRUE(contains(
      got,
      R"(<table class="tx-table"><thead><tr><th>Type</th><th>Asset</th><th>Amount</th><th>Date</th><th></th></tr></thead><tbody>)"));
  EXPECT_EQ(count(got, R"(<div class="token-row">)"), 4u);
  EXPECT_EQ(count(got, "<tr><td>"), 3u);
  const size_t chart = got.find("portfolio-chart");
  const size_t tokens = got.find("Token Balances");
  const size_t txs = got.find("Recent Transactions");
  const size_t accounts = got.find("Connected Accounts");
  EXPECT_LT(chart, tokens);
  EXPECT_LT(tokens, txs);
  EXPECT_LT(txs, accounts);
  EXPECT_TRUE(got.ends_with(render(views::ConnectedAccountsCard())));
}

TEST(OverviewPanel, EmptyListsGiveAnEmptyCardAndAHeadOnlyTable) {
  models::DashboardData data = models::DefaultDashboardData();
  data.Tokens.clear();
  data.Transactions.clear();
  const std::string got = render(views::OverviewPanel(data));
  EXPECT_TRUE(contains(got, R"(Add Token</wa-button></div></wa-card>)"));
  EXPECT_TRUE(contains(got, R"(<th></th></tr></thead><tbody></tbody></table>)"));
  EXPECT_FALSE(contains(got, "token-row"));
}

TEST(OverviewPanel, HostileBalanceAndChangeAreEscaped) {
  models::DashboardData data = models::DefaultDashboardData();
  data.TotalBalance = kHostile;
  data.Change24h = kHostile;
  const std::string got = render(views::OverviewPanel(data));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_TRUE(contains(got, R"(value=")" + kHostileEscaped + R"(" lang="en-US")"));
  EXPECT_TRUE(contains(got, R"(color: var(--wa-color-success);">)" + kHostileEscaped + "</span>"));
}

TEST(TokenRow, ExactMarkup) {
  const models::Token eth = sample().Tokens[1];
  EXPECT_EQ(
      render(views::TokenRow(eth)),
      R"(<div class="token-row"><div class="token-info"><wa-avatar initials="E" style="--size: 40px; background: #627eea;"></wa-avatar>)"
      R"(<div class="wa-stack wa-gap-0"><span class="wa-heading-s">Ethereum</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">ETH</span></div></div>)"
      R"(<div class="token-balance"><div class="wa-stack wa-gap-0" style="align-items: flex-end;"><span class="wa-heading-s">2.847</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">$6,682.04</span></div></div>)"
      R"(<div class="token-actions"><wa-dropdown><wa-button appearance="plain" slot="trigger"><wa-icon name="ellipsis-vertical" label="Actions"></wa-icon></wa-button>)"
      R"(<wa-dropdown-item><wa-icon slot="icon" name="arrow-up"></wa-icon>Send</wa-dropdown-item>)"
      R"(<wa-dropdown-item><wa-icon slot="icon" name="arrow-down"></wa-icon>Receive</wa-dropdown-item>)"
      R"(<wa-dropdown-item><wa-icon slot="icon" name="arrow-right-arrow-left"></wa-icon>Swap</wa-dropdown-item></wa-dropdown></div></div>)");
}

TEST(TokenRow, HostileValuesEscapedAndColourSanitised) {
  const models::Token t{
      kHostile, kHostile, kHostile, kHostile, kHostile, true, R"(red;" onclick="x)",
      kHostile, kHostile};
  const std::string got = render(views::TokenRow(t));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_FALSE(contains(got, R"(onclick=")"));
  EXPECT_TRUE(
      contains(got, R"(<wa-avatar initials=")" + kHostileEscaped +
                        R"(" style="--size: 40px; background: red;\000022 onclick=\000022x;">)"));
  EXPECT_EQ(count(got, kHostileEscaped), 5u);  // initials, name, symbol, balance, value
}

TEST(TransactionTableRow, ExactMarkupOfTheSampleReceive) {
  EXPECT_EQ(
      render(views::TransactionTableRow(sample().Transactions[0])),
      R"(<tr><td><span class="tx-type receive"><wa-icon name="arrow-down"></wa-icon> Receive</span></td><td>ETH</td>)"
      R"(<td><div class="wa-stack wa-gap-0"><span style="color: var(--wa-color-success);">+0.25 ETH</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">$586.25</span></div></td>)"
      R"(<td><div class="wa-stack wa-gap-0"><span>Today</span><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">2:34 PM</span></div></td>)"
      R"(<td><wa-copy-button value="0x8f4a2b1c..." copy-label="Copy hash"></wa-copy-button></td></tr>)");
}

TEST(TransactionTableRow, KindTableAndAmountColour) {
  struct Case {
    std::string_view type;
    bool positive;
    std::string_view wantType, wantColor;
  } cases[] = {
      {"receive", true,
       R"(<span class="tx-type receive"><wa-icon name="arrow-down"></wa-icon> Receive</span>)",
       "color: var(--wa-color-success);"},
      {"send", false,
       R"(<span class="tx-type send"><wa-icon name="arrow-up"></wa-icon> Send</span>)",
       "color: var(--wa-color-danger);"},
      {"swap", true,
       R"(<span class="tx-type swap"><wa-icon name="arrow-right-arrow-left"></wa-icon> Swap</span>)",
       "color: var(--wa-color-success);"},
      {"approve", false,
       R"(<span class="tx-type approve"><wa-icon name="arrow-right-arrow-left"></wa-icon> Swap</span>)",
       "color: var(--wa-color-danger);"},
      {"Receive", true,
       R"(<span class="tx-type Receive"><wa-icon name="arrow-right-arrow-left"></wa-icon> Swap</span>)",
       "color: var(--wa-color-success);"},
      {"", false,
       R"(<span class="tx-type"><wa-icon name="arrow-right-arrow-left"></wa-icon> Swap</span>)",
       "color: var(--wa-color-danger);"},
      {R"(x" onmouseover="y)", true,
       R"(<span class="tx-type x&#34; onmouseover=&#34;y"><wa-icon name="arrow-right-arrow-left"></wa-icon> Swap</span>)",
       "color: var(--wa-color-success);"},
  };
  for (const Case& c : cases) {
    // The sign in Amount never matters; Positive alone picks the colour.
    const models::Transaction tx{std::string(c.type), "A", "-1", "$1", "D", "T", "H",
                                 c.positive,          "X"};
    const std::string got = render(views::TransactionTableRow(tx));
    EXPECT_TRUE(contains(got, c.wantType)) << c.type << ": " << got;
    EXPECT_TRUE(contains(got, R"(<span style=")" + std::string(c.wantColor) + R"(">-1</span>)"))
        << c.type << ": " << got;
  }
}

TEST(TransactionTableRow, HostileValuesEscaped) {
  const models::Transaction tx{"send",   kHostile, kHostile, kHostile, kHostile,
                               kHostile, kHostile, false,    kHostile};
  const std::string got = render(views::TransactionTableRow(tx));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_EQ(count(got, kHostileEscaped), 6u);  // asset, amount, USD, date, time, hash; no address
  EXPECT_TRUE(contains(
      got, R"(<wa-copy-button value=")" + kHostileEscaped + R"(" copy-label="Copy hash">)"));
}

TEST(TxAmountStyle, SuccessOrDanger) {
  EXPECT_EQ(views::txAmountStyle(true), "color: var(--wa-color-success);");
  EXPECT_EQ(views::txAmountStyle(false), "color: var(--wa-color-danger);");
}

TEST(AccountCard, ActiveBadgeOrOptionsButton) {
  EXPECT_EQ(
      render(views::AccountCard("M", "Main Wallet", "teyo1x9f...7k2m", "var(--wa-color-primary)",
                                true)),
      R"(<div class="wa-flank" style="padding: var(--wa-space-s); background: var(--wa-color-surface-alt); border-radius: var(--wa-radius-m);">)"
      R"(<div class="wa-cluster wa-gap-s"><wa-avatar initials="M" style="--size: 40px; background: var(--wa-color-primary);"></wa-avatar>)"
      R"(<div class="wa-stack wa-gap-0"><span class="wa-heading-s">Main Wallet</span><span class="address-mono">teyo1x9f...7k2m</span></div></div>)"
      R"(<wa-badge variant="success" pill>Active</wa-badge></div>)");
  const std::string inactive = render(
      views::AccountCard("T", "Trading", "teyo1k4m...9p3q", "var(--wa-color-neutral-400)", false));
  EXPECT_TRUE(inactive.ends_with(
      R"(</div></div><wa-button appearance="plain"><wa-icon name="ellipsis-vertical" label="Options"></wa-icon></wa-button></div>)"));
  EXPECT_FALSE(contains(inactive, "wa-badge"));
  const std::string hostile =
      render(views::AccountCard(kHostile, kHostile, kHostile, kHostile, false));
  EXPECT_FALSE(contains(hostile, kHostile));
  EXPECT_EQ(count(hostile, kHostileEscaped), 3u);
  EXPECT_TRUE(contains(
      hostile,
      R"(background: \00003Cscript&gt;x\00003C/script&gt;\000022 onmouseover=\000022a&amp;&#39;b;")"));
}

TEST(ConnectedAccountsCard, ThreeFixedAccounts) {
  const std::string got = render(views::ConnectedAccountsCard());
  EXPECT_TRUE(got.starts_with(
      R"(<wa-card style="margin-top: var(--wa-space-xl);"><div slot="header" class="wa-flank"><span class="wa-heading-m">Connected Accounts</span> )"
      R"(<wa-button appearance="plain" size="s"><wa-icon slot="start" name="plus"></wa-icon> Create</wa-button></div><div class="wa-grid" style="--min-column-size: 280px;">)"));
  EXPECT_EQ(
      got,
      render(views::ConnectedAccountsCard()).substr(0, got.find("<div class=\"wa-flank\" style")) +
          render(views::AccountCard("M", "Main Wallet", "teyo1x9f...7k2m",
                                    "var(--wa-color-primary)", true)) +
          render(views::AccountCard("T", "Trading", "teyo1k4m...9p3q",
                                    "var(--wa-color-neutral-400)", false)) +
          render(views::AccountCard("S", "Savings", "teyo1r7t...2w8x",
                                    "var(--wa-color-neutral-400)", false)) +
          "</div></wa-card>");
}

// ---- Tokens ----

TEST(TokensPanel, HeaderCardsSearchAndHead) {
  const std::string got = render(views::TokensPanel(sample().Tokens));
  EXPECT_TRUE(got.starts_with(
      R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">Tokens</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">All crypto assets across Teyo networks</span></div>)"
      R"(<div class="wa-cluster wa-gap-s"><wa-button variant="neutral" appearance="outlined" size="s"><wa-icon slot="start" name="plus"></wa-icon> Import Token</wa-button> <wa-button variant="brand" size="s"><wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon> Swap</wa-button></div></div></header>)"
      R"(<div class="wa-grid stats-grid"><wa-card class="stat-card"><div class="wa-stack wa-gap-xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Portfolio Value</span> )"
      R"(<span class="wa-heading-2xl"><wa-format-number type="currency" currency="USD" value="12847.32" lang="en-US"></wa-format-number></span> )"
      R"(<span class="wa-caption-s change-positive"><wa-icon name="arrow-trend-up" style="font-size: 12px;"></wa-icon> +$302.18 (2.4%) today</span></div></wa-card> )"
      R"(<wa-card class="stat-card"><div class="wa-stack wa-gap-xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Total Assets</span> <span class="wa-heading-2xl">7</span> )"
      R"(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">across 3 networks</span></div></wa-card></div>)"
      R"(<wa-card><div class="filter-bar"><wa-input placeholder="Search tokens..." size="s" style="width: 200px;"><wa-icon slot="start" name="magnifying-glass"></wa-icon></wa-input></div>)"
      R"(<table class="tokens-table"><thead><tr><th class="sortable">Asset <wa-icon name="sort" style="font-size: 10px; margin-left: 4px;"></wa-icon></th><th>Network</th>)"
      R"(<th class="sortable">24h Change <wa-icon name="sort" style="font-size: 10px; margin-left: 4px;"></wa-icon></th>)"
      R"(<th class="sortable">Holdings <wa-icon name="sort" style="font-size: 10px; margin-left: 4px;"></wa-icon></th>)"
      R"(<th class="sortable">Value <wa-icon name="sort" style="font-size: 10px; margin-left: 4px;"></wa-icon></th><th></th></tr></thead> <tbody><tr>)"))
      << got.substr(0, 3000);
  EXPECT_TRUE(got.ends_with("</tr></tbody></table></wa-card>"));
  EXPECT_EQ(count(got, "<tr><td>"), 4u);
  const size_t tyo = got.find("Teyo Mainnet");
  EXPECT_LT(tyo, got.find(">Ethereum</span>"));
  EXPECT_LT(got.find(">Ethereum</span>"), got.find(">USD Coin</span>"));
  EXPECT_LT(got.find(">USD Coin</span>"), got.find(">Avalanche</span>"));
}

TEST(TokensPanel, EmptyListKeepsEverythingButRows) {
  const std::string got = render(views::TokensPanel({}));
  EXPECT_TRUE(got.ends_with("<th></th></tr></thead> <tbody></tbody></table></wa-card>"));
  EXPECT_TRUE(contains(got, R"(<span class="wa-heading-2xl">7</span>)"));
  EXPECT_TRUE(contains(got, "Search tokens..."));
}

TEST(TokenTableRow, ExactMarkupOfTheSampleEther) {
  EXPECT_EQ(
      render(views::TokenTableRow(sample().Tokens[1])),
      R"(<tr><td><div class="token-cell"><wa-avatar initials="E" style="--size: 36px; background: #627eea;"></wa-avatar>)"
      R"(<div class="wa-stack wa-gap-0"><span class="wa-heading-s">Ethereum</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">ETH</span></div></div></td>)"
      R"(<td><span class="network-badge"><wa-icon name="circle" variant="solid" style="font-size: 6px;"></wa-icon> Ethereum</span></td>)"
      R"(<td><span class="change-positive"><wa-icon name="arrow-up" style="font-size: 10px;"></wa-icon> +3.24%</span></td>)"
      R"(<td>2.847 ETH</td><td><div class="wa-stack wa-gap-0"><span class="wa-heading-s">$6,682.04</span></div></td>)"
      R"(<td><div class="table-actions"><wa-button appearance="plain" id="token-ETH-send"><wa-icon name="arrow-up" label="Send"></wa-icon></wa-button>)"
      R"(<wa-tooltip for="token-ETH-send">Send</wa-tooltip> )"
      R"(<wa-button appearance="plain" id="token-ETH-receive"><wa-icon name="arrow-down" label="Receive"></wa-icon></wa-button>)"
      R"(<wa-tooltip for="token-ETH-receive">Receive</wa-tooltip> )"
      R"(<wa-dropdown><wa-button appearance="plain" slot="trigger"><wa-icon name="ellipsis-vertical" label="More"></wa-icon></wa-button> <wa-dropdown-item><wa-icon slot="icon" name="arrow-right-arrow-left"></wa-icon>Swap</wa-dropdown-item></wa-dropdown></div></td></tr>)");
}

TEST(TokenTableRow, PositiveAloneDecidesTheChangeCell) {
  struct Case {
    std::string change;
    bool positive;
    std::string want;
  } cases[] = {
      {"0.00%", true,
       R"(<span class="change-positive"><wa-icon name="arrow-up" style="font-size: 10px;"></wa-icon> 0.00%</span>)"},
      {"-2.18%", false,
       R"(<span class="change-negative"><wa-icon name="arrow-down" style="font-size: 10px;"></wa-icon> -2.18%</span>)"},
      {"+5.00%", false,
       R"(<span class="change-negative"><wa-icon name="arrow-down" style="font-size: 10px;"></wa-icon> +5.00%</span>)"},
      {"-1%", true,
       R"(<span class="change-positive"><wa-icon name="arrow-up" style="font-size: 10px;"></wa-icon> -1%</span>)"},
  };
  for (const Case& c : cases) {
    models::Token t = sample().Tokens[0];
    t.Change = c.change;
    t.Positive = c.positive;
    EXPECT_TRUE(contains(render(views::TokenTableRow(t)), c.want)) << c.change;
  }
  // The sample: USDC rises (0.00% counts as not a loss), AVAX falls.
  EXPECT_TRUE(contains(render(views::TokenTableRow(sample().Tokens[2])),
                       R"(<span class="change-positive">)"));
  EXPECT_TRUE(contains(render(views::TokenTableRow(sample().Tokens[3])),
                       R"(<span class="change-negative">)"));
}

TEST(TokenTableRow, HostileValuesEscapedInTextAndAttributes) {
  const models::Token t{kHostile, kHostile, kHostile, kHostile, kHostile,
                        false,    kHostile, kHostile, kHostile};
  const std::string got = render(views::TokenTableRow(t));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_FALSE(contains(got, "<script>"));
  EXPECT_TRUE(contains(got, "<td>" + kHostileEscaped + " " + kHostileEscaped + "</td>"));
  EXPECT_TRUE(contains(got, R"(<wa-avatar initials=")" + kHostileEscaped +
                                R"(" style="--size: 36px; background: \00003Cscript&gt;)"));
  // initials, name, symbol twice, network, change, balance, value, and the symbol in the
  // ids and `for`s of the two tooltips
  EXPECT_EQ(count(got, kHostileEscaped), 12u);
}

// ---- NFTs ----

TEST(NFTBadgeVariant, ExactCaseSensitiveMapping) {
  struct Case {
    std::string_view badge, want;
  } cases[] = {{"Listed", "success"}, {"Rare", "brand"},    {"listed", "neutral"},
               {"RARE", "neutral"},   {"", "neutral"},      {"Listed ", "neutral"},
               {"New", "neutral"},    {kHostile, "neutral"}};
  for (const Case& c : cases) EXPECT_EQ(views::nftBadgeVariant(c.badge), c.want) << c.badge;
}

TEST(StatCard, VariantAddsAColourClass) {
  struct Case {
    std::string_view variant, classes;
  } cases[] = {{"success", "wa-heading-l change-positive"},
               {"danger", "wa-heading-l change-negative"},
               {"neutral", "wa-heading-l"},
               {"Success", "wa-heading-l"},
               {"warning", "wa-heading-l"},
               {"", "wa-heading-l"}};
  for (const Case& c : cases) {
    EXPECT_EQ(
        render(views::StatCard("L", "V", "S", c.variant)),
        R"(<wa-card class="stat-card"><div class="wa-stack wa-gap-3xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">L</span> )"
        R"(<span class=")" +
            std::string(c.classes) +
            R"(">V</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">S</span></div></wa-card>)")
        << c.variant;
  }
  const std::string hostile = render(views::StatCard(kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(hostile, kHostile));
  EXPECT_EQ(count(hostile, kHostileEscaped), 3u);
}

TEST(NFTsPanel, HeaderCardsSelectsAndGrid) {
  const std::string got = render(views::NFTsPanel(sample().NFTs));
  EXPECT_TRUE(got.starts_with(
      R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">NFTs</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Your digital collectibles portfolio</span></div>)"
      R"(<div class="wa-cluster wa-gap-s"><wa-button variant="neutral" appearance="outlined" size="s"><wa-icon slot="start" name="eye-slash"></wa-icon> Hidden (2)</wa-button> <wa-button variant="brand" size="s"><wa-icon slot="start" name="plus"></wa-icon> Import NFT</wa-button></div></div></header>)"
      R"(<div class="wa-grid stats-grid">)"));
  EXPECT_TRUE(contains(
      got,
      render(views::StatCard("Total NFTs", "12", "across 5 collections", "neutral")) +
          render(views::StatCard("Estimated Value", "$8,420.50", "+12.4% this week", "success")) +
          render(views::StatCard("Floor Value", "4.2 ETH", "$9,851.40", "neutral")) +
          "</div><wa-card>"));
  EXPECT_TRUE(contains(
      got,
      R"(<div class="filter-bar"><wa-select placeholder="All Collections" size="s" style="min-width: 160px;" clearable><wa-option value="bayc">Bored Ape Yacht Club</wa-option><wa-option value="teyo">Teyo Genesis</wa-option></wa-select> )"
      R"(<wa-select placeholder="Sort by" value="recent" size="s" style="min-width: 140px;"><wa-option value="recent">Recently Added</wa-option><wa-option value="value-high">Value: High to Low</wa-option><wa-option value="value-low">Value: Low to High</wa-option></wa-select></div><div class="nft-grid">)"));
  EXPECT_TRUE(got.ends_with(render(views::NFTCard(sample().NFTs[0])) +
                            render(views::NFTCard(sample().NFTs[1])) + "</div></wa-card>"));
  const std::string empty = render(views::NFTsPanel({}));
  EXPECT_TRUE(empty.ends_with(R"(<div class="nft-grid"></div></wa-card>)"));
  EXPECT_TRUE(contains(empty, "across 5 collections"));
}

TEST(NFTCard, ExactMarkupOfTheFirstSample) {
  const models::NFT& ape = sample().NFTs[0];
  ASSERT_NE(ape.Image.find('&'), std::string::npos);
  std::string src = ape.Image;
  for (size_t p = src.find('&'); p != std::string::npos; p = src.find('&', p + 1)) {
    src.replace(p, 1, "&amp;");
  }
  EXPECT_EQ(
      render(views::NFTCard(ape)),
      R"(<div class="nft-card"><div class="nft-image"><img src=")" + src +
          R"(" alt="Bored Ape #4521"> <div class="nft-badge"><wa-badge variant="success" pill>Listed</wa-badge></div>)"
          R"(<div class="nft-actions"><wa-button appearance="plain" id="nft-Bored Ape #4521-send"><wa-icon name="paper-plane" label="Send"></wa-icon></wa-button>)"
          R"(<wa-tooltip for="nft-Bored Ape #4521-send">Send</wa-tooltip> )"
          R"(<wa-button appearance="plain" id="nft-Bored Ape #4521-hide"><wa-icon name="eye-slash" label="Hide"></wa-icon></wa-button>)"
          R"(<wa-tooltip for="nft-Bored Ape #4521-hide">Hide</wa-tooltip></div></div>)"
          R"(<div class="nft-info"><div class="nft-collection"><wa-icon name="badge-check" variant="solid" style="color: var(--wa-color-primary); font-size: 12px;"></wa-icon> )"
          R"(<span class="nft-collection-name">Bored Ape Yacht Club</span></div><div class="nft-name">Bored Ape #4521</div>)"
          R"(<div class="nft-price-row"><span class="nft-floor">Floor: 28.5 ETH</span> <span class="nft-value">32.0 ETH</span></div></div></div>)");
  EXPECT_TRUE(contains(render(views::NFTCard(sample().NFTs[1])),
                       R"(<wa-badge variant="brand" pill>Rare</wa-badge>)"));
}

TEST(NFTCard, BadgeAndVerifiedAreOptional) {
  models::NFT n = sample().NFTs[0];
  n.Badge = "";
  n.Verified = false;
  const std::string got = render(views::NFTCard(n));
  EXPECT_FALSE(contains(got, "nft-badge"));
  EXPECT_FALSE(contains(got, "wa-badge"));
  EXPECT_FALSE(contains(got, "badge-check"));
  EXPECT_TRUE(contains(got, R"(alt="Bored Ape #4521"> <div class="nft-actions">)"));
  EXPECT_TRUE(contains(got, R"(<div class="nft-collection"><span class="nft-collection-name">)"));
  n.Badge = "listed";
  EXPECT_TRUE(contains(
      render(views::NFTCard(n)),
      R"(<div class="nft-badge"><wa-badge variant="neutral" pill>listed</wa-badge></div>)"));
}

TEST(NFTCard, HostileValuesEscaped) {
  const models::NFT n{kHostile, kHostile, kHostile, kHostile, kHostile, kHostile, true};
  const std::string got = render(views::NFTCard(n));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_TRUE(
      contains(got, R"(<img src=")" + kHostileEscaped + R"(" alt=")" + kHostileEscaped + R"(">)"));
  EXPECT_TRUE(
      contains(got, R"(<wa-badge variant="neutral" pill>)" + kHostileEscaped + "</wa-badge>"));
  // src, alt, badge, collection, name, floor, value, and the name in the ids and `for`s of the
  // two tooltips
  EXPECT_EQ(count(got, kHostileEscaped), 11u);
}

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
      R"(<article class="wa-flank wa-gap-m"><wa-avatar initials="N" style="--size: 36px; background: linear-gradient(135deg, #10b981, #059669);"></wa-avatar>)"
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
