/*
 * Renders the dashboard layout to a string and checks the frame it puts around a page: inline
 * styles, header, navigation and main. The first test cuts the document shell away by rendering
 * Base around a marker, then reads the frame piece by piece. Later ones look for fragments in the
 * whole document, and the last three hold the stylesheet against the rendered markup. The user
 * menu and navigation are expected as their own components render them, so the first test is about
 * where they stand, not what is in them.
 */
#include "layouts/app.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "components/navbar.h"
#include "components/sidebar.h"
#include "components/style_rules.h"
#include "layouts/base.h"
#include "layouts_assets.h"
#include "text_search.h"

namespace {

// The avatar's initials="T" checked below comes from the first letter of this name.
const layouts::WalletUser kUser{"Teyo Wallet", "teyo1x9f...7k2m"};

TEST(DashboardLayout, FrameAroundChild) {
  const kit::Component child = [](kit::Renderer& r) {
    r << "<div id=\"dashboard-content\"></div>"_html;
  };
  const std::string got =
      kit::renderToString(layouts::DashboardLayout("Dashboard - Teyo", kUser, "tokens", child));

  // The document shell around the frame.
  const kit::Component marker = [](kit::Renderer& r) { r << "<i>frame</i>"_html; };
  // Both renders need the same title, since the shell carries it in its title element. With
  // different titles the text before the marker would not match.
  const std::optional<std::string> framed =
      unframe(got, kit::renderToString(layouts::Base("Dashboard - Teyo", marker)), "<i>frame</i>");
  // Stops the test here when the shell did not match, as the next line reads the optional's value.
  ASSERT_TRUE(framed.has_value()) << got;
  const std::string& frame = *framed;
  EXPECT_TRUE(frame.starts_with("<style>" + std::string(layouts::assets::app_css.view()) +
                                R"(</style><wa-page mobile-breakpoint="920"><div slot="header">)"))
      << frame;
  // The header: the logo home, the menu toggle for narrow screens, then the user's menu.
  const components::NavUser navUser{"Teyo Wallet", "teyo1x9f...7k2m"};
  // Other markup may stand between the pieces, so the menu button is matched by three of its parts
  // rather than as one string.
  EXPECT_TRUE(inOrder(
      frame,
      {R"(<a href="/dashboard" class="header-logo"><wa-icon name="cube"></wa-icon><span>Teyo</span></a>)",
       "<wa-button data-toggle-nav ", R"(class="wa-mobile-only">)", R"(label="Open menu")",
       kit::renderToString(components::UserDropdown(navUser)),
       R"(</div><nav slot="navigation">)" +
           kit::renderToString(components::NavigationItems("tokens")) + "</nav>",
       R"(<main><div id="dashboard-content"></div></main></wa-page>)"}))
      << frame;
  EXPECT_TRUE(frame.ends_with("</main></wa-page>")) << frame;

  // The given title already ends in "- Teyo", and Base adds its own suffix to it, so both appear.
  EXPECT_NE(got.find("<title>Dashboard - Teyo - Teyo Ovel Wallet</title>"), std::string::npos);
  // The count shows that a single link is active, and the search after it shows that it is the one
  // for the given tab.
  EXPECT_EQ(count(got, "class=\"nav-item active\""), 1u);
  EXPECT_NE(got.find("<a href=\"/dashboard?tab=tokens\" class=\"nav-item active\""),
            std::string::npos);
  EXPECT_NE(got.find("initials=\"T\""), std::string::npos);
  // The layout adds no script of its own: the document shell's only.
  EXPECT_EQ(count(got, "<script"),
            count(kit::renderToString(layouts::Base("x", kit::Component())), "<script"));
}

TEST(DashboardLayout, EmptyChildGivesEmptyMain) {
  const std::string got = kit::renderToString(
      layouts::DashboardLayout("Settings - Teyo", kUser, "settings", kit::Component()));
  // A default-constructed component writes nothing, yet main stays in place and the closing tags
  // of the shell follow it directly.
  EXPECT_NE(got.find("<main></main></wa-page></body></html>"), std::string::npos);
  EXPECT_NE(got.find("<a href=\"/settings\" class=\"nav-item active\">"), std::string::npos);
  EXPECT_EQ(count(got, "class=\"nav-item active\""), 1u);
}

TEST(DashboardLayout, HostileValuesEscaped) {
  // The name is shown as element text and its first character also in a quoted attribute, so both
  // kinds of escaping are reached.
  const layouts::WalletUser user{"<script>alert(1)</script>", "\" onmouseover=\"alert(1)"};
  const std::string got = kit::renderToString(
      layouts::DashboardLayout("<b>&", user, "\" onclick=\"x", kit::Component()));
  EXPECT_NE(got.find("<title>&lt;b&gt;&amp; - Teyo Ovel Wallet</title>"), std::string::npos);
  EXPECT_NE(got.find("<strong>&lt;script&gt;alert(1)&lt;/script&gt;</strong>"), std::string::npos);
  EXPECT_NE(got.find("<span>&#34; onmouseover=&#34;alert(1)</span>"), std::string::npos);
  // The first character is taken before escaping: "<" becomes &lt;. The other order would leave a
  // bare "&" here.
  EXPECT_NE(got.find("initials=\"&lt;\""), std::string::npos);
  EXPECT_EQ(got.find("<script>alert"), std::string::npos);
  EXPECT_EQ(got.find("onclick=\"x"), std::string::npos);
  // A tab that names no link marks none as active. This differs from an empty tab, which falls
  // back to the overview.
  EXPECT_EQ(count(got, "nav-item active"), 0u);
}

TEST(DashboardLayout, EmptyUserNameShowsQuestionMark) {
  const std::string got = kit::renderToString(
      layouts::DashboardLayout("Dashboard - Teyo", layouts::WalletUser{}, "", kit::Component()));
  EXPECT_NE(got.find("<wa-avatar initials=\"?\""), std::string::npos);
  EXPECT_NE(got.find("<strong></strong><span></span>"), std::string::npos);
  // An empty tab is the overview.
  EXPECT_NE(got.find("<a href=\"/dashboard?tab=overview\" class=\"nav-item active\""),
            std::string::npos);
}

TEST(PageStyles, OneWholeBlockWithTheSheetsRules) {
  // Comparing with an empty list, rather than asking whether the result is empty, makes a failure
  // print the entries.
  EXPECT_EQ(style_rules::blockMisses(kit::renderToString(layouts::pageStyles()),
                                     layouts::assets::app_css.view()),
            std::vector<std::string>{});
}

// The frame around an empty page, with each of its links the active one.
TEST(PageStyles, ClassesAndRulesAgree) {
  // One page for each of three tabs, handed over together, so that the sheet is compared with the
  // markup of all three states.
  std::vector<std::string> pages;
  for (const char* tab : {"overview", "tokens", "settings"}) {
    pages.push_back(kit::renderToString(layouts::DashboardLayout("x", kUser, tab, {})));
  }
  EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(layouts::assets::app_css.view()), pages),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: the active link in a colour
// that keeps its contrast on a light page.
TEST(PageStyles, ReadableActiveLink) {
  // An entry reads: enclosing at-rule, selector, property, value. The empty first field stands for
  // a rule outside an at-rule.
  EXPECT_EQ(style_rules::misses(layouts::assets::app_css.view(),
                                {
                                    {"", ".wa-light .nav-item.active", "color",
                                     "color-mix(in oklab, var(--wa-color-primary), black 45%)"},
                                }),
            std::vector<std::string>{});
}

}  // namespace
