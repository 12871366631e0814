#include "layouts/centered.h"

#include <gtest/gtest.h>

#include <string>

#include "layouts/base.h"
#include "layouts_assets.h"

namespace {

std::string styles() {
  return "<style>" + std::string(layouts::assets::centered_css.view()) + "</style>";
}

TEST(CenteredCard, IsBaseAroundOneCard) {
  const kit::Component child = [](kit::Renderer& r) { r << "<p>step</p>"_html; };
  const kit::Component body = [](kit::Renderer& r) {
    r << layouts::centeredStyles()
      << "<wa-page><main class=\"main-centered\"><wa-card><p>step</p></wa-card></main></wa-page>"_html;
  };
  const std::string got = kit::renderToString(layouts::CenteredCard("Sign In - Teyo", child));
  EXPECT_EQ(got, kit::renderToString(layouts::Base("Sign In - Teyo", body)));
  EXPECT_NE(got.find("<body>" + styles() +
                     "<wa-page><main class=\"main-centered\"><wa-card><p>step</p></wa-card>"
                     "</main></wa-page></body></html>"),
            std::string::npos)
      << got;
}

TEST(CenteredCard, EmptyChildGivesEmptyCard) {
  const std::string got = kit::renderToString(layouts::CenteredCard("Welcome", kit::Component()));
  EXPECT_NE(got.find("<wa-card></wa-card>"), std::string::npos);
  EXPECT_NE(got.find("<title>Welcome - Teyo Ovel Wallet</title>"), std::string::npos);
}

TEST(CenteredCard, HostileTitleEscaped) {
  const std::string got =
      kit::renderToString(layouts::CenteredCard("<script>alert(1)</script>", kit::Component()));
  EXPECT_NE(got.find("<title>&lt;script&gt;alert(1)&lt;/script&gt; - Teyo Ovel Wallet</title>"),
            std::string::npos);
  EXPECT_EQ(got.find("<script>alert"), std::string::npos);
}

TEST(CenteredStyles, Block) {
  EXPECT_EQ(kit::renderToString(layouts::centeredStyles()), styles());
  const std::string css(layouts::assets::centered_css.view());
  for (const char* rule :
       {".main-centered {", "justify-content: center;", "align-items: center;",
        "box-sizing: border-box;", "max-width: 48ch;", "@media (max-width: 400px)",
        "padding: var(--wa-space-m);", "max-width: 100%;"}) {
    EXPECT_NE(css.find(rule), std::string::npos) << rule;
  }
}

}  // namespace
