/*
 * Renders the centered card layout and its styles, and checks the markup around the child, the
 * escaped title and the rules the card depends on. The layout builds on the Base document, so its
 * title suffix and closing tags are part of the expected text. The style tests compare the sheet
 * with what the layout renders.
 */
#include "layouts/centered.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/style_rules.h"
#include "layouts_assets.h"

namespace {

// Renders the style block as the layout does, so the expected body follows a change of the sheet.
std::string styles() { return kit::renderToString(layouts::centeredStyles()); }

TEST(CenteredCard, BaseDocumentAroundOneCard) {
  const kit::Component child = [](kit::Renderer& r) { r << "<p>step</p>"_html; };
  const std::string got = kit::renderToString(layouts::CenteredCard("Sign In - Teyo", child));
  EXPECT_EQ(got.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(got.find("<title>Sign In - Teyo - Teyo Ovel Wallet</title>"), std::string::npos);
  // Written without gaps from body to the end of the document: the style block comes first in the
  // body, then one card with the child alone in it.
  EXPECT_NE(got.find("<body>" + styles() +
                     "<wa-page><main class=\"main-centered\"><wa-card><p>step</p></wa-card>"
                     "</main></wa-page></body></html>"),
            std::string::npos)
      << got;
}

TEST(CenteredCard, EmptyChildGivesEmptyCard) {
  // The card stays when there is nothing to put in it.
  const std::string got = kit::renderToString(layouts::CenteredCard("Welcome", kit::Component()));
  EXPECT_NE(got.find("<wa-card></wa-card>"), std::string::npos);
  EXPECT_NE(got.find("<title>Welcome - Teyo Ovel Wallet</title>"), std::string::npos);
}

TEST(CenteredCard, HostileTitleEscaped) {
  const std::string got =
      kit::renderToString(layouts::CenteredCard("<script>alert(1)</script>", kit::Component()));
  EXPECT_NE(got.find("<title>&lt;script&gt;alert(1)&lt;/script&gt; - Teyo Ovel Wallet</title>"),
            std::string::npos);
  // The document has scripts of its own, so the search is for the start of the title's script, not
  // for a script tag.
  EXPECT_EQ(got.find("<script>alert"), std::string::npos);
}

TEST(CenteredStyles, OneWholeBlockWithTheSheetsRules) {
  EXPECT_EQ(style_rules::blockMisses(styles(), layouts::assets::centered_css.view()),
            std::vector<std::string>{});
}

TEST(CenteredStyles, ClassesAndRulesAgree) {
  const kit::Component child = [](kit::Renderer& r) { r << "<p>step</p>"_html; };
  // One page is enough here, as the layout has no tab or other state that changes its classes.
  EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(layouts::assets::centered_css.view()),
                                       {kit::renderToString(layouts::CenteredCard("x", child))}),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: the card fills a narrow
// screen rather than leave it.
TEST(CenteredStyles, TheCardFitsNarrowScreens) {
  // With border-box, padding counts as part of the width, so it cannot push the box past the
  // screen's edge. The last entry must sit inside the media rule for narrow screens.
  EXPECT_EQ(style_rules::misses(
                layouts::assets::centered_css.view(),
                {
                    {"", ".main-centered wa-card", "width", "100%"},
                    {"", ".main-centered", "box-sizing", "border-box"},
                    {"@media (max-width: 400px)", ".main-centered wa-card", "max-width", "100%"},
                }),
            std::vector<std::string>{});
}

}  // namespace
