/*
 * Checks the dashboard at three levels: the content fragment chosen by a tab key, the full page
 * that wraps the same fragment in shell, styles, drawers and scripts, and the style sheets on
 * their own. The fragment cases settle which keys name a panel, and the page cases then show that
 * page and fragment agree and that an unknown key empties only the content. The style cases
 * compare the sheets with the markup of rendered pages, so renaming a class on one side alone
 * shows up here.
 */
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

// Held as a complete style element, so counting it finds the whole sheet written as one block
// rather than some rule of it.
const std::string kDashboardStyle =
    "<style>" + std::string(views::assets::dashboard_css.view()) + "</style>";
const std::string kDrawerStyle =
    "<style>" + std::string(components::assets::drawers_css.view()) + "</style>";
// The name comes from the script definition itself, so the tests need not spell it out. The
// definition is static: it is built on the first call and lasts until the program ends.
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
  // The order matters: Case::panel is an index into this array.
  const std::string_view titles[] = {kOverviewTitle, kTransactionsTitle, kTokensTitle, kNFTsTitle,
                                     kActivityTitle};
  // Keys match byte for byte, so a capital letter, a space on either side or a trailing slash
  // makes a key unknown. The empty key is the one exception to naming a panel outright: it gives
  // the overview, as "overview" does.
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
    // An unknown key is compared as a whole: the element is still written, with nothing inside, so
    // the title counts below have nothing to add.
    if (c.panel < 0) {
      EXPECT_EQ(got, R"(<div id="dashboard-content"></div>)") << "tab " << c.tab;
      continue;
    }
    // All five titles are counted for each key, which catches a second panel written along with
    // the right one as well as a missing one.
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
  // Shows what the switch hands to each panel: the overview gets all the data, tokens and NFTs get
  // just their own list, and activity gets nothing. The sample is static, so it outlives the
  // components stored in this table.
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
  // One side has no transactions and the other has the sample's, so equal output means the list
  // has no effect on this tab.
  empty.Transactions.clear();
  EXPECT_EQ(render(views::DashboardContent(empty, "transactions")),
            render(views::DashboardContent(sample(), "transactions")));
}

TEST(DashboardContent, ActivityReadsItsOwnMarketCapRowsNotTheData) {
  models::DashboardData data = models::DefaultDashboardData();
  // A single row with a made-up name: had the panel read the data, ZZZ would appear and the ten
  // names counted below would not.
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
  // One copy for each of the three drawers, unlike the dashboard's own sheet, which is written
  // once.
  EXPECT_EQ(count(got, kDrawerStyle), 3u);
  EXPECT_EQ(count(got, R"(<div id="dashboard-content">)"), 1u);
  EXPECT_EQ(count(got, R"(id="receive-drawer")"), 1u);
  EXPECT_EQ(count(got, R"(id="send-drawer")"), 1u);
  EXPECT_EQ(count(got, R"(id="swap-drawer")"), 1u);
  // The first script stores the function on window and the second calls it. Both must be there
  // exactly once, and the call has to come later, which the ends_with check below secures by
  // putting it last on the page.
  EXPECT_EQ(count(got, "<script>window." + triggerName() + " = "), 1u);
  EXPECT_EQ(count(got, "<script>" + triggerName() + "()</script>"), 1u);
  // The pieces stand in order, with the spaces and the comment between them.
  EXPECT_TRUE(contains(got, kDashboardStyle + R"( <div id="dashboard-content">)"));
  EXPECT_TRUE(contains(got, R"(</div> <!-- Drawers --> <wa-drawer label="Receive")"));
  // The counts above cover these five markers, so a missing one is reported there and not just as
  // a puzzling npos here.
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
  // Nothing but closing tags may follow the call. An inline script runs as soon as the parser
  // reaches it, so the drawers and the content, which come earlier, already exist by then.
  EXPECT_TRUE(got.ends_with("()</script></main></wa-page></body></html>"))
      << got.substr(got.size() - 120);
  // The wallet address of the drawers, 48 characters.
  EXPECT_EQ(count(got, "teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m"), 3u);
  EXPECT_EQ(std::string_view("teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m").size(), 48u);
  // The content element holds the same markup as the fragment form.
  EXPECT_TRUE(contains(got, render(views::DashboardContent(sample(), "overview"))));
}

TEST(DashboardPage, UnknownTabStillWritesStylesDrawersAndTriggers) {
  // Three ways to miss a key: another word, another case and a trailing space.
  for (std::string_view tab : {"settings", "Overview", "tokens "}) {
    const std::string got = render(views::DashboardPage(sample(), tab));
    // The spaces and the comment around the element stay even when it is empty, so only the inside
    // of the content element depends on the key.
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
  // Highlighting the tokens link is not enough: the overview link, the default tab, must lose its
  // highlight.
  EXPECT_FALSE(contains(tokens, R"(href="/dashboard?tab=overview" class="nav-item active")"));
  EXPECT_TRUE(contains(tokens, kTokensTitle));
}

TEST(DashboardPage, HostileTabIsEscapedAndShowsNothing) {
  // The key goes to the shell for the navigation as well as to the content switch, so the whole
  // page is searched for the raw text.
  const std::string got = render(views::DashboardPage(sample(), kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_TRUE(contains(got, R"(<div id="dashboard-content"></div>)"));
}

// Every tab as the page writes it.
std::vector<std::string> dashboardPages() {
  std::vector<std::string> pages;
  // The empty key is left out, since it would bring the overview panel a second time.
  for (const char* tab : {"overview", "transactions", "tokens", "nfts", "activity"}) {
    pages.push_back(render(views::DashboardPage(sample(), tab)));
  }
  return pages;
}

// The dashboard's own sheet and the two its content brings, against every tab
// (the drawers and the history lean on the dashboard's rules, so only a whole
// page carries all they use). The pager's class repeats the attribute its :disabled rule styles;
// the bubble chart's script finds its box by id.
TEST(DashboardStyles, ClassesAndRulesAgree) {
  const std::vector<std::string> pages = dashboardPages();
  for (kit::Html css : {views::assets::dashboard_css, components::assets::drawers_css,
                        components::assets::transactions_css}) {
    // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
    // entries that disagree.
    EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(css.view()), pages,
                                         {"disabled", "bubble-chart"}),
              std::vector<std::string>{});
  }
}

// The rules a reader needs whatever the layout: labels heard but not seen,
// colours that keep their contrast on a light page, card actions a keyboard
// or touch reaches, and figures kept whole.
TEST(DashboardStyles, HiddenLabelsReadableColoursReachableActions) {
  // These four declarations clip the label to a dot while keeping it in the accessibility tree;
  // display: none would take it away from screen readers too.
  constexpr std::string_view hidden = ".label-hidden::part(form-control-label)";
  constexpr std::string_view light =
      ".wa-light :is(#dashboard-content, .drawer-receive, .drawer-send, .drawer-swap)";
  // A row holds the enclosing at-rule (empty for none), the selector, the property and the
  // expected value. The two .nft-actions rows go together: focus reveals the actions to a
  // keyboard, and the hover: none query reveals them on touch screens, which have no hover.
  EXPECT_EQ(
      style_rules::misses(views::assets::dashboard_css.view(),
                          {
                              {"", hidden, "position", "absolute"},
                              {"", hidden, "width", "1px"},
                              {"", hidden, "overflow", "hidden"},
                              {"", hidden, "clip-path", "inset(50%)"},
                              {"", light, "--wa-color-success", "var(--wa-color-success-on-quiet)"},
                              {"", light, "--wa-color-primary", "var(--wa-color-cyan-40)"},
                              {"", ".page-btn.active", "color", "var(--wa-color-neutral-05)"},
                              {"", ".nft-actions:focus-within", "opacity", "1"},
                              {"@media (hover: none)", ".nft-actions", "opacity", "1"},
                              {"", ".stat-card .wa-heading-2xl", "white-space", "nowrap"},
                          }),
      std::vector<std::string>{});
}

TEST(DashboardStyles, OneWholeBlockWithTheMediaQueriesLast) {
  const std::string got = render(views::dashboardStyles());
  EXPECT_EQ(style_rules::blockMisses(got, views::assets::dashboard_css.view()),
            std::vector<std::string>{});
  // The media queries stand last, the widest first.
  const size_t wide = got.find("@media (max-width: 1024px)");
  // Between rules of equal weight the later one wins, so the order decides the layout. At a width
  // of 500px all three max-width queries match, and the 600px rules take effect because they come
  // last.
  const size_t narrow = got.find("@media (max-width: 900px)");
  const size_t phone = got.find("@media (max-width: 600px)");
  EXPECT_GT(wide, got.find(".nft-value {"));
  EXPECT_GT(wide, got.find(".content-grid article.wa-flank > .wa-split {"));
  EXPECT_LT(wide, narrow);
  EXPECT_LT(narrow, phone);
  // The same reasoning holds for the container queries: a container 650px wide matches both, and
  // the 700px rules must be the later ones to win.
  EXPECT_LT(got.find("@media (max-width: 1500px)"), got.find("@container (max-width: 920px)"));
  EXPECT_LT(got.find("@container (max-width: 920px)"), got.find("@container (max-width: 700px)"));
}

}  // namespace
