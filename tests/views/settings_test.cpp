/*
 * Checks the settings page as a whole: the time, date and text formatters, which tab is marked,
 * the order of the page's parts, its stylesheet and script, and how awkward data comes out. Page
 * tests take a clock fixed at kNow from FixedClockTest, render the full page to one string and
 * walk through it by position. Formatter tests pass their times in, and those that depend on the
 * time zone create a ScopedTZ before they build a local time. Style checks expect an empty list of
 * misses, so a failure prints what is wrong.
 */
#include "views/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "components/style_rules.h"
#include "views/settings_test_util.h"
#include "views_assets.h"

namespace {

using namespace settingstest;

// ---- formatRelativeTime ----

struct AgoCase {
  const char* name;
  // Distance back from kNow; a negative value is a time still ahead.
  TimePoint::duration ago;
  const char* want;
};

TEST(FormatRelativeTime, StepsAtEachUnit) {
  // Most rows stand on either side of a step. Values round down, so 119 s is still 1 minute. Days
  // run up to 13 and weeks start at 14 days; there are no months or years, so 365 / 7 gives 52
  // weeks.
  const AgoCase cases[] = {
      {"0 s", seconds(0), "Just now"},
      {"59 s", seconds(59), "Just now"},
      {"59.999 s", std::chrono::milliseconds(59999), "Just now"},
      {"60 s", seconds(60), "1 minute ago"},
      {"119 s", seconds(119), "1 minute ago"},
      {"120 s", seconds(120), "2 minutes ago"},
      {"59 min 59 s", minutes(59) + seconds(59), "59 minutes ago"},
      {"1 h", hours(1), "1 hour ago"},
      {"23 h 59 min", hours(23) + minutes(59), "23 hours ago"},
      {"24 h", hours(24), "1 day ago"},
      {"47 h", hours(47), "1 day ago"},
      {"48 h", hours(48), "2 days ago"},
      {"13 d 23 h", hours(13 * 24 + 23), "13 days ago"},
      {"14 d", hours(14 * 24), "2 weeks ago"},
      {"20 d", hours(20 * 24), "2 weeks ago"},
      {"21 d", hours(21 * 24), "3 weeks ago"},
      {"365 d", hours(365 * 24), "52 weeks ago"},
      {"5 min ahead", -minutes(5), "Just now"},
      {"a year ahead", -hours(365 * 24), "Just now"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(views::formatRelativeTime(kNow - c.ago, kNow), c.want) << c.name;
  }
}

TEST(FormatRelativeTime, ExtremeClockValuesDoNotOverflow) {
  // The distance between these two does not fit the signed count of a duration, so a plain hi - lo
  // would overflow.
  constexpr TimePoint lo = TimePoint::min(), hi = TimePoint::max();
  // (2^64 - 1) ns = 18446744073 s = 213503 whole days = 30500 weeks.
  EXPECT_EQ(views::formatRelativeTime(lo, hi), "30500 weeks ago");
  // The opposite order would overflow downwards; a time ahead of now has to be recognised without
  // that subtraction.
  EXPECT_EQ(views::formatRelativeTime(hi, lo), "Just now");
}

TEST(FormatRelativeTime, FourteenCalendarDaysOverSpringForwardAreThirteenDays) {
  // A POSIX rule string, which needs no zone database: clocks change on the second Sunday of March
  // and the first Sunday of November. It must be set before localTime runs.
  ScopedTZ tz("EST5EDT,M3.2.0,M11.1.0");  // clocks go forward on 10 March 2024
  TimePoint now = localTime(2024, 3, 20);
  TimePoint twoWeeksBack = localTime(2024, 3, 6);
  // One hour is lost, which leaves 335 h, and 335 / 24 rounds down to 13. The function counts
  // elapsed time and not calendar days.
  EXPECT_EQ(now - twoWeeksBack, hours(14 * 24 - 1));
  EXPECT_EQ(views::formatRelativeTime(twoWeeksBack, now), "13 days ago");
  // Away from the change the same span is two weeks.
  EXPECT_EQ(views::formatRelativeTime(localTime(2024, 4, 6), localTime(2024, 4, 20)),
            "2 weeks ago");
}

// Adds nothing to the fixture; it gives the clock test a suite name of its own.
class SettingsClock : public FixedClockTest {};

TEST_F(SettingsClock, OneArgumentFormReadsTheReplaceableClock) {
  EXPECT_EQ(views::settingsNow(), kNow);
  EXPECT_EQ(views::formatRelativeTime(kNow - hours(2)), "2 hours ago");
  // A null clock puts the system clock back, so this comes after the checks that rely on kNow.
  views::setSettingsClock(nullptr);
  // The system clock again: kNow lies in the past.
  EXPECT_GT(views::settingsNow(), kNow);
}

// ---- formatDate ----

TEST(FormatDate, UsesTheLocalCalendarFarFromUTC) {
  struct Case {
    const char* tz;
    int y, mo, d, h, mi;
    const char* want;
  };
  // POSIX zone strings count hours west of UTC, so HST10 is UTC-10 and <+14>-14 is UTC+14. Far
  // from UTC, a date taken from UTC would be a day off near midnight.
  const Case cases[] = {
      {"HST10", 2025, 1, 1, 0, 0, "Jan 1, 2025"},
      {"HST10", 2024, 12, 31, 12, 0, "Dec 31, 2024"},
      {"HST10", 2024, 2, 29, 12, 0, "Feb 29, 2024"},
      // 09:30 UTC the next day: the local date stays the 31st.
      {"HST10", 2024, 12, 31, 23, 30, "Dec 31, 2024"},
      {"HST10", 2024, 3, 5, 8, 0, "Mar 5, 2024"},
      // 10:30 UTC the day before.
      {"<+14>-14", 2025, 1, 1, 0, 30, "Jan 1, 2025"},
      {"<+14>-14", 2024, 10, 31, 23, 30, "Oct 31, 2024"},
  };
  for (const auto& c : cases) {
    // Created inside the loop and before localTime, so that building the moment and formatting it
    // use the same zone.
    ScopedTZ tz(c.tz);
    EXPECT_EQ(views::formatDate(localTime(c.y, c.mo, c.d, c.h, c.mi)), c.want)
        << c.tz << " " << c.want;
  }
}

TEST(FormatDate, EveryMonthHasItsAbbreviation) {
  ScopedTZ tz("UTC0");
  const char* want[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 1; m <= 12; ++m) {
    // Months count from 1 and the array from 0, hence m - 1. The day has no leading zero.
    EXPECT_EQ(views::formatDate(localTime(2023, m, 9)), std::string(want[m - 1]) + " 9, 2023");
  }
}

TEST(FormatDate, AMomentJustBefore1970KeepsItsDay) {
  ScopedTZ tz("UTC0");
  // Cutting -0.5 s towards zero would give second 0 and so Jan 1, 1970. It has to round down to -1
  // s, which is 23:59:59 on the day before.
  TimePoint t = TimePoint{} - std::chrono::milliseconds(500);
  EXPECT_EQ(views::formatDate(t), "Dec 31, 1969");
}

// ---- itoa and formatEvents ----

TEST(Itoa, DecimalWithSignAndNoGrouping) {
  // The smallest value matters because its magnitude, 9223372036854775808, does not fit in
  // int64_t, so making it positive first would overflow.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {1000, "1000"},
      {-5, "-5"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& [n, want] : cases) EXPECT_EQ(views::itoa(n), want);
}

TEST(FormatEvents, AllOnlyForExactlyOneStar) {
  // A star becomes "All" only as the sole entry. Otherwise the entries are joined with ", " as
  // they stand, even when a star is among them or appears twice, and an empty list gives empty
  // text.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"*"}, "All"},
      {{"*", "transaction.*"}, "*, transaction.*"},
      {{"transaction.*"}, "transaction.*"},
      {{}, ""},
      {{"**"}, "**"},
      {{"*", "*"}, "*, *"},
  };
  for (const auto& [events, want] : cases) EXPECT_EQ(views::formatEvents(events), want);
}

// ---- the page ----

class SettingsPageTest : public FixedClockTest {
 protected:
  models::SettingsData data = models::DefaultSettingsData(kNow);
  // Renders the complete document, layout included, with the given string as the requested tab. It
  // reads data at the time of the call, so changes must come first.
  std::string page(std::string_view tab) { return render(views::SettingsPage(data, tab)); }
};

TEST_F(SettingsPageTest, MarksOnlyTheTabNamedExactly) {
  struct Case {
    std::string_view tab;
    const char* want;  // nullptr: no tab marked
  };
  // An empty name means the profile tab, but an unknown one does not fall back to it: nothing is
  // marked. Case and trailing spaces count.
  const Case cases[] = {
      {"", "profile"},
      {"profile", "profile"},
      {"devices", "devices"},
      {"oauth", "oauth"},
      {"notifications", "notifications"},
      {"emails", "emails"},
      {"phones", "phones"},
      {"developer", "developer"},
      {"Profile", nullptr},
      {"billing", nullptr},
      {"\"><b>", nullptr},
      {"profile ", nullptr},
  };
  for (const auto& c : cases) {
    std::string html = page(c.tab);
    SCOPED_TRACE(std::string(c.tab));
    // The leading space and the closing bracket restrict this to a bare attribute at the end of a
    // tag. The group's active="..." and the layout's class "nav-item active" do not match.
    EXPECT_EQ(count(html, " active>"), c.want ? 1u : 0u);
    // The group names the same panel, or none.
    if (c.want) {
      EXPECT_TRUE(contains(html, "<wa-tab panel=\"" + std::string(c.want) + "\" active>"));
      EXPECT_TRUE(contains(
          html, R"h(<wa-tab-group class="settings-tabs" active=")h" + std::string(c.want) + "\">"));
    } else {
      EXPECT_TRUE(contains(html, R"h(<wa-tab-group class="settings-tabs">)h"));
    }
    // The requested name is never echoed, not even the one made of markup.
    EXPECT_FALSE(contains(html, "<b>"));
    // All panels and dialogs are rendered whichever tab is asked for; the name changes only the
    // marking.
    EXPECT_EQ(count(html, "<wa-tab-panel name="), 7u);
    EXPECT_EQ(count(html, "<wa-dialog "), 5u);
    // The count starts at the end of the head, so scripts in the head do not enter it.
    EXPECT_EQ(count(html.substr(html.find("</head>")), "<script>"), 1u);  // the page's own
  }
}

TEST_F(SettingsPageTest, FrameInOrder) {
  std::string html = page("developer");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_TRUE(contains(html, "<title>Settings - Teyo - Teyo Ovel Wallet</title>"));
  // The layout highlights its Settings link and shows the fixed user.
  EXPECT_TRUE(contains(html, R"h(<a href="/settings" class="nav-item active">)h"));
  EXPECT_TRUE(contains(html, "teyo1x9f...7k2m"));

  // The layout's main area holds the page's content and nothing else.
  const std::size_t open = html.find("<main>");
  const std::size_t close = html.find("</main>");
  // Both positions are used in arithmetic below, so a missing tag must stop the test here.
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(close, std::string::npos);
  // The 6 is the length of "<main>", so the piece starts right after the tag and ends before its
  // closing one.
  const std::string main = html.substr(open + 6, close - open - 6);
  EXPECT_TRUE(main.starts_with("<style>"));
  EXPECT_EQ(count(main, "<style>"), 1u);

  // Then, in this order: the header, the tab group with its seven tabs, the
  // seven panels each holding its tab, the five dialogs and the script.
  const std::string kHeader =
      R"h(</style> <header class="page-header"><div class="wa-stack wa-gap-2xs">)h"
      R"h(<span class="wa-heading-xl">Settings</span> )h"
      R"h(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Manage your account preferences and security</span></div></header>)h"
      R"h(<div class="settings-container"><wa-tab-group class="settings-tabs" active="developer">)h";
  const std::string kTabs =
      R"h(<wa-tab panel="profile"><wa-icon name="user"></wa-icon> Profile</wa-tab> )h"
      R"h(<wa-tab panel="devices"><wa-icon name="laptop"></wa-icon> Devices</wa-tab> )h"
      R"h(<wa-tab panel="oauth"><wa-icon name="key"></wa-icon> OAuth</wa-tab> )h"
      R"h(<wa-tab panel="notifications"><wa-icon name="bell"></wa-icon> Notifications</wa-tab> )h"
      R"h(<wa-tab panel="emails"><wa-icon name="envelope"></wa-icon> Emails</wa-tab> )h"
      R"h(<wa-tab panel="phones"><wa-icon name="phone"></wa-icon> Phone Numbers</wa-tab> )h"
      R"h(<wa-tab panel="developer" active><wa-icon name="code"></wa-icon> Developer</wa-tab>)h";
  // Searching for both strings joined shows that the tabs follow the group's opening tag with
  // nothing between. From here on, at marks the end of what has been checked.
  std::size_t at = main.find(kHeader + kTabs);
  ASSERT_NE(at, std::string::npos);
  at += kHeader.size() + kTabs.size();
  // Each panel opens after a single space and begins with its own tab.
  const std::pair<const char*, const char*> kPanels[] = {
      {"profile", R"h(<div class="wa-stack wa-gap-xl"><div class="form-section">)h"},
      {"devices",
       R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank">)h"
       R"h(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-m">Linked Devices)h"},
      {"oauth", R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank">)h"
                R"h(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-m">OAuth Settings)h"},
      {"notifications", R"h(<div class="wa-stack wa-gap-xl"><div class="wa-stack wa-gap-2xs">)h"
                        R"h(<span class="wa-heading-m">Notification Preferences)h"},
      {"emails",
       R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank">)h"
       R"h(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-m">Email Addresses)h"},
      {"phones", R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank">)h"
                 R"h(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-m">Phone Numbers)h"},
      {"developer", R"h(<div class="wa-stack wa-gap-xl"><div class="wa-stack wa-gap-2xs">)h"
                    R"h(<span class="wa-heading-m">Developer Settings)h"},
  };
  for (const auto& [name, begins] : kPanels) {
    SCOPED_TRACE(name);
    const std::string opening = std::string(" <wa-tab-panel name=\"") + name + "\">" + begins;
    // Compares at exactly this position instead of searching, so anything other than the one space
    // between two panels fails. The message prints the next 120 characters to show what is there.
    ASSERT_EQ(main.compare(at, opening.size(), opening), 0) << main.substr(at, 120);
    // The first closing tag ends this panel because panels are not nested.
    at = main.find("</wa-tab-panel>", at);
    ASSERT_NE(at, std::string::npos);
    at += std::string_view("</wa-tab-panel>").size();
  }
  // The loop has accounted for seven, so an equal count means there is no panel anywhere else in
  // the main area.
  EXPECT_EQ(count(main, "<wa-tab-panel "), 7u);
  const std::string kAfterPanels = "</wa-tab-group></div><wa-dialog ";
  // After the last panel the tab group closes, then the container, and the first dialog starts at
  // once.
  ASSERT_EQ(main.compare(at, kAfterPanels.size(), kAfterPanels), 0) << main.substr(at, 120);
  // The dialogs sit outside the container, in order, a space between each.
  std::size_t previous = at;
  for (const char* id : {"add-email-dialog", "add-phone-dialog", "add-device-dialog",
                         "generate-key-dialog", "add-webhook-dialog"}) {
    // Searching from the end of the previous dialog keeps the ids in order.
    std::size_t d = main.find(std::string(" id=\"") + id + "\"", previous);
    ASSERT_NE(d, std::string::npos) << id;
    // Backwards from the id gives the tag that holds it; forwards from the previous end gives the
    // next dialog. They are equal only if no other dialog stands between.
    EXPECT_EQ(main.rfind("<wa-dialog ", d), main.find("<wa-dialog ", previous)) << id;
    previous = main.find("</wa-dialog>", d);
    ASSERT_NE(previous, std::string::npos) << id;
    // Moves past the closing tag, so previous points at the character after the dialog. It must be
    // the space, and the script starts one further on.
    previous += std::string_view("</wa-dialog>").size();
    EXPECT_EQ(main[previous], ' ') << id;
  }
  // Last, the page script.
  EXPECT_EQ(main.find("<script>"), previous + 1);
  // The script begins right after the last dialog and is the only one, so ending here means
  // nothing follows it.
  EXPECT_TRUE(main.ends_with("</script>"));
  EXPECT_EQ(count(main, "<script>"), 1u);
}

TEST(SettingsStyles, OneWholeBlockWithTheSheetsRules) {
  EXPECT_EQ(
      style_rules::blockMisses(render(views::settingsStyles()), views::assets::settings_css.view()),
      std::vector<std::string>{});
}

// The classes the page sets and the rules it carries agree both ways: each
// class of its own (the release's "wa-" ones aside) is styled by a sheet on
// the page, and each class or id the settings sheet names is one the page or
// its script uses.
TEST_F(SettingsPageTest, ClassesAndRulesAgree) {
  // Any tab would do, since every panel is in the page and its classes with it.
  const std::string html = page("profile");
  // The whole rendered style block is found as one piece, and once.
  EXPECT_EQ(count(html, render(views::settingsStyles())), 1u);
  EXPECT_EQ(
      style_rules::disagreements(style_rules::Sheet(views::assets::settings_css.view()), {html}),
      std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: text colours that keep their
// contrast and tabs that all stay in view.
TEST(SettingsStyles, ReadableColoursAndReachableTabs) {
  // A rule that is absent or has another value would be listed as a miss. Each row ends with
  // selector, property and value.
  EXPECT_EQ(style_rules::misses(
                views::assets::settings_css.view(),
                {
                    // The primary cyan reads 2:1 as link text on a light page.
                    {"", ":root:not(.wa-dark) .settings-tabs wa-callout a", "color",
                     "var(--wa-color-brand-on-quiet) !important"},
                    {"", ".settings-failure", "color", "var(--wa-color-danger-on-quiet)"},
                    // The mono strip's text and ground come as a pair from the theme.
                    {"", ".api-key-display", "background", "var(--mono-strip-background)"},
                    {"", ".api-key-display", "color", "var(--mono-strip-color)"},
                    {"", "wa-tab-group.settings-tabs::part(tabs)", "flex-wrap", "wrap"},
                }),
            std::vector<std::string>{});
}

TEST(SettingsScripts, OneScriptElementThatCannotEndEarly) {
  const std::string got = render(views::settingsScripts());
  EXPECT_TRUE(got.starts_with("<script>"));
  EXPECT_TRUE(got.ends_with("</script>"));
  // Without the closing bracket the search would also find a script tag that carries attributes.
  EXPECT_EQ(count(got, "<script"), 1u);
  EXPECT_EQ(count(got, "</script"), 1u);
  // Nothing in the script's text could end its element early.
  EXPECT_FALSE(contains(views::assets::settings_js.view(), "</"));
}

// ---- hostile data ----

// Every request site of the page says, in words, what a refusal means: the
// page script shows that text beside it. Fifteen kinds of site, the sample data's
// rows each counted once per row.
TEST_F(SettingsPageTest, EveryRequestCarriesItsFailureText) {
  const std::string html = page("profile");
  std::map<std::string, int> texts;
  int sites = 0;
  // The condition both finds the next tag and tests for the end; ++at steps past its "<" so that
  // the same tag is not found twice.
  for (std::size_t at = 0; (at = html.find("<wa-", at)) != std::string::npos; ++at) {
    // Runs up to the first ">" and leaves it out. This relies on attribute values having that
    // character escaped, or the tag would be cut short.
    const std::string tag = html.substr(at, html.find('>', at) - at);
    // The space before each name makes sure that a whole attribute is matched, not the tail of a
    // longer one.
    if (!contains(tag, " hx-post=") && !contains(tag, " hx-delete=")) continue;
    ++sites;
    // The bracket cut off above is put back so that attrOfTag is given a complete tag.
    auto failure = attrOfTag(tag + ">", "<wa-", "data-failure");
    ASSERT_TRUE(failure.has_value()) << tag;
    EXPECT_TRUE(failure->starts_with("Couldn't ")) << tag;
    ++texts[unescapeHTML(*failure)];
  }
  // Row actions count once per sample row: 4 devices, 3 emails with two actions each, 12
  // notification switches. Adding a sample row or a request changes these numbers.
  EXPECT_EQ(texts, (std::map<std::string, int>{
                       {"Couldn't save your changes", 1},
                       {"Couldn't remove this device", 4},
                       {"Couldn't resend the verification email", 3},
                       {"Couldn't remove this email address", 3},
                       {"Couldn't send the test SMS", 2},
                       {"Couldn't remove this phone number", 2},
                       {"Couldn't revoke access", 2},
                       {"Couldn't change this notification", 12},
                       {"Couldn't save your preferences", 1},
                       {"Couldn't send the test event", 2},
                       {"Couldn't delete this webhook", 2},
                       {"Couldn't add this email address", 1},
                       {"Couldn't add this phone number", 1},
                       {"Couldn't generate the key", 1},
                       {"Couldn't create the webhook", 1},
                   }));
  // The sum of the counts above, so both have to be changed together.
  EXPECT_EQ(sites, 38);
}

TEST_F(SettingsPageTest, HostileTextsChangeNoElementOrAttribute) {
  std::string sample = page("profile");
  models::SettingsData hostile = hostileSettings();
  std::string html = render(views::SettingsPage(hostile, "profile"));
  // Compares structure and not text. This needs hostile data with the same number of rows and the
  // same flags as the sample; otherwise the shapes would differ for that reason alone.
  EXPECT_EQ(markupShape(html), markupShape(sample));
  EXPECT_FALSE(contains(html, "<script>x"));
  EXPECT_FALSE(contains(html, "\" onmouseover"));
  // The five characters special to HTML become entities, while the backslash, U+2028 and the brace
  // pass through unchanged.
  EXPECT_TRUE(contains(html,
                       "&lt;script&gt;x&lt;/script&gt;&#34; onmouseover=&#34;y&#34; &amp; "
                       "&#39; \\ \u2028 }"));
  // The page's own script is still the only one, so the script tag in the data stayed text.
  EXPECT_EQ(count(html.substr(html.find("</head>")), "<script>"), 1u);
}

TEST_F(SettingsPageTest, HostileKeyStillParsesFromHxVals) {
  models::SettingsData hostile = hostileSettings();
  std::string html = render(views::NotificationsTab(hostile.Notifications));
  std::size_t rows = 0;
  for (std::size_t at = html.find("<wa-switch"); at != std::string::npos;
       at = html.find("<wa-switch", at + 1)) {
    // The view starts at the current switch, so the lookup reads this row and not the first one
    // again.
    auto vals = attrOfTag(std::string_view(html).substr(at), "<wa-switch", "hx-vals");
    ASSERT_TRUE(vals.has_value());
    nlohmann::json j = nlohmann::json::parse(unescapeHTML(*vals));
    EXPECT_EQ(j, nlohmann::json({{"key", kHostile}}));
    ++rows;
  }
  // Without this count a loop that found no switch would pass unnoticed.
  EXPECT_EQ(rows, 12u);
}

TEST_F(SettingsPageTest, HostileColourIsCSSEscaped) {
  models::AuthorizedClient client = data.OAuth.Clients[0];
  client.Color = "red\"; x: url(</style>)\\ \u2028";
  std::string html = render(views::AuthorizedClientCard(client));
  // Two layers show here. The CSS one writes the quote, "<", the backslash and U+2028 as a
  // backslash with six hex digits, the most CSS reads, so a hex digit after it is not drawn in.
  // The HTML one then turns the remaining ">" into &gt;.
  EXPECT_EQ(attrOfTag(html, "<wa-avatar", "style"),
            "--size: 40px; background: red\\000022; x: url(\\00003C/style&gt;)\\00005C "
            "\\002028;");
}

}  // namespace
