/*
 * Renders the dashboard's activity views to strings and checks the markup by exact text, attribute
 * value, tag count and order. Larger views are compared with the rendered output of the smaller
 * ones they hold, so a panel or card test fixes placement and arguments while the tests of the
 * parts fix their markup. Views that take text arguments are also given kHostile, which has to
 * come out as kHostileEscaped in text and plain attributes and in a CSS-escaped form inside a
 * style. The last test renders five tabs under a cancelled context and expects an error and no
 * output.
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

// ---- Activity ----

TEST(ActivityPanel, SectionsInOrderWithTheChartLast) {
  const std::string got = render(views::ActivityPanel());
  EXPECT_TRUE(got.starts_with("<header ")) << got.substr(0, 400);
  // The four stat cards, the pending card and the content grid are joined into one expected
  // string, so not even a space may come between them. Separate list entries fix the order but
  // leave room for other markup between them.
  EXPECT_TRUE(inOrder(
      got, {R"(<span class="wa-heading-l">Activity</span>)",
            ">Sessions, apps, and recent actions</span>",
            R"(<wa-icon slot="start" name="rotate"></wa-icon> Refresh</wa-button>)", "</header>",
            R"(<div class="wa-grid stats-grid">)" +
                render(views::ActivityStatCard("desktop", "Active Sessions", "3",
                                               "var(--wa-color-primary)")) +
                render(views::ActivityStatCard("plug", "Connected Apps", "5",
                                               "var(--wa-color-success)")) +
                render(views::ActivityStatCard("bell", "Pending", "4", "var(--wa-color-warning)")) +
                render(views::ActivityStatCard("clock-rotate-left", "Last Active", "Just now",
                                               "var(--wa-color-neutral-600)")) +
                "</div>" + render(views::PendingActionsCard()) + R"(<div class="content-grid">)" +
                render(views::ActiveSessionsCard()) + render(views::ConnectedAppsCard()) + "</div>",
            ">Market Cap Dominance</span>", ">Portfolio allocation by market cap</span>",
            R"(<div id="market-cap-bubble" class="bubble-chart"></div>)"}))
      << got;
  // Together with the order check above, this puts the chart's script at the very end of the tab.
  EXPECT_TRUE(got.ends_with(")</script></div></wa-card>"));
  // The backslashes are literal characters in this raw string. The chart data is JSON carried
  // inside a quoted script string, so its quotes arrive escaped, and one name key for each entry
  // makes ten.
  EXPECT_EQ(count(got, R"(\"name\":)"), 10u);
  // The opening bracket pins BTC as the first entry, and the comma after the brace shows that
  // another one follows.
  EXPECT_TRUE(contains(got, R"([{\"name\":\"BTC\",\"sector\":\"Layer 1\",\"value\":45000},)"));
}

// With no data the chart container and the three cards must still be written, so the tab keeps its
// layout.
TEST(ActivityPanelWithData, EmptyListStillWritesTheWholeTab) {
  const std::string got = render(views::ActivityPanelWithData({}));
  EXPECT_TRUE(contains(got, R"(<div id="market-cap-bubble" class="bubble-chart"></div>)"));
  // The first parenthesis belongs to the raw string's delimiter and the second is matched text,
  // the start of the script's argument list. An empty list has to arrive there as the string "[]",
  // not as a missing argument.
  EXPECT_TRUE(contains(got, R"(("market-cap-bubble","[]")</script>)"));
  EXPECT_TRUE(contains(got, "Pending Actions"));
  EXPECT_TRUE(contains(got, "Active Sessions"));
  EXPECT_TRUE(contains(got, "Connected Apps"));
}

// The colour argument lands in two styles, mixed at 12.5% with transparent behind the icon and at
// full strength on the icon itself.
TEST(ActivityStatCard, IconOnATintOfItsColourThenLabelOverValue) {
  const std::string card =
      render(views::ActivityStatCard("desktop", "Active Sessions", "3", "var(--wa-color-primary)"));
  EXPECT_TRUE(card.starts_with(R"(<wa-card class="stat-card">)")) << card;
  EXPECT_EQ(attrOfTag(card, "<wa-avatar", "style"),
            "background: color-mix(in srgb, var(--wa-color-primary) 12.5%, transparent);");
  EXPECT_EQ(attrOfTag(card, "<wa-icon", "name"), "desktop");
  EXPECT_EQ(attrOfTag(card, "<wa-icon", "style"), "color: var(--wa-color-primary);");
  EXPECT_TRUE(inOrder(card, {"</wa-avatar>", ">Active Sessions</span>",
                             R"(<span class="wa-heading-2xl">3</span>)"}))
      << card;
  // The plain card above serves as the reference for this one, which gets the hostile text in each
  // of its four arguments.
  const std::string got = render(views::ActivityStatCard(kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  // Icon name, label and value give three HTML-escaped copies. The colour is missing from this
  // count because a style escapes it differently.
  EXPECT_EQ(count(got, kHostileEscaped), 3u);
  // Both uses of the colour give this form: the less-than sign and the double quote become CSS
  // escapes of six hex digits, and the remaining special characters become HTML entities. The
  // fixed width matters where a quote is followed by the letter a, since a shorter escape would
  // take that letter as another hex digit.
  EXPECT_EQ(
      count(got, R"(\00003Cscript&gt;x\00003C/script&gt;\000022 onmouseover=\000022a&amp;&#39;b)"),
      2u);
  // The same shape as the plain card means that the hostile text added no tag or attribute of its
  // own.
  EXPECT_EQ(markupShape(got), markupShape(card));
}

// Compares the whole card as one string, so any change to its wrapper, its header or the arguments
// of either action shows up here, as does a divider before the first action or after the last.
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

// The arguments run icon, colour, title, detail, then the label of the brand button and that of
// the outlined one. Swapping the last two would put the emphasis on the wrong choice.
TEST(PendingAction, IconTextsThenTheBrandActionBeforeTheOutlinedOne) {
  const std::string row = render(
      views::PendingAction("signature", "var(--wa-color-primary)", "Signature Request",
                           "DeFi Protocol wants to verify wallet ownership", "Sign", "Reject"));
  EXPECT_TRUE(row.starts_with("<article ")) << row;
  EXPECT_TRUE(row.ends_with("</div></article>")) << row;
  EXPECT_EQ(attrOfTag(row, "<wa-icon", "name"), "signature");
  EXPECT_EQ(attrOfTag(row, "<wa-icon", "style"), "color: var(--wa-color-primary);");
  EXPECT_TRUE(inOrder(
      row, {">Signature Request</span>", ">DeFi Protocol wants to verify wallet ownership</span>",
            R"(<wa-button variant="brand" size="s">Sign</wa-button>)",
            R"(<wa-button variant="neutral" appearance="outlined" size="s">Reject</wa-button>)"}))
      << row;
  const std::string got =
      render(views::PendingAction(kHostile, kHostile, kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  // Six hostile arguments give five copies, from the icon name, both texts and both button labels.
  // The colour goes into a style and takes the CSS form instead.
  EXPECT_EQ(count(got, kHostileEscaped), 5u);
  EXPECT_EQ(markupShape(got), markupShape(row));
}

// Three rows need two dividers, and one current device leaves two rows with a revoke button. A
// change to the number of sessions moves these counts together.
TEST(ActiveSessionsCard, CurrentDeviceFirstDividersBetweenRows) {
  const std::string got = render(views::ActiveSessionsCard());
  EXPECT_EQ(count(got, "<wa-divider></wa-divider>"), 2u);
  EXPECT_EQ(count(got, "<article "), 3u);
  EXPECT_EQ(count(got, ">Current</wa-badge>"), 1u);
  EXPECT_EQ(count(got, ">Revoke</wa-button>"), 2u);
  EXPECT_TRUE(contains(
      got, R"(<wa-button appearance="plain" size="s" variant="danger">Sign Out All</wa-button>)"));
  // The two hex escapes are the UTF-8 bytes of a middle dot. The space after them also ends the
  // second escape, because a hex digit placed there would be read as part of it.
  EXPECT_TRUE(contains(got, "Chrome 120 \xC2\xB7 San Francisco, CA"));
  EXPECT_TRUE(got.ends_with(
      R"(</article></div><div slot="footer"><a href="#" class="wa-cluster wa-gap-xs wa-caption-s" style="color: var(--wa-color-primary);"><span>View session history</span> <wa-icon name="arrow-right"></wa-icon></a></div></wa-card>)"));
  // The count of two alone would still allow a divider in the wrong place, so these checks rule
  // out one after the last row and one before the first.
  EXPECT_FALSE(contains(got, "<wa-divider></wa-divider></div>"));
  EXPECT_FALSE(contains(got, R"(<div class="wa-stack"><wa-divider>)"));
}

TEST(SessionRow, CurrentOrNot) {
  struct Case {
    const char *icon, *color, *name, *detail, *time;
    bool current;
  };
  const Case cases[] = {
      {"desktop", "var(--wa-color-primary)", "MacBook Pro", "Chrome 120 \xC2\xB7 San Francisco, CA",
       "Active now", true},
      {"mobile", "var(--wa-color-success)", "iPhone 15 Pro", "Safari \xC2\xB7 San Francisco, CA",
       "2 hours ago", false},
  };
  for (const Case& c : cases) {
    const std::string row =
        render(views::SessionRow(c.icon, c.color, c.name, c.detail, c.time, c.current));
    SCOPED_TRACE(std::string(c.name) + "\n" + row);
    EXPECT_TRUE(row.starts_with("<article ")) << row;
    EXPECT_TRUE(row.ends_with("</article>")) << row;
    // The attribute comes back as an optional string, so this compares text, not pointers, and a
    // missing attribute fails the check.
    EXPECT_EQ(attrOfTag(row, "<wa-icon", "name"), c.icon);
    EXPECT_EQ(attrOfTag(row, "<wa-icon", "style"), std::string("color: ") + c.color + ";");
    // The current device carries a badge after its name; the others a revoke button at the end.
    EXPECT_EQ(
        contains(row, std::string(c.name) +
                          R"(</span> <wa-badge variant="success" pill>Current</wa-badge></div>)"),
        c.current);
    EXPECT_EQ(contains(row, "<wa-badge"), c.current);
    EXPECT_EQ(
        row.ends_with(
            R"(<wa-button variant="danger" appearance="plain" size="s">Revoke</wa-button></article>)"),
        !c.current);
    EXPECT_EQ(contains(row, "<wa-button"), !c.current);
    // The time's style is taken from sessionTimeStyle, so this proves that the row passes its flag
    // on. The exact colours are pinned in that function's own test.
    EXPECT_TRUE(inOrder(
        row, {std::string(">") + c.name + "</span>", std::string(">") + c.detail + "</span>",
              std::string(R"(<span class="wa-caption-xs" style=")") +
                  std::string(views::sessionTimeStyle(c.current)) + R"(">)" + c.time + "</span>"}));
  }
  const std::string got =
      render(views::SessionRow(kHostile, kHostile, kHostile, kHostile, kHostile, false));
  EXPECT_FALSE(contains(got, kHostile));
  // Icon name, name, detail and time make four. The fifth argument is the colour, which is written
  // inside a style.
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
  // The space after the name is written even when no badge follows it, so the expected text keeps
  // it before the closing tag.
  EXPECT_TRUE(contains(got, R"(<span class="wa-heading-s">DeFi Protocol</span> </div>)"));
  EXPECT_TRUE(contains(got, R"(<span class="wa-heading-s">Staking Dashboard</span> </div>)"));
  // Two dividers between the rows, one inside each row's menu.
  EXPECT_EQ(count(got, "</article><wa-divider></wa-divider><article "), 2u);
  EXPECT_TRUE(got.ends_with(
      R"(</article></div><div slot="footer"><a href="/connections" class="wa-cluster wa-gap-xs wa-caption-s" style="color: var(--wa-color-primary);"><span>Manage all connections</span> <wa-icon name="arrow-right"></wa-icon></a></div></wa-card>)"));
}

// An empty badge string means no badge element at all, while the rest of the row stays the same.
TEST(ConnectedAppRow, AvatarNameBadgeDomainThenTheMenu) {
  struct Case {
    const char* badge;
  };
  const Case cases[] = {{"transact"}, {""}};
  const std::string gradient = "linear-gradient(135deg, #10b981, #059669)";
  for (const Case& c : cases) {
    const std::string row = render(views::ConnectedAppRow("N", gradient, "NFT Marketplace",
                                                          "nft.market.example.net", c.badge));
    SCOPED_TRACE(std::string("badge \"") + c.badge + "\"\n" + row);
    // Reads the first byte, so a case without a badge must use an empty string and not a null
    // pointer.
    const bool badged = *c.badge != '\0';
    EXPECT_EQ(attrOfTag(row, "<wa-avatar", "initials"), "N");
    // A gradient's parentheses, commas and hash signs have to pass through the style unchanged, or
    // the avatar would lose its background.
    EXPECT_EQ(attrOfTag(row, "<wa-avatar", "style"), "--size: 36px; background: " + gradient + ";");
    EXPECT_EQ(
        contains(
            row,
            R"(NFT Marketplace</span> <wa-badge variant="warning" pill>transact</wa-badge></div>)"),
        badged);
    EXPECT_EQ(contains(row, "<wa-badge"), badged);
    EXPECT_TRUE(inOrder(
        row,
        {">NFT Marketplace</span>", ">nft.market.example.net</span>", R"(label="Actions")",
         ">View Permissions</wa-dropdown-item>", "<wa-divider></wa-divider>",
         R"(<wa-dropdown-item style="color: var(--wa-color-danger);">Disconnect</wa-dropdown-item>)"}));
    EXPECT_TRUE(row.ends_with("</wa-dropdown></article>"));
  }
  const std::string got =
      render(views::ConnectedAppRow(kHostile, kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_EQ(count(got, kHostileEscaped), 4u);  // initials, name, domain, badge
  EXPECT_TRUE(
      contains(got, R"(<wa-badge variant="warning" pill>)" + kHostileEscaped + "</wa-badge>"));
  // The gradient argument is escaped for CSS first, so its less-than sign turns into a hex escape
  // while the greater-than sign becomes an entity.
  EXPECT_TRUE(contains(got, R"(style="--size: 36px; background: \00003Cscript&gt;)"));
}

// The context is cancelled before the first render, so each tab has to stop before writing
// anything.
TEST(DashboardViews, NothingIsWrittenOnceTheContextIsDone) {
  ctx::CancelState cancel;
  const ctx::Context done = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  for (std::string_view tab : {"overview", "tokens", "nfts", "activity", "transactions"}) {
    std::string out;
    // The page must report the cancellation itself, while the content check below accepts any
    // error. Both append to the same string, so the final comparison covers the two renders
    // together.
    EXPECT_EQ(kit::render(views::DashboardPage(sample(), tab), out, done),
              ctx::make_error_code(ctx::Errc::canceled));
    EXPECT_TRUE(kit::render(views::DashboardContent(sample(), tab), out, done));
    EXPECT_EQ(out, "") << tab;
  }
}

}  // namespace
