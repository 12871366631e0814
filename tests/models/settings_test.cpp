/*
 * Checks the sample settings record that DefaultSettingsData builds: its times counted back from a
 * given moment, its texts, flags and list sizes, and the independence of one result from the next.
 * The time tests pass a fixed local moment and compare through local, which turns a time point
 * back into wall-clock text in the current zone, so a zone has to be set before the moment is
 * made. The later tests cover the other two ways to get the same values: SettingsDataOfSecond,
 * which ignores the fraction of a second, and the overload that refills an existing record. For
 * the refill, spoil first overwrites a good copy with stale values, and
 * refilltest::expectRefillRestores then changes its shape, refills it and compares.
 */
#include "models/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "local_zone.h"
#include "models/refill_test_util.h"

namespace {

using namespace std::chrono;
using models::TimePoint;

// "YYYY-MM-DD hh:mm:ss.mmm" of a time point in local time.
std::string local(TimePoint p) {
  // Rounding down, not toward zero, keeps the millisecond part between 0 and 999 before 1970 too:
  // 250 ms before the epoch gives whole = -1 s and ms = 750.
  const auto whole = floor<seconds>(p);
  const std::time_t s = system_clock::to_time_t(whole);
  std::tm t{};
  // The result depends on the process time zone at the moment of the call, so the same time point
  // prints differently after a zone change.
  localtime_r(&s, &t);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
  const auto ms = duration_cast<milliseconds>(p - whole).count();
  char out[48];
  // strftime has no field for fractions, so the milliseconds are added here, padded to three
  // digits: 5 ms becomes ".005".
  std::snprintf(out, sizeof out, "%s.%03lld", buf, static_cast<long long>(ms));
  return out;
}

// Pins each offset against one fixed moment with a fraction of 250 ms. March 31 is chosen so that
// going back a month meets a day February does not have, which tells calendar months from fixed
// day counts.
TEST(SettingsTimes, OffsetsFromAFixedNow) {
  const TimePoint now = localTime(2025, 3, 31, 12, 30, 15, milliseconds(250));
  models::SettingsData s = models::DefaultSettingsData(now);
  // The sizes are asserted, not just expected, because the table below indexes these lists
  // directly and a short list would be read past its end.
  ASSERT_EQ(s.Devices.size(), 4u);
  ASSERT_EQ(s.Emails.size(), 3u);
  ASSERT_EQ(s.Phones.size(), 2u);
  ASSERT_EQ(s.Developer.APIKeys.size(), 2u);
  ASSERT_EQ(s.Developer.Webhooks.size(), 2u);

  struct Case {
    const char* what;
    TimePoint got;
    std::string want;
  };
  // Day and month offsets keep the time of day down to the millisecond, so each expected text ends
  // in 12:30:15.250. The keys' 35 days and dev-3's month and seven days both land on Feb 24 here,
  // since February 2025 has 28 days: 28 + 7 = 35.
  const Case cases[] = {
      {"dev-1 added (20 days)", s.Devices[0].AddedAt, "2025-03-11 12:30:15.250"},
      {"dev-1 last used (now)", s.Devices[0].LastUsed, "2025-03-31 12:30:15.250"},
      {"dev-2 added (25 days)", s.Devices[1].AddedAt, "2025-03-06 12:30:15.250"},
      // One calendar month and seven days: Feb 31 - 7 = Feb 24, not 38 days back (Feb 21).
      {"dev-3 added (1 month 7 days)", s.Devices[2].AddedAt, "2025-02-24 12:30:15.250"},
      {"dev-3 last used (5 days)", s.Devices[2].LastUsed, "2025-03-26 12:30:15.250"},
      {"dev-4 added (2 months)", s.Devices[3].AddedAt, "2025-01-31 12:30:15.250"},
      {"dev-4 last used (14 days)", s.Devices[3].LastUsed, "2025-03-17 12:30:15.250"},
      {"email-1 (20 days)", s.Emails[0].AddedAt, "2025-03-11 12:30:15.250"},
      {"email-2 (1 month 15 days)", s.Emails[1].AddedAt, "2025-02-16 12:30:15.250"},
      {"email-3 (2 days)", s.Emails[2].AddedAt, "2025-03-29 12:30:15.250"},
      {"phone-1 (20 days)", s.Phones[0].AddedAt, "2025-03-11 12:30:15.250"},
      {"phone-2 (2 months 10 days)", s.Phones[1].AddedAt, "2025-01-21 12:30:15.250"},
      {"key-1 (35 days)", s.Developer.APIKeys[0].CreatedAt, "2025-02-24 12:30:15.250"},
      {"key-2 (35 days)", s.Developer.APIKeys[1].CreatedAt, "2025-02-24 12:30:15.250"},
  };
  for (const Case& c : cases) EXPECT_EQ(local(c.got), c.want) << c.what;

  // Hour offsets are exact durations.
  EXPECT_EQ(s.Devices[0].LastUsed, now);
  // Compared as durations, not as local text, so these hold in any zone and show that the fraction
  // of a second is carried along.
  EXPECT_EQ(now - s.Devices[1].LastUsed, hours(2));
  EXPECT_EQ(now - s.Developer.Webhooks[0].LastTriggered, hours(2));
  EXPECT_EQ(now - s.Developer.Webhooks[1].LastTriggered, hours(1));
}

// addCalendar moves the month and day fields and lets an impossible date roll over instead of
// cutting it to the month's last day. From March 31, one month and seven days back is Feb 31 - 7 =
// Feb 24; cutting to Feb 28 first would give Feb 21.
TEST(SettingsTimes, MonthArithmeticNormalisesLikeMktime) {
  struct Case {
    TimePoint now;
    int months, days;
    const char* want;
  };
  // Day 0 of a month is the last day of the month before, so counts below one run backwards: Mar 5
  // less a month and seven days is Feb -2, and Feb 0 = Jan 31, Feb -1 = Jan 30, Feb -2 = Jan 29.
  // In the January row both the month and the day cross a boundary: Dec -4 is Nov 26 of the
  // previous year.
  const Case cases[] = {
      {localTime(2025, 3, 31, 9, 0, 0), -1, -7, "2025-02-24 09:00:00.000"},
      {localTime(2024, 3, 31, 9, 0, 0), -1, -7, "2024-02-24 09:00:00.000"},  // leap year
      {localTime(2025, 4, 30, 9, 0, 0), -2, 0, "2025-03-02 09:00:00.000"},   // Feb 30 -> Mar 2
      {localTime(2024, 4, 30, 9, 0, 0), -2, 0, "2024-03-01 09:00:00.000"},   // Feb 30 -> Mar 1
      {localTime(2025, 3, 5, 9, 0, 0), -1, -7, "2025-01-29 09:00:00.000"},   // Feb -2 -> Jan 29
      {localTime(2025, 1, 3, 9, 0, 0), -1, -7, "2024-11-26 09:00:00.000"},   // over the year
      {localTime(2025, 5, 31, 9, 0, 0), -1, -7, "2025-04-24 09:00:00.000"},  // Apr 31 - 7
      {localTime(2025, 1, 31, 9, 0, 0), 1, 0, "2025-03-03 09:00:00.000"},    // forwards too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(local(models::addCalendar(c.now, c.months, c.days)), c.want)
        << local(c.now) << " moved " << c.months << " months " << c.days << " days";
  }
}

// The same offset covers a different number of days depending on the month: from March 31 to Feb
// 24 it is 35 days, from May 31 to Apr 24 it is 37. No fixed day count can pass both this test and
// the table above.
TEST(SettingsTimes, DeviceThreeOnTheThirtyFirst) {
  const TimePoint now = localTime(2025, 5, 31, 8, 0, 0);
  models::SettingsData s = models::DefaultSettingsData(now);
  EXPECT_EQ(local(s.Devices[2].AddedAt), "2025-04-24 08:00:00.000");
  // Exactly 38 days back would be Apr 23.
  EXPECT_NE(s.Devices[2].AddedAt, now - hours(24 * 38));
}

// Separates the two kinds of offset where they disagree: calendar days keep the clock time, hour
// offsets keep the elapsed time.
TEST(SettingsTimes, CalendarDaysKeepTheWallClockAcrossDaylightSaving) {
  // Without zone data the name could not give New York's rules, and the 479-hour gap below would
  // not appear, so the test is skipped rather than failed.
  if (!std::filesystem::exists("/usr/share/zoneinfo/America/New_York")) {
    GTEST_SKIP() << "no time zone data";
  }
  // Set before the first localTime call, because both building the moment and stepping back
  // through the calendar read the zone.
  ScopedTZ tz("America/New_York");
  // Daylight saving began on 2025-03-09, so twenty calendar days back span one
  // 23-hour day: the wall clock stays at noon and the exact gap is 479 hours.
  const TimePoint now = localTime(2025, 3, 20, 12, 0, 0);
  // The time point is copied out of the temporary record, so it stays valid after that record is
  // gone.
  const TimePoint added = models::DefaultSettingsData(now).Devices[0].AddedAt;
  EXPECT_EQ(local(added), "2025-02-28 12:00:00.000");
  EXPECT_EQ(now - added, hours(20 * 24 - 1));
  // Hour offsets stay exact across the change.
  const TimePoint afterChange = localTime(2025, 3, 9, 3, 30, 0);
  // 03:30 summer time is 07:30 UTC; two hours earlier is 05:30 UTC, which is 00:30 standard time.
  // Taking two off the clock's hour would give 01:30 instead, for 02:00 to 03:00 did not exist
  // that night.
  EXPECT_EQ(local(models::DefaultSettingsData(afterChange).Devices[1].LastUsed),
            "2025-03-09 00:30:00.000");
}

// The exact clock reading is unknown, so it is bracketed: it falls between before and after, and
// each derived time must fall between the same two bounds moved by its own offset.
TEST(SettingsTimes, ReadsTheClockWithoutArgument) {
  const TimePoint before = system_clock::now();
  models::SettingsData s = models::DefaultSettingsData();
  const TimePoint after = system_clock::now();
  EXPECT_GE(s.Devices[0].LastUsed, before);
  EXPECT_LE(s.Devices[0].LastUsed, after);
  EXPECT_GE(s.Devices[1].LastUsed, before - hours(2));
  EXPECT_LE(s.Devices[1].LastUsed, after - hours(2));
  EXPECT_GE(s.Developer.Webhooks[1].LastTriggered, before - hours(1));
  EXPECT_LE(s.Developer.Webhooks[1].LastTriggered, after - hours(1));
  // The bounds go through addCalendar, not 48 hours, because two calendar days are 47 or 49 hours
  // when a daylight saving change lies between them.
  EXPECT_GE(s.Emails[2].AddedAt, models::addCalendar(before, 0, -2));
  EXPECT_LE(s.Emails[2].AddedAt, models::addCalendar(after, 0, -2));
}

TEST(SettingsData, ProfileAndSms) {
  models::SettingsData s = models::DefaultSettingsData(system_clock::now());
  const models::ProfileSettings& p = s.Profile;
  EXPECT_TRUE(p.AvatarURL.empty());
  EXPECT_EQ(p.Initials, "RQ");
  EXPECT_EQ(p.DisplayName, "Robin Quade");
  EXPECT_EQ(p.Username, "robinquade");
  EXPECT_EQ(p.Bio, "Web3 enthusiast and DeFi explorer. Building on Teyo.");
  // Scheme and host only.
  ASSERT_EQ(p.Website.rfind("https://", 0), 0u);
  EXPECT_EQ(p.Website.find('/', 8), std::string::npos) << p.Website;
  EXPECT_TRUE(p.SocialLinks.Twitter.empty());
  EXPECT_TRUE(p.SocialLinks.GitHub.empty());
  EXPECT_TRUE(p.SocialLinks.Discord.empty());
  EXPECT_EQ(p.Visibility, "public");
  EXPECT_TRUE(s.SMSSettings.Enabled);
  EXPECT_FALSE(s.SMSSettings.RecoveryCodes);
}

// Checks rows by position, so the order of the devices is part of what is pinned. The hardware key
// has an empty browser and system, and just the first device is the current one.
TEST(SettingsData, Devices) {
  struct Want {
    const char *id, *name, *type, *browser, *os, *authType;
    bool current;
  };
  const Want want[] = {
      {"dev-1", "MacBook Pro", "laptop", "Chrome", "macOS", "Touch ID", true},
      {"dev-2", "iPhone 15 Pro", "mobile", "Safari", "iOS", "Face ID", false},
      {"dev-3", "YubiKey 5C", "key", "", "", "FIDO2", false},
      {"dev-4", "Windows Desktop", "desktop", "Firefox", "Windows", "Windows Hello", false},
  };
  auto got = models::DefaultSettingsData(system_clock::now()).Devices;
  // Stops before the loop if the counts differ, since the loop uses one index for both lists.
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(want[i].id);
    EXPECT_EQ(got[i].ID, want[i].id);
    EXPECT_EQ(got[i].Name, want[i].name);
    EXPECT_EQ(got[i].Type, want[i].type);
    EXPECT_EQ(got[i].Browser, want[i].browser);
    EXPECT_EQ(got[i].OS, want[i].os);
    EXPECT_EQ(got[i].AuthType, want[i].authType);
    EXPECT_EQ(got[i].IsCurrent, want[i].current);
  }
}

// Pins the default scopes and clients in order. The one required scope is also enabled; the other
// enabled scope can be switched off.
TEST(SettingsData, OAuth) {
  models::OAuthSettings o = models::DefaultSettingsData(system_clock::now()).OAuth;
  EXPECT_EQ(o.SessionDuration, "7d");
  EXPECT_EQ(o.ConsentPrompt, "first");
  struct Scope {
    const char *name, *description;
    bool enabled, required;
  };
  const Scope scopes[] = {
      {"openid", "Basic identity information (required)", true, true},
      {"profile", "Display name and avatar", true, false},
      {"email", "Email address access", false, false},
      {"wallet:read", "View wallet balances", false, false},
  };
  ASSERT_EQ(o.DefaultScopes.size(), std::size(scopes));
  for (std::size_t i = 0; i < o.DefaultScopes.size(); ++i) {
    SCOPED_TRACE(scopes[i].name);
    EXPECT_EQ(o.DefaultScopes[i].Name, scopes[i].name);
    EXPECT_EQ(o.DefaultScopes[i].Description, scopes[i].description);
    EXPECT_EQ(o.DefaultScopes[i].Enabled, scopes[i].enabled);
    EXPECT_EQ(o.DefaultScopes[i].Required, scopes[i].required);
  }
  ASSERT_EQ(o.Clients.size(), 2u);
  EXPECT_EQ(o.Clients[0].ID, "client-1");
  EXPECT_EQ(o.Clients[0].Name, "Uniswap");
  EXPECT_EQ(o.Clients[0].Initials, "U");
  EXPECT_EQ(o.Clients[0].Color, "linear-gradient(135deg, #ff007a, #ff5ca0)");
  EXPECT_EQ(o.Clients[0].Status, "active");
  EXPECT_EQ(o.Clients[1].ID, "client-2");
  EXPECT_EQ(o.Clients[1].Name, "OpenSea");
  EXPECT_EQ(o.Clients[1].Initials, "O");
  EXPECT_EQ(o.Clients[1].Color, "linear-gradient(135deg, #627eea, #4c63d2)");
  EXPECT_EQ(o.Clients[1].Status, "idle");
  for (const auto& c : o.Clients) {
    // A domain is a bare host: the first check rules out a scheme, port, path or space, the second
    // a single label such as "localhost".
    EXPECT_EQ(c.Domain.find_first_of(":/ "), std::string::npos) << c.Domain;
    EXPECT_NE(c.Domain.find('.'), std::string::npos) << c.Domain;
  }
}

TEST(SettingsData, Notifications) {
  struct Want {
    const char *key, *title, *description;
    bool enabled;
    int64_t threshold;
  };
  // Held by value, as the record it comes from is a temporary that ends with this statement; the
  // table below then refers into this copy.
  const models::NotificationPrefs n =
      models::DefaultSettingsData(system_clock::now()).Notifications;
  struct List {
    const char* name;
    // A reference into n, not a copy, so n has to outlive the table.
    const std::vector<models::NotificationItem>& got;
    std::vector<Want> want;
  };
  const List lists[] = {
      {"SecurityAlerts",
       n.SecurityAlerts,
       {{"security.new_device", "New device login",
         "When your account is accessed from a new device", true, 0},
        {"security.suspicious", "Suspicious activity", "Unusual login attempts or access patterns",
         true, 0},
        {"security.password", "Password changes", "When security credentials are modified", true,
         0}}},
      {"Transactions",
       n.Transactions,
       {{"tx.incoming", "Incoming transfers", "When you receive tokens or NFTs", true, 0},
        {"tx.outgoing", "Outgoing transfers", "Confirmation of sent transactions", true, 0},
        {"tx.failed", "Failed transactions", "When a transaction fails or is reverted", true, 0},
        {"tx.large", "Large transactions", "Transactions above threshold", true, 1000}}},
      {"Apps",
       n.Apps,
       {{"app.connection", "New app connections", "When a new app connects to your wallet", true,
         0},
        {"app.signature", "Signature requests", "When an app requests a signature", true, 0},
        {"app.permission", "Permission changes", "When app permissions are modified", false, 0}}},
      {"Marketing",
       n.Marketing,
       {{"marketing.updates", "Product updates", "New features and improvements", false, 0},
        {"marketing.newsletter", "Newsletter", "Weekly digest of Teyo ecosystem news", false, 0}}},
  };
  // Counts over all four lists, so the total says that a single item in the whole set carries a
  // threshold; items without one hold 0.
  int nonZero = 0;
  for (const List& l : lists) {
    SCOPED_TRACE(l.name);
    ASSERT_EQ(l.got.size(), l.want.size());
    for (std::size_t i = 0; i < l.got.size(); ++i) {
      SCOPED_TRACE(l.want[i].key);
      EXPECT_EQ(l.got[i].Key, l.want[i].key);
      EXPECT_EQ(l.got[i].Title, l.want[i].title);
      EXPECT_EQ(l.got[i].Description, l.want[i].description);
      EXPECT_EQ(l.got[i].Enabled, l.want[i].enabled);
      EXPECT_EQ(l.got[i].Threshold, l.want[i].threshold);
      if (l.got[i].Threshold != 0) ++nonZero;
    }
  }
  EXPECT_EQ(nonZero, 1);  // only tx.large
}

TEST(SettingsData, EmailsAndPhones) {
  models::SettingsData s = models::DefaultSettingsData(system_clock::now());
  ASSERT_EQ(s.Emails.size(), 3u);
  const bool primary[] = {true, false, false};
  const bool verified[] = {true, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    const models::Email& e = s.Emails[i];
    SCOPED_TRACE(e.Address);
    EXPECT_EQ(e.ID, "email-" + std::to_string(i + 1));
    EXPECT_EQ(e.IsPrimary, primary[i]);
    EXPECT_EQ(e.IsVerified, verified[i]);
    // Sample addresses live on reserved domains only.
    const std::size_t at = e.Address.find('@');
    // Asserted because the next step relies on it: with no "@", at + 1 would wrap to 0 and the
    // whole text would be taken as the domain.
    ASSERT_NE(at, std::string::npos);
    const std::string domain = e.Address.substr(at + 1);
    // The suffix test lets subdomains such as mail.example.com through. The last suffix starts
    // with a dot because "example" is itself a top-level name and needs a label before it.
    const bool reserved = domain.ends_with("example.com") || domain.ends_with("example.org") ||
                          domain.ends_with("example.net") || domain.ends_with(".example");
    EXPECT_TRUE(reserved) << domain;
  }
  EXPECT_NE(s.Emails[0].Address, s.Emails[1].Address);
  EXPECT_NE(s.Emails[1].Address, s.Emails[2].Address);

  ASSERT_EQ(s.Phones.size(), 2u);
  EXPECT_EQ(s.Phones[0].ID, "phone-1");
  EXPECT_EQ(s.Phones[0].Number, "+1 (555) 123-4567");
  EXPECT_TRUE(s.Phones[0].IsPrimary);
  EXPECT_TRUE(s.Phones[0].IsVerified);
  EXPECT_TRUE(s.Phones[0].Use2FA);
  EXPECT_EQ(s.Phones[1].ID, "phone-2");
  EXPECT_EQ(s.Phones[1].Number, "+44 7700 900123");
  EXPECT_FALSE(s.Phones[1].IsPrimary);
  EXPECT_TRUE(s.Phones[1].IsVerified);
  EXPECT_FALSE(s.Phones[1].Use2FA);
}

// Counts code points of valid UTF-8.
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    // Bytes of the form 10xxxxxx continue a character and are skipped; any other byte starts one.
    // The bullet is E2 80 A2, so it counts once, for E2.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Checks the full key's shape and that its preview is derived from that same key: the prefix and
// the last four characters stay visible and the middle is replaced by bullets.
TEST(SettingsData, APIKeys) {
  auto keys = models::DefaultSettingsData(system_clock::now()).Developer.APIKeys;
  ASSERT_EQ(keys.size(), 2u);
  const char* ids[] = {"key-1", "key-2"};
  const char* names[] = {"Production Key", "Test Key"};
  const char* envs[] = {"live", "test"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const models::APIKey& k = keys[i];
    SCOPED_TRACE(k.ID);
    EXPECT_EQ(k.ID, ids[i]);
    EXPECT_EQ(k.Name, names[i]);
    EXPECT_EQ(k.Environment, envs[i]);
    EXPECT_EQ(k.Permissions, "full");
    EXPECT_EQ(k.Status, "active");

    // 8-character prefix ending in the environment and "_", then 68 letters and digits.
    ASSERT_EQ(k.KeyFull.size(), 76u);
    // Both environment names have four letters, so the prefix is 3 + 4 + 1 = 8 characters for
    // either key and the fixed offsets below fit both.
    EXPECT_EQ(k.KeyFull.substr(0, 8), std::string("tk_") + envs[i] + "_");
    for (char c : k.KeyFull.substr(8)) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
    }

    // 8 prefix characters, 24 bullets and 4 closing characters make 36. Counting bytes would give
    // 84, as each bullet takes three.
    EXPECT_EQ(codePoints(k.KeyPreview), 36u);
    std::string bullets;
    for (int b = 0; b < 24; ++b) bullets += "\u2022";
    // Index 72 is 76 - 4, the start of the last four characters.
    EXPECT_EQ(k.KeyPreview, k.KeyFull.substr(0, 8) + bullets + k.KeyFull.substr(72));
  }
  // The loop compares the preview with the key it belongs to and would accept any ending, so the
  // endings themselves are pinned here.
  EXPECT_EQ(keys[0].KeyFull.substr(72), "u9i4");
  EXPECT_EQ(keys[1].KeyFull.substr(72), "z3l8");
}

// The two webhooks cover both states a row can show here: one active with no failures, one failing
// with a count of 3.
TEST(SettingsData, WebhooksAndOAuthApp) {
  models::DeveloperSettings d = models::DefaultSettingsData(system_clock::now()).Developer;
  EXPECT_FALSE(d.DebugMode);
  EXPECT_TRUE(d.TestMode);
  EXPECT_FALSE(d.ShowRaw);

  ASSERT_EQ(d.Webhooks.size(), 2u);
  const models::Webhook& a = d.Webhooks[0];
  EXPECT_EQ(a.ID, "wh-1");
  // With a start position of 0, rfind can match just at the beginning, which makes this a prefix
  // test.
  EXPECT_EQ(a.URL.rfind("https://", 0), 0u);
  EXPECT_TRUE(a.URL.ends_with("/webhooks/teyo")) << a.URL;
  EXPECT_EQ(a.Description, "Main webhook");
  EXPECT_EQ(a.Events, (std::vector<std::string>{"*"}));
  EXPECT_EQ(a.Status, "active");
  EXPECT_EQ(a.FailureCount, 0);
  const models::Webhook& b = d.Webhooks[1];
  EXPECT_EQ(b.ID, "wh-2");
  EXPECT_EQ(b.URL.rfind("https://", 0), 0u);
  EXPECT_TRUE(b.URL.ends_with("/services/...")) << b.URL;
  EXPECT_EQ(b.Description, "Slack notifications");
  EXPECT_EQ(b.Events, (std::vector<std::string>{"transaction.*"}));
  EXPECT_EQ(b.Status, "failing");
  EXPECT_EQ(b.FailureCount, 3);

  EXPECT_EQ(d.OAuthApp.ClientID, "teyo_client_a1b2c3d4e5f6");
  EXPECT_EQ(d.OAuthApp.ClientSecret, "teyo_secret_h4n8c2j7e5b1f6d3g0");
  ASSERT_EQ(d.OAuthApp.RedirectURIs.size(), 2u);
  EXPECT_EQ(d.OAuthApp.RedirectURIs[0].rfind("https://", 0), 0u);
  EXPECT_TRUE(d.OAuthApp.RedirectURIs[0].ends_with("/auth/callback"));
  EXPECT_EQ(d.OAuthApp.RedirectURIs[1], "http://localhost:3000/auth/callback");
}

// Changes one result at several depths, in a text, a list's length, a nested row and a list inside
// a row, then builds again for the same moment. A builder handing out shared storage would show
// one of these changes in the second result.
TEST(SettingsData, CallsShareNoStorage) {
  const TimePoint now = system_clock::now();
  models::SettingsData first = models::DefaultSettingsData(now);
  first.Devices[0].Name = "CHANGED";
  first.Devices.pop_back();
  // Index 3 is the large-transaction item, whose default threshold of 1000 is not zero, so a
  // leaked change would be visible.
  first.Notifications.Transactions[3].Threshold = 5;
  first.Developer.Webhooks[0].Events.push_back("extra");
  first.Developer.APIKeys[0].KeyFull.clear();
  first.OAuth.Clients.clear();

  models::SettingsData second = models::DefaultSettingsData(now);
  EXPECT_EQ(second.Devices.size(), 4u);
  EXPECT_EQ(second.Devices[0].Name, "MacBook Pro");
  EXPECT_EQ(second.Notifications.Transactions[3].Threshold, 1000);
  EXPECT_EQ(second.Developer.Webhooks[0].Events.size(), 1u);
  EXPECT_EQ(second.Developer.APIKeys[0].KeyFull.size(), 76u);
  EXPECT_EQ(second.OAuth.Clients.size(), 2u);
}

// The record of a second holds the sample values as of that second's start,
// whichever moment in it asks, and follows the clock and the zone.
TEST(SettingsData, RecordOfASecondFollowsTheSecondAndTheZone) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/America/New_York")) {
    GTEST_SKIP() << "no time zone data";
  }
  // Optional, so that the zone can be replaced halfway through the test.
  std::optional<ScopedTZ> tz;
  tz.emplace("UTC0");
  // Twenty calendar days back from here span New York's change to summer time.
  const TimePoint start = localTime(2025, 3, 20, 16, 0, 5);
  // A separate record built for the second's start; later calls to SettingsDataOfSecond cannot
  // alter it, so it serves as the reference throughout.
  const models::SettingsData utc = models::DefaultSettingsData(start);
  // The first, a middle and the last millisecond of the second must all give the values of its
  // start, with no fraction in them.
  for (milliseconds in : {milliseconds(0), milliseconds(250), milliseconds(999)}) {
    SCOPED_TRACE(in.count());
    EXPECT_TRUE(models::SettingsDataOfSecond(start + in) == utc);
  }
  const TimePoint next = start + seconds(1);
  EXPECT_TRUE(models::SettingsDataOfSecond(next + milliseconds(1)) ==
              models::DefaultSettingsData(next));
  // A clock set back gets that second's values, not the later ones.
  EXPECT_TRUE(models::SettingsDataOfSecond(start + milliseconds(500)) == utc);

  // Another zone within the same second: calendar days fall elsewhere.
  tz.reset();
  // The moment is unchanged and only the zone differs, so a record remembered by its second alone
  // would still hold the UTC dates.
  tz.emplace("America/New_York");
  // SettingsDataOfSecond is not called again while ny is in use; keep it so, or take a copy first,
  // because a later call may refill what this refers to.
  const models::SettingsData& ny = models::SettingsDataOfSecond(start + milliseconds(500));
  EXPECT_TRUE(ny == models::DefaultSettingsData(start));
  EXPECT_NE(ny.Devices[0].AddedAt, utc.Devices[0].AddedAt);
  // The start is 12:00:05 in New York, and twenty days earlier the same clock time was still
  // standard time, one hour later in UTC than the UTC zone's result. That makes the gap 479 hours
  // instead of 480.
  EXPECT_EQ(start - ny.Devices[0].AddedAt, hours(20 * 24 - 1));
}

// Every field of every row set to a value no builder writes: a field the
// refill leaves alone keeps it, and the record then differs from a fresh one.
void spoil(models::SettingsData& d) {
  const std::string stale = "a much longer text than any value in the settings tables";
  // Far earlier than any offset from the current time, and also different from a default time
  // point, so neither a refilled nor an empty field can equal it by chance.
  const TimePoint never = TimePoint{} + hours(1);
  auto& p = d.Profile;
  p.AvatarURL = p.Initials = p.DisplayName = p.Username = p.Bio = p.Website = p.Visibility = stale;
  p.SocialLinks.Twitter = p.SocialLinks.GitHub = p.SocialLinks.Discord = stale;
  for (auto& v : d.Devices) {
    v.ID = v.Name = v.Type = v.Browser = v.OS = v.AuthType = stale;
    v.AddedAt = v.LastUsed = never;
    // A flag has no third value to mark it stale, so it is inverted. A second call to spoil would
    // therefore put the flags back.
    v.IsCurrent = !v.IsCurrent;
  }
  for (auto& s : d.OAuth.DefaultScopes) {
    s.Name = s.Description = stale;
    s.Enabled = !s.Enabled;
    s.Required = !s.Required;
  }
  d.OAuth.SessionDuration = d.OAuth.ConsentPrompt = stale;
  for (auto& c : d.OAuth.Clients)
    c.ID = c.Name = c.Domain = c.Initials = c.Color = c.Status = stale;
  // Pointers let one loop change the four lists in place; a list of the vectors themselves would
  // hold copies.
  for (auto* list : {&d.Notifications.SecurityAlerts, &d.Notifications.Transactions,
                     &d.Notifications.Apps, &d.Notifications.Marketing}) {
    for (auto& n : *list) {
      n.Key = n.Title = n.Description = stale;
      n.Enabled = !n.Enabled;
    }
  }
  for (auto& e : d.Emails) {
    e.ID = e.Address = stale;
    e.IsPrimary = !e.IsPrimary;
    e.IsVerified = !e.IsVerified;
    e.AddedAt = never;
  }
  for (auto& ph : d.Phones) {
    ph.ID = ph.Number = stale;
    ph.IsPrimary = !ph.IsPrimary;
    ph.IsVerified = !ph.IsVerified;
    ph.AddedAt = never;
  }
  d.SMSSettings.Enabled = !d.SMSSettings.Enabled;
  d.SMSSettings.RecoveryCodes = !d.SMSSettings.RecoveryCodes;
  auto& dev = d.Developer;
  for (auto& k : dev.APIKeys) {
    k.ID = k.Name = k.KeyPreview = k.KeyFull = k.Environment = k.Permissions = k.Status = stale;
    k.CreatedAt = never;
  }
  for (auto& w : dev.Webhooks) {
    w.ID = w.URL = w.Description = w.Status = stale;
    // Replaces the texts but keeps the number of events; the cases of the refill test change the
    // counts.
    for (auto& e : w.Events) e = stale;
    w.LastTriggered = never;
    // The builder writes 0 and 3, so a negative count cannot pass for either.
    w.FailureCount = -1;
  }
  dev.OAuthApp.ClientID = dev.OAuthApp.ClientSecret = stale;
  for (auto& u : dev.OAuthApp.RedirectURIs) u = stale;
  dev.DebugMode = !dev.DebugMode;
  dev.TestMode = !dev.TestMode;
  dev.ShowRaw = !dev.ShowRaw;
}

// A handler refills one record per thread: whatever the last request left in
// it, every value comes back, with no row left over or missing.
TEST(SettingsData, RefillOverAChangedRecordGivesTheSameValues) {
  const TimePoint now = system_clock::now();
  const models::SettingsData want = models::DefaultSettingsData(now);
  using Record = models::SettingsData;
  // The refill gets the same moment that want was built from; with a fresh clock reading the times
  // would differ and the records could not be equal. Each change runs after spoil, so an added row
  // is a copy of a stale one.
  refilltest::expectRefillRestores<Record>(
      want, spoil, [now](Record& d) { models::DefaultSettingsData(d, now); },
      {
          {"every field changed", [](Record&) {}},
          {"a row fewer", [](Record& d) { d.Devices.pop_back(); }},
          {"a row more", [](Record& d) { d.OAuth.Clients.push_back(d.OAuth.Clients[0]); }},
          {"a list emptied", [](Record& d) { d.Notifications.Marketing.clear(); }},
          {"an inner row more",
           [](Record& d) { d.Developer.Webhooks[0].Events.push_back("extra"); }},
          {"an inner row fewer", [](Record& d) { d.Developer.OAuthApp.RedirectURIs.pop_back(); }},
      });

  // A record with no rows at all must be filled too, so the refill has to create rows and not just
  // overwrite existing ones.
  models::SettingsData empty;
  models::DefaultSettingsData(empty, now);
  EXPECT_TRUE(empty == want);

  // Without a given time the clock is read as the fresh builder reads it.
  models::SettingsData d = want;
  // Spoiling first gives the check below its force: a last-used time left alone would stay near
  // 1970 and fail the lower bound.
  spoil(d);
  const TimePoint before = system_clock::now();
  models::DefaultSettingsData(d);
  EXPECT_GE(d.Devices[1].LastUsed, before - hours(2));
  EXPECT_LE(d.Devices[1].LastUsed, system_clock::now() - hours(2));
}

}  // namespace
