/*
 * Checks the sidebar at two levels: the lists of SidebarItem values built for a tab key, and the
 * links rendered from them. kActiveCases drives both levels, so the list flags and the rendered
 * "active" class are held to the same answers. Primary entries become htmx links that swap the
 * dashboard content, while the settings entry is a plain link in its own section. The remaining
 * tests feed hand-made items to NavigationLink to cover badges, escaping and URL schemes.
 */
#include "components/sidebar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_search.h"

namespace {

using components::SidebarItem;

// Expected markup of a primary link without a badge. The arguments are pasted in unescaped, so
// pass only text that needs no escaping. The space before "</a>" belongs to the output: a badge,
// when there is one, comes right after it.
std::string primaryLink(const std::string& href, const std::string& cls, const std::string& icon,
                        const std::string& label) {
  return "<a href=\"" + href + "\" class=\"" + cls + "\" hx-get=\"" + href +
         "\" hx-target=\"#dashboard-content\" hx-swap=\"outerHTML\" hx-push-url=\"true\""
         " preload=\"mousedown\" hx-preload=\"mousedown\"><wa-icon name=\"" +
         icon + "\"></wa-icon> " + label + " </a>";
}

TEST(DefaultSidebarItems, Entries) {
  struct Want {
    const char *id, *icon, *label, *href;
  };
  const Want want[] = {
      {"overview", "house", "Overview", "/dashboard?tab=overview"},
      {"transactions", "right-left", "Transactions", "/dashboard?tab=transactions"},
      {"tokens", "wallet", "Tokens", "/dashboard?tab=tokens"},
      {"nfts", "images", "NFTs", "/dashboard?tab=nfts"},
      {"activity", "clock-rotate-left", "Activity", "/dashboard?tab=activity"},
  };
  const std::vector<SidebarItem> got = components::DefaultSidebarItems("");
  // Must stop the test on a mismatch, because the loop below indexes want by got's size.
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(want[i].id);
    EXPECT_EQ(got[i].ID, want[i].id);
    EXPECT_EQ(got[i].Icon, want[i].icon);
    EXPECT_EQ(got[i].Label, want[i].label);
    EXPECT_EQ(got[i].Href, want[i].href);
    EXPECT_TRUE(got[i].Badge.empty());
  }

  const std::vector<SidebarItem> secondary = components::SecondarySidebarItems("");
  ASSERT_EQ(secondary.size(), 1u);
  EXPECT_EQ(secondary[0].ID, "settings");
  EXPECT_EQ(secondary[0].Icon, "gear");
  EXPECT_EQ(secondary[0].Label, "Settings");
  EXPECT_EQ(secondary[0].Href, "/settings");
  EXPECT_FALSE(secondary[0].Active);
  EXPECT_TRUE(secondary[0].Badge.empty());
}

// Which entry is active for each tab key: exact and case-sensitive.
struct ActiveCase {
  const char* tab;
  const char* want;  // the active entry's ID, "" for none
};
// Both table tests read these rows. A non-empty want has to be an entry's ID, since the markup
// test derives the expected href from it: "tokens" becomes "/dashboard?tab=tokens", and "settings"
// is the one exception. Only the empty key falls back to overview; a key with different case or a
// stray space selects nothing.
const ActiveCase kActiveCases[] = {
    {"", "overview"},
    {"overview", "overview"},
    {"transactions", "transactions"},
    {"tokens", "tokens"},
    {"nfts", "nfts"},
    {"activity", "activity"},
    {"settings", "settings"},
    {"Overview", ""},
    {"Tokens", ""},
    {"Settings", ""},
    {"unknown", ""},
    {" overview", ""},
    {"tokens ", ""},
    {"<script>alert(1)</script>", ""},
};

TEST(SidebarItems, ActiveEntry) {
  for (const ActiveCase& c : kActiveCases) {
    SCOPED_TRACE(std::string("tab \"") + c.tab + "\"");
    std::vector<SidebarItem> all = components::DefaultSidebarItems(c.tab);
    // The two lists are joined so that the count below covers both; an entry active in each list
    // at once would give 2.
    for (const SidebarItem& s : components::SecondarySidebarItems(c.tab)) all.push_back(s);
    std::string active;
    int n = 0;
    for (const SidebarItem& s : all) {
      if (s.Active) {
        active = s.ID;
        ++n;
      }
    }
    EXPECT_EQ(active, c.want);
    // The ID alone is not enough: with two active entries, active would hold just the last one and
    // could still match.
    EXPECT_EQ(n, std::string(c.want).empty() ? 0 : 1);
  }
}

TEST(NavigationItems, ActiveClassFollowsTheTable) {
  for (const ActiveCase& c : kActiveCases) {
    SCOPED_TRACE(std::string("tab \"") + c.tab + "\"");
    const std::string out = kit::renderToString(components::NavigationItems(c.tab));
    std::string active;
    int n = 0;
    // Advancing pos by one steps past the start of the last match; without it, find would return
    // the same link forever.
    for (std::size_t pos = 0;
         (pos = out.find("class=\"nav-item active\"", pos)) != std::string::npos; ++pos) {
      // Searches backwards because href comes before class in the tag. The 6 is the length of
      // href=" and puts the index on the first character of the value, so the active tokens link
      // yields "/dashboard?tab=tokens". If class were written first, this would pick up the
      // previous link's href.
      const std::size_t href = out.rfind("href=\"", pos) + 6;
      active = out.substr(href, out.find('"', href) - href);
      ++n;
    }
    const std::string want = c.want;
    if (want.empty()) {
      EXPECT_EQ(n, 0);
    } else {
      EXPECT_EQ(n, 1);
      EXPECT_EQ(active, want == "settings" ? "/settings" : "/dashboard?tab=" + want);
    }
    EXPECT_EQ(out.find("<script"), std::string::npos);  // a tab key never becomes markup
  }
}

TEST(NavigationItems, PrimaryLinksInTableOrderThenThePlainSettingsSection) {
  const std::string out = kit::renderToString(components::NavigationItems("tokens"));
  // Each primary link loads its tab into the dashboard content.
  for (const SidebarItem& item : components::DefaultSidebarItems("tokens")) {
    // The class value is matched with its closing quote, so an inactive entry that was rendered as
    // "nav-item active" does not pass.
    EXPECT_TRUE(contains(out, primaryLink(item.Href, item.Active ? "nav-item active" : "nav-item",
                                          item.Icon, item.Label)))
        << item.ID << "\n"
        << out;
  }
  EXPECT_TRUE(
      inOrder(out, {R"(href="/dashboard?tab=overview")", R"(href="/dashboard?tab=transactions")",
                    R"(href="/dashboard?tab=tokens")", R"(href="/dashboard?tab=nfts")",
                    R"(href="/dashboard?tab=activity")",
                    R"(<div class="nav-section"><div class="nav-section-title">Settings</div>)",
                    R"(href="/settings")"}))
      << out;
  // Unlike the primary links, this one has no hx- attributes and no space before "</a>". Using
  // ends_with also shows that nothing follows the section.
  EXPECT_TRUE(
      out.ends_with(R"(<a href="/settings" class="nav-item"><wa-icon name="gear"></wa-icon>)"
                    " Settings</a></div>"))
      << out;
  // Five primary links plus settings make six anchors, but only five carry hx-get, so settings
  // stays an ordinary navigation.
  EXPECT_EQ(count(out, "<a "), 6u);
  EXPECT_EQ(count(out, " hx-get="), 5u);
}

TEST(NavigationItems, SettingsLinkIsAPlainActiveLink) {
  const std::string out = kit::renderToString(components::NavigationItems("settings"));
  EXPECT_NE(out.find("<div class=\"nav-section\"><div class=\"nav-section-title\">Settings</div>"
                     "<a href=\"/settings\" class=\"nav-item active\"><wa-icon name=\"gear\">"
                     "</wa-icon> Settings</a></div>"),
            std::string::npos)
      << out;
}

TEST(NavigationItems, MatchesTheBuilderEntries) {
  // The three keys cover the default entry, a named primary entry, and a key that leaves all
  // primary links inactive.
  for (const char* tab : {"", "nfts", "settings"}) {
    SCOPED_TRACE(tab);
    std::string fromItems;
    for (const SidebarItem& item : components::DefaultSidebarItems(tab)) {
      fromItems += kit::renderToString(components::NavigationLink(item));
    }
    const std::string out = kit::renderToString(components::NavigationItems(tab));
    // The output has to begin with the joined links exactly, so a wrapper or separator between
    // them would fail; the settings section comes after this prefix.
    EXPECT_EQ(out.substr(0, fromItems.size()), fromItems);
  }
}

TEST(NavigationLink, BadgeOnlyWhenSetAfterTheLabel) {
  struct Case {
    const char* badge;
    bool shown;
  };
  const Case cases[] = {{"3", true}, {"", false}};
  for (const Case& c : cases) {
    // Fields are given by position: ID, Icon, Label, Href, Active, Badge.
    const SidebarItem item{"activity", "bell", "Alerts", "/dashboard?tab=activity", false, c.badge};
    const std::string out = kit::renderToString(components::NavigationLink(item));
    SCOPED_TRACE(std::string("badge \"") + c.badge + "\"\n" + out);
    EXPECT_TRUE(out.starts_with(
        R"(<a href="/dashboard?tab=activity" class="nav-item" hx-get="/dashboard?tab=activity")"));
    EXPECT_TRUE(contains(out, R"(<wa-icon name="bell"></wa-icon> Alerts )"));
    // For the empty badge both this search and the next must find nothing, so an empty wa-badge
    // element fails too.
    EXPECT_EQ(contains(out, R"(Alerts <wa-badge variant="danger" pill>3</wa-badge></a>)"), c.shown);
    EXPECT_EQ(contains(out, "<wa-badge"), c.shown);
    EXPECT_EQ(count(out, "</a>"), 1u);
  }
}

TEST(NavigationLink, HostileValuesEscaped) {
  const SidebarItem item{
      "x",  "\" onmouseover=\"alert(1)",   "<script>alert(1)</script>", "/a?b=1&c=\"2\"",
      true, "<img src=x onerror=alert(1)>"};
  const std::string out = kit::renderToString(components::NavigationLink(item));
  // The third string uses the delimiter x because its text contains )" after alert(1), which would
  // end a plain raw string early.
  const char* escaped[] = {
      R"(<a href="/a?b=1&amp;c=&#34;2&#34;" )",
      R"( hx-get="/a?b=1&amp;c=&#34;2&#34;" )",
      R"x(<wa-icon name="&#34; onmouseover=&#34;alert(1)"></wa-icon>)x",
      "</wa-icon> &lt;script&gt;alert(1)&lt;/script&gt; <wa-badge",
      R"(<wa-badge variant="danger" pill>&lt;img src=x onerror=alert(1)&gt;</wa-badge>)",
  };
  for (const char* want : escaped) EXPECT_TRUE(contains(out, want)) << want << "\n" << out;
  EXPECT_FALSE(contains(out, "<script")) << out;
  EXPECT_FALSE(contains(out, "<img")) << out;
  EXPECT_FALSE(contains(out, "\" onmouseover")) << out;
  // Carries a badge like the hostile item does, since a badge adds an element and the two shapes
  // could not match without it.
  const SidebarItem plain{"x", "bell", "Alerts", "/a", true, "3"};
  EXPECT_EQ(markupShape(out), markupShape(kit::renderToString(components::NavigationLink(plain))));
}

TEST(NavigationLink, UnsafeSchemesReplaced) {
  struct Case {
    const char *href, *want;
  };
  // The scheme is matched whatever its case, and the replacement takes the place of the whole URL,
  // not just its scheme. An https URL and a relative path come through unchanged.
  const Case cases[] = {
      {"javascript:alert(1)", "about:invalid#blocked"},
      {"JavaScript:alert(1)", "about:invalid#blocked"},
      {"data:text/html,<script>alert(1)</script>", "about:invalid#blocked"},
      {"https://example.com/x", "https://example.com/x"},
      {"/dashboard?tab=nfts", "/dashboard?tab=nfts"},
  };
  for (const Case& c : cases) {
    const SidebarItem item{"x", "house", "X", c.href, false, ""};
    const std::string out = kit::renderToString(components::NavigationLink(item));
    EXPECT_NE(out.find(std::string("<a href=\"") + c.want + "\""), std::string::npos)
        << c.href << "\n"
        << out;
    // htmx sends its request to hx-get rather than href, so the replacement has to reach both
    // attributes.
    EXPECT_NE(out.find(std::string(" hx-get=\"") + c.want + "\""), std::string::npos)
        << c.href << "\n"
        << out;
  }
}

TEST(SidebarItems, FreshListsOnEveryCall) {
  std::vector<SidebarItem> first = components::DefaultSidebarItems("tokens");
  first[0].Label = "CHANGED";
  // Index 2 is tokens, the active entry for this key. After the edits first has four entries and
  // no active one, while the second call must again give five with tokens active.
  first[2].Active = false;
  first.pop_back();
  std::vector<SidebarItem> second = components::DefaultSidebarItems("tokens");
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(second[0].Label, "Overview");
  EXPECT_TRUE(second[2].Active);

  std::vector<SidebarItem> s1 = components::SecondarySidebarItems("settings");
  s1[0].Href = "CHANGED";
  EXPECT_EQ(components::SecondarySidebarItems("settings")[0].Href, "/settings");
}

}  // namespace
