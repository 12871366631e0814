/*
 * Covers the tokens tab: first the panel as a whole, with its header, summary cards, search box
 * and table head, then the single table row. The panel cases check order and which parts stay when
 * the list is empty; the row cases cut the output into six cells and check each against the
 * token's fields. Rows built from altered or hostile tokens show that the Positive flag alone
 * picks the look of the change, and that escaping differs between text, style values and element
 * ids.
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

// ---- Tokens ----

TEST(TokensPanel, HeaderCardsSearchHeadThenRowsInOrder) {
  const std::string got = render(views::TokensPanel(sample().Tokens));
  EXPECT_TRUE(got.starts_with("<header ")) << got.substr(0, 200);
  EXPECT_TRUE(
      inOrder(got, {">Tokens</span>", ">All crypto assets across Teyo networks</span>",
                    "</wa-icon> Import Token</wa-button>", "</wa-icon> Swap</wa-button>",
                    "</header>", R"(<div class="wa-grid stats-grid">)", ">Portfolio Value</span>",
                    R"(value="12847.32")", "+$302.18 (2.4%) today</span>", ">Total Assets</span>",
                    R"(<span class="wa-heading-2xl">7</span>)", ">across 3 networks</span>",
                    R"(<div class="filter-bar"><wa-input placeholder="Search tokens...")",
                    R"(<table class="tokens-table"><thead>)", "</thead> <tbody><tr>"}))
      << got.substr(0, 3000);
  // The tag is found by its placeholder text. The label names the field for assistive technology,
  // and the class on the next line keeps that label out of sight.
  EXPECT_EQ(attrOfTag(got, "Search tokens...", "label"), "Search tokens");
  EXPECT_EQ(attrOfTag(got, "Search tokens...", "class"), "label-hidden");
  // The head: four sortable columns of six, the last one for the actions.
  const std::vector<std::string> heads = between(got, "<thead><tr>", "</tr></thead>");
  // Stops here if the head is missing or doubled, since heads[0] is read next.
  ASSERT_EQ(heads.size(), 1u) << got;
  const std::string& head = heads[0];
  struct Column {
    const char* label;
    bool sortable;
  };
  // Labels in display order. The last column holds the row's buttons and has an empty heading.
  const Column columns[] = {{"Asset", true},    {"Network", false}, {"24h Change", true},
                            {"Holdings", true}, {"Value", true},    {"", false}};
  // Cutting at "<th" without the closing bracket lets cells with and without attributes match. It
  // works because head starts after the thead tag, which would otherwise match too. The Network
  // cell comes out as ">Network" and the last one as a lone ">".
  const std::vector<std::string> th = between(head, "<th", "</th>");
  ASSERT_EQ(th.size(), std::size(columns)) << head;
  for (std::size_t i = 0; i < th.size(); ++i) {
    const std::string want = columns[i].sortable ? std::string(R"( class="sortable">)") +
                                                       columns[i].label + R"( <wa-icon name="sort")"
                                                 : std::string(">") + columns[i].label;
    // A sortable cell is compared only up to its icon's name, because more of the icon's markup
    // follows. A plain cell must match in full, which proves that it has no class and no icon.
    if (columns[i].sortable) {
      EXPECT_TRUE(th[i].starts_with(want)) << i << ": " << th[i];
    } else {
      EXPECT_EQ(th[i], want) << i;
    }
  }
  EXPECT_TRUE(got.ends_with("</tr></tbody></table></wa-card>"));
  EXPECT_EQ(count(got, "<tr><td>"), 4u);
  EXPECT_TRUE(
      inOrder(got, {"Teyo Mainnet", ">Ethereum</span>", ">USD Coin</span>", ">Avalanche</span>"}));
}

TEST(TokensPanel, EmptyListKeepsEverythingButRows) {
  const std::string got = render(views::TokensPanel({}));
  EXPECT_TRUE(got.ends_with("<th></th></tr></thead> <tbody></tbody></table></wa-card>"));
  // The card says 7 for an empty list just as it does for the sample's four tokens, so the figure
  // does not come from the length of the list.
  EXPECT_TRUE(contains(got, R"(<span class="wa-heading-2xl">7</span>)"));
  EXPECT_TRUE(contains(got, "Search tokens..."));
}

TEST(TokenTableRow, SixCellsFromTheTokenAndIdsFromTheSymbol) {
  const models::Token& eth = sample().Tokens[1];
  const std::string got = render(views::TokenTableRow(eth));
  EXPECT_TRUE(got.starts_with("<tr><td>")) << got;
  EXPECT_TRUE(got.ends_with("</td></tr>")) << got;
  const std::vector<std::string> cells = between(got, "<td>", "</td>");
  // Cells up to index 5 are read below, so the count must hold before going on.
  ASSERT_EQ(cells.size(), 6u) << got;
  // The asset: the initial on its colour, then the name over the symbol.
  EXPECT_EQ(attrOfTag(cells[0], "<wa-avatar", "initials"), "E");
  EXPECT_TRUE(contains(cells[0], "background: #627eea;")) << cells[0];
  EXPECT_TRUE(inOrder(cells[0], {">Ethereum</span>", ">ETH</span>"})) << cells[0];
  EXPECT_TRUE(cells[1].starts_with(R"(<span class="network-badge">)")) << cells[1];
  EXPECT_TRUE(cells[1].ends_with("</wa-icon> Ethereum</span>")) << cells[1];
  EXPECT_TRUE(cells[2].starts_with(R"(<span class="change-positive">)")) << cells[2];
  EXPECT_TRUE(cells[2].ends_with(" +3.24%</span>")) << cells[2];
  // Amount and symbol share this cell, whereas the overview's token row shows the amount alone.
  EXPECT_EQ(cells[3], "2.847 ETH");
  EXPECT_TRUE(contains(cells[4], ">$6,682.04</span>")) << cells[4];
  // Each tooltip attaches to its button by an id made of the symbol.
  EXPECT_TRUE(
      inOrder(cells[5],
              {R"(id="token-ETH-send")", R"(label="Send")",
               R"(<wa-tooltip for="token-ETH-send">Send</wa-tooltip>)", R"(id="token-ETH-receive")",
               R"(label="Receive")", R"(<wa-tooltip for="token-ETH-receive">Receive</wa-tooltip>)",
               "<wa-dropdown>", R"(label="More")", "</wa-icon>Swap</wa-dropdown-item>"}))
      << cells[5];
}

TEST(TokenTableRow, PositiveAloneDecidesTheChangeCell) {
  // Sign and flag disagree on purpose in the last two cases: "+5.00%" with false still gets the
  // negative class and the down arrow, and "-1%" with true gets the positive pair. The text itself
  // is written as given.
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
    // A copy of a sample token, so that only the two fields under test differ between cases.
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
  // The balance and the symbol are joined by one space in the same cell, both escaped.
  EXPECT_TRUE(contains(got, "<td>" + kHostileEscaped + " " + kHostileEscaped + "</td>"));
  // Within the style value the less-than sign becomes the CSS escape \00003C, while the
  // greater-than sign becomes an HTML entity, so the colour does not add to the count of plainly
  // escaped copies below.
  EXPECT_TRUE(contains(got, R"(<wa-avatar aria-hidden="true" initials=")" + kHostileEscaped +
                                R"(" style="--size: 36px; background: \00003Cscript&gt;)"));
  // initials, name, symbol twice, network, change, balance, value; the ids and `for`s of the
  // two tooltips keep only the symbol's id-safe bytes.
  EXPECT_EQ(count(got, kHostileEscaped), 8u);
  // Each byte unfit for an id turns into a hyphen instead of vanishing: the less-than sign, the
  // slash, the quote, the space and so on. Hence a&'b ends as a--b. The two hits are the button's
  // id and the tooltip's for, which must be equal for the tooltip to attach.
  EXPECT_EQ(count(got, R"("token--script-x--script---onmouseover--a--b-receive")"), 2u);
}

}  // namespace
