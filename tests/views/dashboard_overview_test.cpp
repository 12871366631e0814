/*
 * Renders the overview panel and the pieces it is built from (token rows, transaction rows and
 * account cards) to strings, then checks the markup by exact text, order and count. Data comes
 * from the shared sample, which is constant for the whole run; cases that need other values build
 * their own copy or a literal. Search helpers cut the output into headers, cells and attributes so
 * that a check can be held to one part of it. Several cases feed in text full of markup characters
 * and expect its escaped form, which differs between text or plain attributes and a style
 * attribute.
 */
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

// ---- Overview ----

TEST(OverviewPanel, HeaderWithQuickActions) {
  const std::string got = render(views::OverviewPanel(sample()));
  const std::vector<std::string> headers = between(got, "<header ", "</header>");
  // An ASSERT, since headers[0] is read below and an EXPECT would carry on into an empty vector.
  ASSERT_FALSE(headers.empty()) << got.substr(0, 400);
  EXPECT_TRUE(got.starts_with("<header ")) << got.substr(0, 400);
  const std::string& header = headers[0];
  // Each quick action opens its drawer on the page; the brand one is the swap.
  EXPECT_TRUE(inOrder(
      header,
      {R"(<span class="wa-heading-l">Overview</span>)", ">All assets across all networks</span>",
       R"(<div class="quick-actions">)",
       R"(<wa-button variant="neutral" appearance="outlined" size="s" data-drawer-open="receive"><wa-icon slot="start" name="arrow-down"></wa-icon> Receive</wa-button>)",
       R"(<wa-button variant="neutral" appearance="outlined" size="s" data-drawer-open="send"><wa-icon slot="start" name="arrow-up"></wa-icon> Send</wa-button>)",
       R"(<wa-button variant="brand" size="s" data-drawer-open="swap"><wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon> Swap</wa-button>)"}))
      << header;
  // Counted over the whole panel, not just the header: the Send, Receive and Swap items of the
  // token rows must not carry this attribute, or the count would pass three.
  EXPECT_EQ(count(got, "data-drawer-open="), 3u);
  EXPECT_FALSE(contains(got, "hx-get"));
}

TEST(OverviewPanel, StatsChartCardsAndAccountsInOrder) {
  const std::string got = render(views::OverviewPanel(sample()));
  // The balance goes into the value attribute as a bare number, 12847.32; the currency sign and
  // the grouping are left to the element in the browser.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-format-number type="currency" currency="USD" value="12847.32" lang="en-US"></wa-format-number></span> <wa-badge variant="success" pill><wa-icon name="arrow-trend-up"></wa-icon> +2.4%</wa-badge>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<span class="wa-heading-2xl" style="color: var(--wa-color-success);">+$302.18</span>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<!-- Portfolio Performance Chart --><wa-card style="margin-bottom: var(--wa-space-l);">)"));
  // The two raw strings join into one, so the chart's box has to follow the closing tag of the
  // range picker's wrapper with nothing between them.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-radio-group value="1w" orientation="horizontal" label="Time range" class="label-hidden"><wa-radio value="1d" appearance="button">1D</wa-radio><wa-radio value="1w" appearance="button">1W</wa-radio><wa-radio value="1m" appearance="button">1M</wa-radio><wa-radio value="1y" appearance="button">1Y</wa-radio></wa-radio-group></div>)"
      R"(<div id="portfolio-chart" class="stacked-area-chart" style="width: 100%;"></div>)"));
  // The backslashes are literal here: the rows are JSON held inside a quoted script string, so
  // each quote of the JSON is written with a backslash before it.
  EXPECT_TRUE(contains(got, R"(\"date\":\"2024-12-25\",\"industry\":\"ETH\",\"value\":3200)"));
  EXPECT_TRUE(contains(
      got,
      R"(<table class="tx-table"><thead><tr><th>Type</th><th>Asset</th><th>Amount</th><th>Date</th><th></th></tr></thead><tbody>)"));
  EXPECT_EQ(count(got, R"(<div class="token-row">)"), 4u);
  // The head row starts with a th cell, so this pattern counts body rows alone: one for each of
  // the three sample transactions.
  EXPECT_EQ(count(got, "<tr><td>"), 3u);
  // A marker that is absent gives npos, the largest size_t, and fails the comparison where it
  // stands on the left. The accounts marker stands only on the right, so its presence rests on the
  // ends_with check below.
  const size_t chart = got.find("portfolio-chart");
  const size_t tokens = got.find("Token Balances");
  const size_t txs = got.find("Recent Transactions");
  const size_t accounts = got.find("Connected Accounts");
  EXPECT_LT(chart, tokens);
  EXPECT_LT(tokens, txs);
  EXPECT_LT(txs, accounts);
  // Comparing with the card rendered by itself shows that the panel adds nothing after it and
  // passes it no data that would change it.
  EXPECT_TRUE(got.ends_with(render(views::ConnectedAccountsCard())));
}

TEST(OverviewPanel, EmptyListsGiveAnEmptyCardAndAHeadOnlyTable) {
  // A copy of its own, because sample() hands out a constant object shared by the other tests.
  models::DashboardData data = models::DefaultDashboardData();
  data.Tokens.clear();
  data.Transactions.clear();
  const std::string got = render(views::OverviewPanel(data));
  // The card closes directly after its header, so an empty token list yields no rows and no
  // placeholder text either.
  EXPECT_TRUE(contains(got, R"(Add Token</wa-button></div></wa-card>)"));
  // The table keeps its head when there are no transactions; only the body is empty.
  EXPECT_TRUE(contains(got, R"(<th></th></tr></thead><tbody></tbody></table>)"));
  EXPECT_FALSE(contains(got, "token-row"));
}

TEST(OverviewPanel, HostileBalanceAndChangeAreEscaped) {
  models::DashboardData data = models::DefaultDashboardData();
  data.TotalBalance = kHostile;
  data.Change24h = kHostile;
  const std::string got = render(views::OverviewPanel(data));
  EXPECT_FALSE(contains(got, kHostile));
  // The balance lands in an attribute and the change in element text, yet both take the same
  // escaped form. The quote must become an entity in the first place, where a raw one would end
  // the value early.
  EXPECT_TRUE(contains(got, R"(value=")" + kHostileEscaped + R"(" lang="en-US")"));
  EXPECT_TRUE(contains(got, R"(color: var(--wa-color-success);">)" + kHostileEscaped + "</span>"));
}

TEST(TokenRow, InfoBalanceThenTheThreeActions) {
  // A reference is enough: sample() returns a static object, so the element lives as long as the
  // test run.
  const models::Token& eth = sample().Tokens[1];
  const std::string got = render(views::TokenRow(eth));
  EXPECT_TRUE(got.starts_with(R"(<div class="token-row"><div class="token-info">)")) << got;
  EXPECT_EQ(attrOfTag(got, "<wa-avatar", "initials"), "E");
  EXPECT_TRUE(contains(got, "background: #627eea;")) << got;
  // The balance here is the bare amount: the symbol is shown beside the name.
  EXPECT_TRUE(
      inOrder(got, {">Ethereum</span>", ">ETH</span>", R"(<div class="token-balance">)",
                    ">2.847</span>", ">$6,682.04</span>", R"(<div class="token-actions">)",
                    R"(label="Actions")", "</wa-icon>Send</wa-dropdown-item>",
                    "</wa-icon>Receive</wa-dropdown-item>", "</wa-icon>Swap</wa-dropdown-item>"}))
      << got;
  EXPECT_EQ(count(got, "<wa-dropdown-item>"), 3u);
  // Guards the split described above: the tokens table joins amount and symbol as "2.847 ETH", and
  // this row must not.
  EXPECT_FALSE(contains(got, "2.847 ETH"));
  EXPECT_FALSE(contains(got, "+3.24%"));  // the change belongs to the tokens tab
}

TEST(TokenRow, HostileValuesEscapedAndColourSanitised) {
  // The fields are set by position. The sixth is the Positive flag and the seventh the colour,
  // which gets its own text here, because a colour is written into a style attribute and treated
  // differently from the rest.
  const models::Token t{
      kHostile, kHostile, kHostile, kHostile, kHostile, true, R"(red;" onclick="x)",
      kHostile, kHostile};
  const std::string got = render(views::TokenRow(t));
  EXPECT_FALSE(contains(got, kHostile));
  // The search includes the quote because the bare word onclick does stay in the output, as part
  // of the style value.
  EXPECT_FALSE(contains(got, R"(onclick=")"));
  // In the style value a quote becomes the CSS escape \000022, so it cannot end the attribute.
  // Traced: red;" onclick="x turns into red;\000022 onclick=\000022x, and the template adds the
  // last semicolon.
  EXPECT_TRUE(
      contains(got, R"(<wa-avatar aria-hidden="true" initials=")" + kHostileEscaped +
                        R"(" style="--size: 40px; background: red;\000022 onclick=\000022x;">)"));
  // Two hostile fields, the network and the change, are missing from the count because this row
  // does not write them.
  EXPECT_EQ(count(got, kHostileEscaped), 5u);  // initials, name, symbol, balance, value
}

TEST(TransactionTableRow, KindAssetAmountWhenAndHashCells) {
  const std::string got = render(views::TransactionTableRow(sample().Transactions[0]));
  const std::vector<std::string> cells = between(got, "<td>", "</td>");
  // The cells are indexed up to 4 below, so a wrong count has to stop the test here.
  ASSERT_EQ(cells.size(), 5u) << got;
  EXPECT_TRUE(cells[0].starts_with(R"(<span class="tx-type receive">)")) << cells[0];
  EXPECT_EQ(cells[1], "ETH");
  EXPECT_TRUE(inOrder(cells[2], {">+0.25 ETH</span>", ">$586.25</span>"})) << cells[2];
  EXPECT_TRUE(inOrder(cells[3], {"<span>Today</span>", ">2:34 PM</span>"})) << cells[3];
  EXPECT_EQ(attrOfTag(cells[4], "<wa-copy-button", "value"), "0x8f4a2b1c...");
  EXPECT_EQ(attrOfTag(cells[4], "<wa-copy-button", "copy-label"), "Copy hash");
  // The row offers the hash for copying and leaves the address out altogether.
  EXPECT_FALSE(contains(got, sample().Transactions[0].Address)) << got;
}

TEST(TransactionTableRow, KindTableAndAmountColour) {
  // The type is matched exactly: "receive" and "send" have their own icon and label, and anything
  // else, "Receive" and the empty string included, falls back to the Swap pair. The class still
  // carries the given text, escaped, so "approve" is styled as approve but labelled Swap. An empty
  // type leaves the class as plain "tx-type", with no trailing space.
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
  // Type is the fixed word "send" here, so it adds nothing to the count.
  EXPECT_EQ(count(got, kHostileEscaped), 6u);  // asset, amount, USD, date, time, hash; no address
  EXPECT_TRUE(contains(
      got, R"(<wa-copy-button value=")" + kHostileEscaped + R"(" copy-label="Copy hash">)"));
}

// The closing semicolon is part of the result, and the row checks above find this same text as the
// whole style attribute.
TEST(TxAmountStyle, SuccessOrDanger) {
  EXPECT_EQ(views::txAmountStyle(true), "color: var(--wa-color-success);");
  EXPECT_EQ(views::txAmountStyle(false), "color: var(--wa-color-danger);");
}

TEST(AccountCard, ActiveBadgeOrOptionsButton) {
  struct Case {
    const char *initial, *name, *address, *color;
    bool active;
  };
  const Case cases[] = {
      {"M", "Main Wallet", "teyo1x9f...7k2m", "var(--wa-color-primary)", true},
      {"T", "Trading", "teyo1k4m...9p3q", "var(--wa-color-neutral-400)", false},
  };
  // The two possible endings of a card. One of them must come last and the other must be absent,
  // which the checks in the loop test separately.
  const std::string badge = R"(<wa-badge variant="success" pill>Active</wa-badge>)";
  const std::string options =
      R"(<wa-button appearance="plain"><wa-icon name="ellipsis-vertical" label="Options"></wa-icon></wa-button>)";
  for (const Case& c : cases) {
    const std::string got =
        render(views::AccountCard(c.initial, c.name, c.address, c.color, c.active));
    // Adds the account's name and its full markup to a failure reported in this pass of the loop.
    SCOPED_TRACE(std::string(c.name) + "\n" + got);
    EXPECT_TRUE(got.starts_with(R"(<div class="wa-flank")"));
    EXPECT_EQ(attrOfTag(got, "<wa-avatar", "initials"), c.initial);
    // Equality over the whole style value shows that an ordinary colour such as
    // var(--wa-color-primary) passes through unchanged, brackets included.
    EXPECT_EQ(attrOfTag(got, "<wa-avatar", "style"),
              std::string("--size: 40px; background: ") + c.color + ";");
    EXPECT_TRUE(
        inOrder(got, {std::string(R"(<span class="wa-heading-s">)") + c.name + "</span>",
                      std::string(R"(<span class="address-mono">)") + c.address + "</span>"}));
    // The active account shows a badge in place of the options button.
    EXPECT_TRUE(got.ends_with((c.active ? badge : options) + "</div>"));
    EXPECT_EQ(contains(got, "wa-badge"), c.active);
    EXPECT_EQ(contains(got, "<wa-button"), !c.active);
  }
  const std::string hostile =
      render(views::AccountCard(kHostile, kHostile, kHostile, kHostile, false));
  EXPECT_FALSE(contains(hostile, kHostile));
  // Initial, name and address. The colour is the fourth hostile argument, but its escaped form
  // differs, as the next check shows.
  EXPECT_EQ(count(hostile, kHostileEscaped), 3u);
  // Two escapes apply in turn. The CSS one turns the less-than sign into \00003C and the quote
  // into \000022; the HTML one then turns the greater-than sign, the ampersand and the apostrophe
  // into entities. The six digits matter: in \000022a the letter a is itself a hex digit, and a
  // shorter escape would swallow it.
  EXPECT_TRUE(contains(
      hostile,
      R"(background: \00003Cscript&gt;x\00003C/script&gt;\000022 onmouseover=\000022a&amp;&#39;b;")"));
}

TEST(ConnectedAccountsCard, ThreeFixedAccounts) {
  const std::string got = render(views::ConnectedAccountsCard());
  EXPECT_TRUE(got.starts_with(
      R"(<wa-card style="margin-top: var(--wa-space-xl);"><div slot="header" class="wa-flank"><span class="wa-heading-m">Connected Accounts</span> )"
      R"(<wa-button appearance="plain" size="s"><wa-icon slot="start" name="plus"></wa-icon> Create</wa-button></div><div class="wa-grid" style="--min-column-size: 280px;">)"));
  // The expected text is the card's own opening, cut where the first account starts, plus three
  // account cards and the closing tags. The cut searches for a class followed by a style, which
  // the card's header lacks, so it does not stop there. Equality then rules out a fourth account,
  // another order or anything between the cards.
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

}  // namespace
