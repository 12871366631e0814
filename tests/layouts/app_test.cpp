#include "layouts/app.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "components/navbar.h"
#include "components/sidebar.h"
#include "components/style_rules.h"
#include "layouts/base.h"
#include "layouts_assets.h"
#include "text_search.h"

namespace {

const layouts::WalletUser kUser{"Teyo Wallet", "teyo1x9f...7k2m"};

TEST(DashboardLayout, FrameAroundChild) {
  const kit::Component child = [](kit::Renderer& r) {
    r << "<div id=\"dashboard-content\"></div>"_html;
  };
  const std::string got =
      kit::renderToString(layouts::DashboardLayout("Dashboard - Teyo", kUser, "tokens", child));

  // The document shell around the frame.
  const kit::Component marker = [](kit::Renderer& r) { r << "<i>frame</i>"_html; };
  const std::optional<std::string> framed =
      unframe(got, kit::renderToString(layouts::Base("Dashboard - Teyo", marker)), "<i>frame</i>");
  ASSERT_TRUE(framed.has_value()) << got;
  const std::string& frame = *framed;
  EXPECT_TRUE(frame.starts_with("<style>" + std::string(layouts::assets::app_css.view()) +
                                R"(</style><wa-page mobile-breakpoint="920"><div slot="header">)"))
      << frame;
  // The header: the logo home, the menu toggle for narrow screens, then the user's menu.
  const components::NavUser navUser{"Teyo Wallet", "teyo1x9f...7k2m"};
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

  EXPECT_NE(got.find("<title>Dashboard - Teyo - Teyo Ovel Wallet</title>"), std::string::npos);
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
  EXPECT_NE(got.find("<main></main></wa-page></body></html>"), std::string::npos);
  EXPECT_NE(got.find("<a href=\"/settings\" class=\"nav-item active\">"), std::string::npos);
  EXPECT_EQ(count(got, "class=\"nav-item active\""), 1u);
}

TEST(DashboardLayout, HostileValuesEscaped) {
  const layouts::WalletUser user{"<script>alert(1)</script>", "\" onmouseover=\"alert(1)"};
  const std::string got = kit::renderToString(
      layouts::DashboardLayout("<b>&", user, "\" onclick=\"x", kit::Component()));
  EXPECT_NE(got.find("<title>&lt;b&gt;&amp; - Teyo Ovel Wallet</title>"), std::string::npos);
  EXPECT_NE(got.find("<strong>&lt;script&gt;alert(1)&lt;/script&gt;</strong>"), std::string::npos);
  EXPECT_NE(got.find("<span>&#34; onmouseover=&#34;alert(1)</span>"), std::string::npos);
  EXPECT_NE(got.find("initials=\"&lt;\""), std::string::npos);
  EXPECT_EQ(got.find("<script>alert"), std::string::npos);
  EXPECT_EQ(got.find("onclick=\"x"), std::string::npos);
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

TEST(PageStyles, Block) {
  const std::string got = kit::renderToString(layouts::pageStyles());
  ASSERT_TRUE(got.starts_with("<style>"));
  ASSERT_TRUE(got.ends_with("</style>"));
  const style_rules::Sheet sheet(got);
  EXPECT_TRUE(sheet.balanced());
  struct Case {
    std::string_view selector, property, want;
  } cases[] = {
      {".header-logo", "font-size", "var(--wa-font-size-l)"},
      {".header-logo wa-icon", "color", "var(--wa-color-primary)"},
      {".nav-item", "transition", "all 0.15s ease"},
      {".nav-item:hover", "background", "var(--wa-color-neutral-100)"},
      {".nav-item.active", "background", "var(--wa-color-primary-subtle)"},
      {".nav-item.active", "color", "var(--wa-color-primary)"},
      {".wa-light .nav-item.active", "color",
       "color-mix(in oklab, var(--wa-color-primary), black 45%)"},
      {".nav-section", "border-top", "1px solid var(--wa-color-neutral-200)"},
      {".nav-section-title", "text-transform", "uppercase"},
      {".nav-section-title", "letter-spacing", "0.05em"},
      {".user-menu-header span", "font-family", "var(--wa-font-mono)"},
      {"wa-page", "--menu-width", "240px"},
      {"wa-page[view='mobile']", "--menu-width", "auto"},
      {"wa-page main", "background", "var(--wa-color-surface-alt)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheet.value(c.selector, c.property), std::string(c.want))
        << c.selector << " " << c.property;
  }
}

}  // namespace
