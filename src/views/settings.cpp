#include "views/settings.h"

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <ctime>

#include "layouts/app.h"
#include "models/local_time.h"
#include "views_assets.h"

namespace views {
namespace {

std::atomic<SettingsClock> settingsClock{nullptr};

struct TabDef {
  kit::Html panel, icon, label;
};
// The tabs in page order; panels follow in the same order.
constexpr std::array<TabDef, 7> kTabs{{
    {"profile"_html, "user"_html, "Profile"_html},
    {"devices"_html, "laptop"_html, "Devices"_html},
    {"oauth"_html, "key"_html, "OAuth"_html},
    {"notifications"_html, "bell"_html, "Notifications"_html},
    {"emails"_html, "envelope"_html, "Emails"_html},
    {"phones"_html, "phone"_html, "Phone Numbers"_html},
    {"developer"_html, "code"_html, "Developer"_html},
}};

const layouts::WalletUser& settingsUser() {
  static const layouts::WalletUser user{"Teyo Wallet", "teyo1x9f...7k2m"};
  return user;
}

kit::Component SettingsContent(const models::SettingsData& data, std::string_view activeTab) {
  return [&data, activeTab](kit::Renderer& r) {
    std::string_view active = activeTab.empty() ? std::string_view("profile") : activeTab;
    // clang-format off
    r << settingsStyles() << R"h( <header class="page-header">
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xl">Settings</span> <span class="wa-caption-s"
                   style="color: var(--wa-color-neutral-500)">Manage your account preferences and security</span>
               </div>
             </header>
             <div class="settings-container">
               <wa-tab-group class="settings-tabs")h"_html;
    // clang-format on
    // The release reads the shown panel from the group's own `active`; the
    // tab keeps its mark too.
    for (const TabDef& t : kTabs) {
      if (t.panel.view() == active) r << R"h( active=")h"_html << t.panel << R"h(")h"_html;
    }
    r << ">"_html;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
      const TabDef& t = kTabs[i];
      r << (i > 0 ? R"h( <wa-tab panel=")h"_html : R"h(<wa-tab panel=")h"_html) << t.panel;
      if (t.panel.view() == active) {
        r << R"h(" active><wa-icon name=")h"_html;
      } else {
        r << R"h("><wa-icon name=")h"_html;
      }
      r << t.icon << R"h("></wa-icon> )h"_html << t.label << "</wa-tab>"_html;
    }
    // Every panel whatever the tab: the tabs switch in the browser only.
    // clang-format off
    r << R"h( <wa-tab-panel name="profile">)h"_html << ProfileTab(data.Profile)
      << R"h(</wa-tab-panel> <wa-tab-panel name="devices">)h"_html << DevicesTab(data.Devices)
      << R"h(</wa-tab-panel> <wa-tab-panel name="oauth">)h"_html << OAuthTab(data.OAuth)
      << R"h(</wa-tab-panel> <wa-tab-panel name="notifications">)h"_html << NotificationsTab(data.Notifications)
      << R"h(</wa-tab-panel> <wa-tab-panel name="emails">)h"_html << EmailsTab(data.Emails)
      << R"h(</wa-tab-panel> <wa-tab-panel name="phones">)h"_html << PhonesTab(data.Phones, data.SMSSettings)
      << R"h(</wa-tab-panel> <wa-tab-panel name="developer">)h"_html << DeveloperTab(data.Developer)
      << R"h(</wa-tab-panel>
             </wa-tab-group>
           </div>)h"_html;
    // clang-format on
    r << AddEmailDialog() << " "_html << AddPhoneDialog() << " "_html << AddDeviceDialog()
      << " "_html << GenerateKeyDialog() << " "_html << AddWebhookDialog() << " "_html
      << settingsScripts();
  };
}

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void appendNumber(std::string& out, int64_t n) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

// "1 minute ago" / "5 minutes ago".
std::string ago(int64_t n, std::string_view one, std::string_view many) {
  if (n == 1) return std::string(one);
  std::string out;
  appendNumber(out, n);
  out += many;
  return out;
}

}  // namespace

kit::Component SettingsPage(const models::SettingsData& data, std::string_view activeTab) {
  return [&data, activeTab](kit::Renderer& r) {
    r << layouts::DashboardLayout("Settings - Teyo", settingsUser(), "settings",
                                  SettingsContent(data, activeTab));
  };
}

kit::Component settingsStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::settings_css << "</style>"_html; };
}

kit::Component settingsScripts() {
  return [](kit::Renderer& r) { r << "<script>"_html << assets::settings_js << "</script>"_html; };
}

std::string itoa(int64_t i) {
  std::string out;
  appendNumber(out, i);
  return out;
}

std::string formatDate(models::TimePoint t) {
  // Whole seconds, rounded down so that a moment before 1970 keeps its day.
  auto secs = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (!models::toLocal(tt, tm) || tm.tm_mon < 0 || tm.tm_mon > 11) return {};
  std::string out;
  out.reserve(12);
  out += kMonths[static_cast<std::size_t>(tm.tm_mon)];
  out += ' ';
  appendNumber(out, tm.tm_mday);
  out += ", ";
  appendNumber(out, int64_t{tm.tm_year} + 1900);
  return out;
}

std::string formatRelativeTime(models::TimePoint t) { return formatRelativeTime(t, settingsNow()); }

std::string formatRelativeTime(models::TimePoint t, models::TimePoint now) {
  // Wide enough that no two clock values overflow their difference.
  __extension__ using Wide = __int128;
  using Tick = models::TimePoint::duration;
  constexpr Wide kPerSecond = std::chrono::duration_cast<Tick>(std::chrono::seconds(1)).count();
  Wide d = Wide{now.time_since_epoch().count()} - Wide{t.time_since_epoch().count()};
  Wide seconds = d / kPerSecond;
  if (seconds < 60) return "Just now";
  if (seconds < 3600)
    return ago(static_cast<int64_t>(seconds / 60), "1 minute ago", " minutes ago");
  Wide hours = seconds / 3600;
  if (hours < 24) return ago(static_cast<int64_t>(hours), "1 hour ago", " hours ago");
  int64_t days = static_cast<int64_t>(hours / 24);
  if (days < 14) return ago(days, "1 day ago", " days ago");
  return ago(days / 7, "1 week ago", " weeks ago");
}

std::string formatEvents(const std::vector<std::string>& events) {
  if (events.size() == 1 && events[0] == "*") return "All";
  std::string out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0) out += ", ";
    out += events[i];
  }
  return out;
}

void setSettingsClock(SettingsClock clock) { settingsClock.store(clock); }

models::TimePoint settingsNow() {
  SettingsClock clock = settingsClock.load();
  return clock != nullptr ? clock() : std::chrono::system_clock::now();
}

}  // namespace views
