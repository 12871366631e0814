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
      R"(<wa-card><div class="filter-bar"><wa-input placeholder="Search tokens..." size="s" style="width: 200px;" label="Search tokens" class="label-hidden"><wa-icon slot="start" name="magnifying-glass"></wa-icon></wa-input></div>)"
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
      R"(<tr><td><div class="token-cell"><wa-avatar aria-hidden="true" initials="E" style="--size: 36px; background: #627eea;"></wa-avatar>)"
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
  EXPECT_TRUE(contains(got, R"(<wa-avatar aria-hidden="true" initials=")" + kHostileEscaped +
                                R"(" style="--size: 36px; background: \00003Cscript&gt;)"));
  // initials, name, symbol twice, network, change, balance, value; the ids and `for`s of the
  // two tooltips keep only the symbol's id-safe bytes.
  EXPECT_EQ(count(got, kHostileEscaped), 8u);
  EXPECT_EQ(count(got, R"("token--script-x--script---onmouseover--a--b-receive")"), 2u);
}

}  // namespace
