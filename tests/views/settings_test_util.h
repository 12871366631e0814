// Helpers for the settings view tests: a fixed clock, the shared markup
// lookups, and sample data with every text made hostile.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "local_zone.h"
#include "models/settings.h"
#include "views/settings.h"
#include "views/step_flow_test_util.h"

namespace settingstest {

using ::attrOfTag;
using ::markupShape;
using ::Shape;
using models::TimePoint;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::render;

// 2024-06-15 12:00:00 UTC: the clock every settings test reads.
inline constexpr TimePoint kNow{std::chrono::sys_days{std::chrono::year{2024} / 6 / 15} +
                                hours(12)};
inline TimePoint fixedNow() { return kNow; }

// Replaces the settings clock with kNow for one test.
class FixedClockTest : public ::testing::Test {
 protected:
  void SetUp() override { views::setSettingsClock(&fixedNow); }
  void TearDown() override { views::setSettingsClock(nullptr); }
};

// A settings tab's head: the heading over its caption, the add button, then the
// list the rows go in.
inline void expectTabHead(std::string_view html, std::string_view heading, std::string_view caption,
                          std::string_view addID, std::string_view addLabel,
                          std::string_view listID) {
  EXPECT_TRUE(html.starts_with(R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank">)h"))
      << html;
  EXPECT_TRUE(inOrder(
      html, {R"h(<span class="wa-heading-m">)h" + std::string(heading) + "</span>",
             ">" + std::string(caption) + "</span>",
             R"h(<wa-button size="s" variant="brand" id=")h" + std::string(addID) + R"h(">)h",
             R"h(<wa-icon slot="start" name="plus"></wa-icon> )h" + std::string(addLabel) +
                 "</wa-button></div>",
             R"h(<div class="wa-stack wa-gap-m" id=")h" + std::string(listID) + R"h(">)h"}))
      << html;
}

// A row's remove request: a delete of `path` that takes `target` away in place,
// asking first only when `confirm` is set.
inline void expectRemoveRequest(std::string_view html, std::string_view path,
                                std::string_view target, std::string_view failure,
                                std::optional<std::string> confirm = std::nullopt) {
  EXPECT_EQ(attrOfTag(html, "hx-delete", "hx-delete"), path) << html;
  EXPECT_EQ(attrOfTag(html, "hx-delete", "hx-target"), target) << html;
  EXPECT_EQ(attrOfTag(html, "hx-delete", "hx-swap"), "delete") << html;
  EXPECT_EQ(attrOfTag(html, "hx-delete", "data-failure"), failure) << html;
  EXPECT_EQ(attrOfTag(html, "hx-delete", "hx-confirm"), confirm) << html;
  EXPECT_EQ(attrOfTag(html, "hx-delete", "style"), "color: var(--wa-color-danger)") << html;
}

// Undoes the kit's five escapes.
inline std::string unescapeHTML(std::string_view s) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&#39;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&#34;", '"'}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool matched = false;
    for (const auto& [entity, c] : kEntities) {
      if (s.substr(i, entity.size()) == entity) {
        out += c;
        i += entity.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += s[i++];
  }
  return out;
}

// A text that breaks markup, attributes, JSON and CSS if any of them is
// written unescaped.
inline const std::string kHostile = "<script>x</script>\" onmouseover=\"y\" & ' \\ \u2028 }";

// The sample data with every text (ids, keys and colours included) replaced
// by kHostile; the lists keep their lengths.
inline models::SettingsData hostileSettings() {
  models::SettingsData d = models::DefaultSettingsData(kNow);
  const std::string& h = kHostile;
  auto& p = d.Profile;
  p.AvatarURL = p.Initials = p.DisplayName = p.Username = p.Bio = p.Website = h;
  p.SocialLinks.Twitter = p.SocialLinks.GitHub = p.SocialLinks.Discord = p.Visibility = h;
  for (auto& x : d.Devices) x.ID = x.Name = x.Type = x.Browser = x.OS = x.AuthType = h;
  d.OAuth.SessionDuration = d.OAuth.ConsentPrompt = h;
  for (auto& s : d.OAuth.DefaultScopes) s.Name = s.Description = h;
  for (auto& c : d.OAuth.Clients) c.ID = c.Name = c.Domain = c.Initials = c.Color = c.Status = h;
  for (auto* list : {&d.Notifications.SecurityAlerts, &d.Notifications.Transactions,
                     &d.Notifications.Apps, &d.Notifications.Marketing}) {
    for (auto& n : *list) n.Key = n.Title = n.Description = h;
  }
  for (auto& e : d.Emails) e.ID = e.Address = h;
  for (auto& ph : d.Phones) ph.ID = ph.Number = h;
  auto& dev = d.Developer;
  for (auto& k : dev.APIKeys) {
    k.ID = k.Name = k.KeyPreview = k.KeyFull = k.Environment = k.Permissions = k.Status = h;
  }
  for (auto& w : dev.Webhooks) {
    w.ID = w.URL = w.Description = w.Status = h;
    for (auto& e : w.Events) e = h;
  }
  dev.OAuthApp.ClientID = dev.OAuthApp.ClientSecret = h;
  for (auto& u : dev.OAuthApp.RedirectURIs) u = h;
  return d;
}

}  // namespace settingstest
