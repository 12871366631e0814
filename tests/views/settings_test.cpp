#include "views/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "views/settings_test_util.h"
#include "views_assets.h"

namespace {

using namespace settingstest;

// ---- formatRelativeTime ----

struct AgoCase {
  const char* name;
  TimePoint::duration ago;
  const char* want;
};

TEST(FormatRelativeTime, StepsAtEachUnit) {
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
  constexpr TimePoint lo = TimePoint::min(), hi = TimePoint::max();
  // (2^64 - 1) ns = 18446744073 s = 213503 whole days = 30500 weeks.
  EXPECT_EQ(views::formatRelativeTime(lo, hi), "30500 weeks ago");
  EXPECT_EQ(views::formatRelativeTime(hi, lo), "Just now");
}

TEST(FormatRelativeTime, FourteenCalendarDaysOverSpringForwardAreThirteenDays) {
  ScopedTZ tz("EST5EDT,M3.2.0,M11.1.0");  // clocks go forward on 10 March 2024
  TimePoint now = localTime(2024, 3, 20);
  TimePoint twoWeeksBack = localTime(2024, 3, 6);
  EXPECT_EQ(now - twoWeeksBack, hours(14 * 24 - 1));
  EXPECT_EQ(views::formatRelativeTime(twoWeeksBack, now), "13 days ago");
  // Away from the change the same span is two weeks.
  EXPECT_EQ(views::formatRelativeTime(localTime(2024, 4, 6), localTime(2024, 4, 20)),
            "2 weeks ago");
}

class SettingsClock : public FixedClockTest {};

TEST_F(SettingsClock, OneArgumentFormReadsTheReplaceableClock) {
  EXPECT_EQ(views::settingsNow(), kNow);
  EXPECT_EQ(views::formatRelativeTime(kNow - hours(2)), "2 hours ago");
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
    EXPECT_EQ(views::formatDate(localTime(2023, m, 9)), std::string(want[m - 1]) + " 9, 2023");
  }
}

TEST(FormatDate, AMomentJustBefore1970KeepsItsDay) {
  ScopedTZ tz("UTC0");
  TimePoint t = TimePoint{} - std::chrono::milliseconds(500);
  EXPECT_EQ(views::formatDate(t), "Dec 31, 1969");
}

// ---- itoa and formatEvents ----

TEST(Itoa, DecimalWithSignAndNoGrouping) {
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
  std::string page(std::string_view tab) { return render(views::SettingsPage(data, tab)); }
};

TEST_F(SettingsPageTest, MarksOnlyTheTabNamedExactly) {
  struct Case {
    std::string_view tab;
    const char* want;  // nullptr: no tab marked
  };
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
    EXPECT_EQ(count(html, " active>"), c.want ? 1u : 0u);
    if (c.want) {
      EXPECT_TRUE(contains(html, "<wa-tab panel=\"" + std::string(c.want) + "\" active>"));
    }
    EXPECT_FALSE(contains(html, "<b>"));
    EXPECT_EQ(count(html, "<wa-tab-panel name="), 7u);
    EXPECT_EQ(count(html, "<wa-dialog "), 5u);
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

  std::string styles = render(views::settingsStyles());
  std::string header =
      R"h( <header class="page-header"><div class="wa-stack wa-gap-2xs"><span class="wa-heading-xl">Settings</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">Manage your account preferences and security</span></div></header><div class="settings-container"><wa-tab-group class="settings-tabs">)h";
  std::string tabs =
      R"h(<wa-tab panel="profile"><wa-icon name="user"></wa-icon> Profile</wa-tab> <wa-tab panel="devices"><wa-icon name="laptop"></wa-icon> Devices</wa-tab> <wa-tab panel="oauth"><wa-icon name="key"></wa-icon> OAuth</wa-tab> <wa-tab panel="notifications"><wa-icon name="bell"></wa-icon> Notifications</wa-tab> <wa-tab panel="emails"><wa-icon name="envelope"></wa-icon> Emails</wa-tab> <wa-tab panel="phones"><wa-icon name="phone"></wa-icon> Phone Numbers</wa-tab> <wa-tab panel="developer" active><wa-icon name="code"></wa-icon> Developer</wa-tab>)h";
  std::string panels =
      R"h( <wa-tab-panel name="profile">)h" + render(views::ProfileTab(data.Profile)) +
      R"h(</wa-tab-panel> <wa-tab-panel name="devices">)h" +
      render(views::DevicesTab(data.Devices)) + R"h(</wa-tab-panel> <wa-tab-panel name="oauth">)h" +
      render(views::OAuthTab(data.OAuth)) +
      R"h(</wa-tab-panel> <wa-tab-panel name="notifications">)h" +
      render(views::NotificationsTab(data.Notifications)) +
      R"h(</wa-tab-panel> <wa-tab-panel name="emails">)h" + render(views::EmailsTab(data.Emails)) +
      R"h(</wa-tab-panel> <wa-tab-panel name="phones">)h" +
      render(views::PhonesTab(data.Phones, data.SMSSettings)) +
      R"h(</wa-tab-panel> <wa-tab-panel name="developer">)h" +
      render(views::DeveloperTab(data.Developer)) + "</wa-tab-panel></wa-tab-group></div>";
  std::string dialogs = render(views::AddEmailDialog()) + " " + render(views::AddPhoneDialog()) +
                        " " + render(views::AddDeviceDialog()) + " " +
                        render(views::GenerateKeyDialog()) + " " +
                        render(views::AddWebhookDialog());
  std::string content =
      styles + header + tabs + panels + dialogs + " " + render(views::settingsScripts());
  EXPECT_TRUE(contains(html, "<main>" + content + "</main>"));
}

TEST(SettingsAssets, StyleAndScriptBlocks) {
  std::string styles = render(views::settingsStyles());
  EXPECT_EQ(styles, "<style>" + std::string(views::assets::settings_css.view()) + "</style>");
  for (const char* selector : {".page-header {",
                               ".settings-container {",
                               ".settings-tabs {",
                               ".settings-tabs wa-tab-panel {",
                               "wa-tab-group.settings-tabs::part(base) {",
                               "wa-tab-group.settings-tabs::part(nav) {",
                               ".form-section {",
                               ".form-row {",
                               "@media (max-width: 768px)",
                               ".form-label {",
                               ".avatar-upload {",
                               ".avatar-upload wa-avatar {",
                               ".device-item,\n.contact-item {",
                               ".device-icon {",
                               ".device-info {",
                               ".api-key-display {",
                               ".api-key-display span {",
                               ".webhook-item,\n.oauth-client-card {",
                               ".notification-row {",
                               ".notification-row:last-child {"}) {
    EXPECT_TRUE(contains(styles, selector)) << selector;
  }
  std::string script = render(views::settingsScripts());
  EXPECT_EQ(script, "<script>" + std::string(views::assets::settings_js.view()) + "</script>");
  // The page script must not end its own element early.
  EXPECT_FALSE(contains(views::assets::settings_js.view(), "</"));
}

// ---- hostile data ----

TEST_F(SettingsPageTest, HostileTextsChangeNoElementOrAttribute) {
  std::string sample = page("profile");
  models::SettingsData hostile = hostileSettings();
  std::string html = render(views::SettingsPage(hostile, "profile"));
  EXPECT_EQ(markupShape(html), markupShape(sample));
  EXPECT_FALSE(contains(html, "<script>x"));
  EXPECT_FALSE(contains(html, "\" onmouseover"));
  EXPECT_TRUE(contains(html,
                       "&lt;script&gt;x&lt;/script&gt;&#34; onmouseover=&#34;y&#34; &amp; "
                       "&#39; \\ \u2028 }"));
  EXPECT_EQ(count(html.substr(html.find("</head>")), "<script>"), 1u);
}

TEST_F(SettingsPageTest, HostileKeyStillParsesFromHxVals) {
  models::SettingsData hostile = hostileSettings();
  std::string html = render(views::NotificationsTab(hostile.Notifications));
  std::size_t rows = 0;
  for (std::size_t at = html.find("<wa-switch"); at != std::string::npos;
       at = html.find("<wa-switch", at + 1)) {
    auto vals = attrOfTag(std::string_view(html).substr(at), "<wa-switch", "hx-vals");
    ASSERT_TRUE(vals.has_value());
    nlohmann::json j = nlohmann::json::parse(unescapeHTML(*vals));
    EXPECT_EQ(j, nlohmann::json({{"key", kHostile}}));
    ++rows;
  }
  EXPECT_EQ(rows, 12u);
}

TEST_F(SettingsPageTest, HostileColourIsCSSEscaped) {
  models::AuthorizedClient client = data.OAuth.Clients[0];
  client.Color = "red\"; x: url(</style>)\\ \u2028";
  std::string html = render(views::AuthorizedClientCard(client));
  EXPECT_EQ(attrOfTag(html, "<wa-avatar", "style"),
            "--size: 40px; background: red\\000022; x: url(\\00003C/style&gt;)\\00005C "
            "\\002028;");
}

}  // namespace
