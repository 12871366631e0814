/*
 * Renders layouts::Base and checks the document shell: the order of the head, the escaped title,
 * the library scripts and the shared styles. Addresses, versions and digests are put together from
 * the TARNEL_ macros of the build, so the expected tags follow a change made there. scriptTags
 * lists the opening script tags of a page; the tests use it to pin the loading order and to show
 * that a title cannot add a tag. The style tests compare the sheets with the rendered page.
 */
#include "layouts/base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "components/style_rules.h"
#include "layouts_assets.h"
#include "text_search.h"

namespace {

// The macros must be string literals, as the compiler joins them with the text next to them.
const std::string kKitLoader = "https://kit.webawesome.com/" TARNEL_WA_KIT_CODE ".js";
// Ends at the folder, because two files are loaded from it: the library and its preload extension.
const std::string kHtmx = "https://cdn.jsdelivr.net/npm/htmx.org@" TARNEL_HTMX_VERSION "/dist/";
const std::string kD3 = "https://cdn.jsdelivr.net/npm/d3@" TARNEL_D3_VERSION "/dist/d3.min.js";

// The opening tag of a library script that the browser checks against `digest`.
std::string checkedScript(const std::string& src, const char* digest) {
  // The browser can check the digest of a script from another origin only when it is fetched with
  // CORS, hence crossorigin next to integrity. The kit loader has no digest and is spelled out in
  // its test instead.
  return "<script src=\"" + src + "\" integrity=\"" + digest + "\" crossorigin=\"anonymous\">";
}

// Every "<script ...>" opening tag, in order.
std::vector<std::string> scriptTags(const std::string& html) {
  std::vector<std::string> tags;
  // A closing "</script>" does not contain "<script", so it is not listed.
  for (std::size_t pos = 0; (pos = html.find("<script", pos)) != std::string::npos;) {
    // The first '>' is taken as the end of the tag, so the attributes must not hold that character
    // themselves.
    const std::size_t end = html.find('>', pos);
    tags.push_back(html.substr(pos, end - pos + 1));
    pos = end;
  }
  return tags;
}

TEST(Base, HeadThenTheChildAsTheWholeBody) {
  const kit::Component page = [](kit::Renderer& r) { r << "<p>page</p>"_html; };
  struct Case {
    const char* title;
    kit::Component child;
    const char* body;
  };
  // The second child is an empty component, which has to give <body></body> with nothing inside.
  const Case cases[] = {{"Dashboard - Teyo", page, "<p>page</p>"}, {"Welcome", {}, ""}};
  for (const Case& c : cases) {
    const std::string out = kit::renderToString(layouts::Base(c.title, c.child));
    SCOPED_TRACE(out);
    EXPECT_TRUE(out.starts_with(
        R"(<!DOCTYPE html><html lang="en" class="wa-cloak wa-theme-dark wa-dark"><head>)"));
    // The character set first; the shared script and styles after the libraries.
    EXPECT_TRUE(inOrder(
        out, {R"(<head><meta charset="utf-8">)",
              R"(<meta name="viewport" content="width=device-width, initial-scale=1">)",
              R"(<meta name="color-scheme" content="dark light">)",
              "<title>" + std::string(c.title) + " - Teyo Ovel Wallet</title>",
              checkedScript(kD3, TARNEL_D3_SRI) + "</script>",
              "<script>" + std::string(layouts::assets::base_controls_js.view()) + "</script>",
              "<style>" + std::string(layouts::assets::base_tokens_css.view()) +
                  std::string(layouts::assets::base_css.view()) + "</style></head>"}));
    // Pins the whole body: a script or wrapper added by the shell on either side of the child
    // fails here.
    EXPECT_TRUE(out.ends_with("</head><body>" + std::string(c.body) + "</body></html>"));
    EXPECT_EQ(count(out, "<style>"), 1u);
    EXPECT_EQ(count(out, "<body>"), 1u);
  }
}

TEST(Base, TitleIsEscapedAndSuffixed) {
  struct Case {
    const char *title, *want;
  };
  // An empty title still gets the suffix with its leading " - ".
  const Case cases[] = {
      {"", "<title> - Teyo Ovel Wallet</title>"},
      {"Welcome", "<title>Welcome - Teyo Ovel Wallet</title>"},
      {"Fish & Chips <3", "<title>Fish &amp; Chips &lt;3 - Teyo Ovel Wallet</title>"},
      {"</title><script>alert(1)</script>",
       "<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt; - Teyo Ovel Wallet</title>"},
      {"\" onmouseover=\"x'", "<title>&#34; onmouseover=&#34;x&#39; - Teyo Ovel Wallet</title>"},
  };
  for (const Case& c : cases) {
    const std::string out = kit::renderToString(layouts::Base(c.title, kit::Component()));
    EXPECT_NE(out.find(c.want), std::string::npos) << "title \"" << c.title << "\"\n" << out;
    // Five are the four library scripts and the shared inline one.
    EXPECT_EQ(scriptTags(out).size(), 5u) << c.title;  // nothing from the title became a tag
  }
}

TEST(Base, LibraryScriptsInOrderThenTheSharedScript) {
  const std::string out = kit::renderToString(layouts::Base("x", kit::Component()));
  const std::vector<std::string> want = {
      "<script src=\"" + kKitLoader + "\" crossorigin=\"anonymous\">",
      checkedScript(kHtmx + "htmx.min.js", TARNEL_HTMX_SRI),
      checkedScript(kHtmx + "ext/hx-preload.js", TARNEL_HTMX_PRELOAD_SRI),
      checkedScript(kD3, TARNEL_D3_SRI),
      "<script>",  // the shared control script, after the htmx it extends
  };
  // Comparing the full lists means that an added, missing or moved script fails, not just a
  // changed one.
  EXPECT_EQ(scriptTags(out), want);
  // Plain script tags run in document order, which lets the shared script rely on htmx being
  // there. The search covers the whole document, so these two words cannot appear in the inline
  // script or styles either.
  for (const char* attr : {"async", "defer"}) {
    EXPECT_EQ(out.find(attr), std::string::npos) << attr;
  }
  // All of them sit in the head.
  EXPECT_LT(out.rfind("<script"), out.find("</head>"));
}

TEST(Base, KitCodeIsSixteenHexDigits) {
  const std::string code = TARNEL_WA_KIT_CODE;
  // The code is pasted into the loader's address, where a wrong one would still render. A wrong
  // length ends the test before the characters are looked at.
  ASSERT_EQ(code.size(), 16u);
  for (char c : code) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

TEST(Base, LibrariesAreStableReleasesByDefault) {
  // The default build serves the pinned stable releases, each an exact version; a
  // pre-release only when asked for.
  for (const std::string version : {TARNEL_HTMX_VERSION, TARNEL_D3_VERSION}) {
    // Two dots and nothing but digits besides: "1.2.3" passes, while "1.2", "1.2.3-beta" and
    // "latest" fail one check or the other.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  }
}

// The head's one style element: the theme's tokens, then the shared rules.
TEST(BaseStyles, OneWholeBlockWithTheSheetsRules) {
  const std::string out = kit::renderToString(layouts::Base("x", kit::Component()));
  const std::size_t open = out.find("<style>");
  ASSERT_NE(open, std::string::npos);
  const std::size_t close = out.find("</style>", open);
  ASSERT_NE(close, std::string::npos);
  // The 8 is the length of "</style>", so the slice runs from the opening tag through the closing
  // one. The sheets are joined in the order the page has them, tokens first.
  EXPECT_EQ(style_rules::blockMisses(out.substr(open, close + 8 - open),
                                     std::string(layouts::assets::base_tokens_css.view()) +
                                         std::string(layouts::assets::base_css.view())),
            std::vector<std::string>{});
}

TEST(BaseStyles, ClassesAndRulesAgree) {
  const std::vector<std::string> pages = {
      kit::renderToString(layouts::Base("x", kit::Component()))};
  // The sheets are checked one at a time, so each has to agree with the page without help from the
  // other.
  for (kit::Html css : {layouts::assets::base_tokens_css, layouts::assets::base_css}) {
    EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(css.view()), pages),
              std::vector<std::string>{});
  }
}

// The decisions every page rests on: the brand colour, the rail's width, a
// page at least the window's height, and a pointer only over what a click
// acts on.
TEST(BaseStyles, BrandRailHeightAndPointer) {
  // An element with hx-get or hx-post but no trigger of its own acts on a click, except forms and
  // fields, which htmx sends on submit or change. With hx-trigger given, the value must contain
  // "click": "click once" gets the pointer, "load" does not.
  EXPECT_EQ(
      style_rules::misses(
          layouts::assets::base_css.view(),
          {
              {"", ":root", "--wa-color-primary", "#17c2ff"},
              {"", ":root", "--sidebar-width", "64px"},
              {"", "html", "min-height", "100%"},
              {"", "body", "cursor", "default"},
              {"", "[onclick]", "cursor", "pointer"},
              {"", ":is([hx-get], [hx-post]):not([hx-trigger], form, input, select, textarea)",
               "cursor", "pointer"},
              {"", ":is([hx-get], [hx-post])[hx-trigger*='click']", "cursor", "pointer"},
          }),
      std::vector<std::string>{});
}

}  // namespace
