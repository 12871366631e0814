#include "models/settings.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string_view>

#include "models/local_time.h"
#include "models/refill.h"

namespace models {
namespace {

using std::chrono::hours;

// A moment offset from the clock: months and days on the local calendar,
// hours as an exact duration.
struct Offset {
  int months = 0;
  int days = 0;
  int hours = 0;
};

TimePoint back(TimePoint now, Offset o) {
  TimePoint t = (o.months != 0 || o.days != 0) ? addCalendar(now, -o.months, -o.days) : now;
  return t - std::chrono::hours(o.hours);
}

struct DeviceRow {
  std::string_view id, name, type, browser, os, authType;
  Offset added, lastUsed;
  bool isCurrent;
};
constexpr std::array<DeviceRow, 4> kDevices{{
    {"dev-1", "MacBook Pro", "laptop", "Chrome", "macOS", "Touch ID", {0, 20, 0}, {}, true},
    {"dev-2", "iPhone 15 Pro", "mobile", "Safari", "iOS", "Face ID", {0, 25, 0}, {0, 0, 2}, false},
    {"dev-3", "YubiKey 5C", "key", "", "", "FIDO2", {1, 7, 0}, {0, 5, 0}, false},
    {"dev-4",
     "Windows Desktop",
     "desktop",
     "Firefox",
     "Windows",
     "Windows Hello",
     {2, 0, 0},
     {0, 14, 0},
     false},
}};

struct ScopeRow {
  std::string_view name, description;
  bool enabled, required;
};
constexpr std::array<ScopeRow, 4> kScopes{{
    {"openid", "Basic identity information (required)", true, true},
    {"profile", "Display name and avatar", true, false},
    {"email", "Email address access", false, false},
    {"wallet:read", "View wallet balances", false, false},
}};

struct ClientRow {
  std::string_view id, name, domain, initials, color, status;
};
constexpr std::array<ClientRow, 2> kClients{{
    {"client-1", "Uniswap", "app.uniswap.example", "U", "linear-gradient(135deg, #ff007a, #ff5ca0)",
     "active"},
    {"client-2", "OpenSea", "opensea.example", "O", "linear-gradient(135deg, #627eea, #4c63d2)",
     "idle"},
}};

struct NotificationRow {
  std::string_view key, title, description;
  bool enabled;
  int64_t threshold;
};
constexpr std::array<NotificationRow, 3> kSecurityAlerts{{
    {"security.new_device", "New device login", "When your account is accessed from a new device",
     true, 0},
    {"security.suspicious", "Suspicious activity", "Unusual login attempts or access patterns",
     true, 0},
    {"security.password", "Password changes", "When security credentials are modified", true, 0},
}};
constexpr std::array<NotificationRow, 4> kTransactionAlerts{{
    {"tx.incoming", "Incoming transfers", "When you receive tokens or NFTs", true, 0},
    {"tx.outgoing", "Outgoing transfers", "Confirmation of sent transactions", true, 0},
    {"tx.failed", "Failed transactions", "When a transaction fails or is reverted", true, 0},
    {"tx.large", "Large transactions", "Transactions above threshold", true, 1000},
}};
constexpr std::array<NotificationRow, 3> kAppAlerts{{
    {"app.connection", "New app connections", "When a new app connects to your wallet", true, 0},
    {"app.signature", "Signature requests", "When an app requests a signature", true, 0},
    {"app.permission", "Permission changes", "When app permissions are modified", false, 0},
}};
constexpr std::array<NotificationRow, 2> kMarketing{{
    {"marketing.updates", "Product updates", "New features and improvements", false, 0},
    {"marketing.newsletter", "Newsletter", "Weekly digest of Teyo ecosystem news", false, 0},
}};

struct EmailRow {
  std::string_view id, address;
  bool isPrimary, isVerified;
  Offset added;
};
constexpr std::array<EmailRow, 3> kEmails{{
    {"email-1", "robin@robinquade.example.com", true, true, {0, 20, 0}},
    {"email-2", "robin.quade@work.example.org", false, true, {1, 15, 0}},
    {"email-3", "robinquade.backup@mail.example.net", false, false, {0, 2, 0}},
}};

struct PhoneRow {
  std::string_view id, number;
  bool isPrimary, isVerified;
  Offset added;
  bool use2FA;
};
constexpr std::array<PhoneRow, 2> kPhones{{
    {"phone-1", "+1 (555) 123-4567", true, true, {0, 20, 0}, true},
    {"phone-2", "+44 7700 900123", false, true, {2, 10, 0}, false},
}};

// Sample keys carry a prefix of this system's own ("tk_" + environment + "_")
// so that no secret scanner takes them for a real vendor's key.
struct KeyRow {
  std::string_view id, name, keyFull, environment, permissions, status;
  Offset created;
};
constexpr std::array<KeyRow, 2> kKeys{{
    {"key-1",
     "Production Key",
     "tk_live_q7w2e9r4t1y6u3i8o5p0a7s2d9f4g1h6j3k8l5z0x7c2v9b4n1m6q3w8e5r0t7y2u9i4",
     "live",
     "full",
     "active",
     {0, 35, 0}},
    {"key-2",
     "Test Key",
     "tk_test_m1n6b3v8c5x0z7l2k9j4h1g6f3d8s5a0p7o2i9u4y1t6r3e8w5q0m7n2b9v4c1x6z3l8",
     "test",
     "full",
     "active",
     {0, 35, 0}},
}};
constexpr std::size_t kKeyPrefixBytes = 8;
constexpr std::size_t kKeyTailBytes = 4;
constexpr int kKeyBullets = 24;
constexpr std::string_view kBullet = "\u2022";

struct WebhookRow {
  std::string_view id, url, description, event, status;
  Offset lastTriggered;
  int64_t failureCount;
};
constexpr std::array<WebhookRow, 2> kWebhooks{{
    {"wh-1", "https://api.example.com/webhooks/teyo", "Main webhook", "*", "active", {0, 0, 2}, 0},
    {"wh-2",
     "https://hooks.chat.example.net/services/...",
     "Slack notifications",
     "transaction.*",
     "failing",
     {0, 0, 1},
     3},
}};

void assignAll(std::vector<std::string>& out, std::initializer_list<std::string_view> values) {
  out.resize(values.size());
  std::size_t i = 0;
  for (std::string_view v : values) out[i++].assign(v);
}

// The display form of a key: its prefix, bullets, and its last four characters.
void keyPreview(std::string_view full, std::string& out) {
  out.assign(full.substr(0, kKeyPrefixBytes));
  for (int i = 0; i < kKeyBullets; ++i) out += kBullet;
  if (full.size() >= kKeyTailBytes) out += full.substr(full.size() - kKeyTailBytes);
}

void notifications(std::vector<NotificationItem>& out, const auto& rows) {
  refill(out, rows, [](NotificationItem& n, const NotificationRow& row) {
    n.Key.assign(row.key);
    n.Title.assign(row.title);
    n.Description.assign(row.description);
    n.Enabled = row.enabled;
    n.Threshold = row.threshold;
  });
}

// Writes the record over `s`; `clock()` is read once per time value, in table
// order.
template <class Clock>
void fill(SettingsData& s, Clock&& clock) {
  ProfileSettings& p = s.Profile;
  p.AvatarURL.clear();
  p.Initials.assign("RQ");
  p.DisplayName.assign("Robin Quade");
  p.Username.assign("robinquade");
  p.Bio.assign("Web3 enthusiast and DeFi explorer. Building on Teyo.");
  p.Website.assign("https://robinquade.example.com");
  p.SocialLinks.Twitter.clear();
  p.SocialLinks.GitHub.clear();
  p.SocialLinks.Discord.clear();
  p.Visibility.assign("public");

  refill(s.Devices, kDevices, [&clock](Device& d, const DeviceRow& row) {
    d.ID.assign(row.id);
    d.Name.assign(row.name);
    d.Type.assign(row.type);
    d.Browser.assign(row.browser);
    d.OS.assign(row.os);
    d.AuthType.assign(row.authType);
    d.AddedAt = back(clock(), row.added);
    d.LastUsed = back(clock(), row.lastUsed);
    d.IsCurrent = row.isCurrent;
  });

  refill(s.OAuth.DefaultScopes, kScopes, [](OAuthScope& sc, const ScopeRow& row) {
    sc.Name.assign(row.name);
    sc.Description.assign(row.description);
    sc.Enabled = row.enabled;
    sc.Required = row.required;
  });
  s.OAuth.SessionDuration.assign("7d");
  s.OAuth.ConsentPrompt.assign("first");
  refill(s.OAuth.Clients, kClients, [](AuthorizedClient& c, const ClientRow& row) {
    c.ID.assign(row.id);
    c.Name.assign(row.name);
    c.Domain.assign(row.domain);
    c.Initials.assign(row.initials);
    c.Color.assign(row.color);
    c.Status.assign(row.status);
  });

  notifications(s.Notifications.SecurityAlerts, kSecurityAlerts);
  notifications(s.Notifications.Transactions, kTransactionAlerts);
  notifications(s.Notifications.Apps, kAppAlerts);
  notifications(s.Notifications.Marketing, kMarketing);

  refill(s.Emails, kEmails, [&clock](Email& e, const EmailRow& row) {
    e.ID.assign(row.id);
    e.Address.assign(row.address);
    e.IsPrimary = row.isPrimary;
    e.IsVerified = row.isVerified;
    e.AddedAt = back(clock(), row.added);
  });

  refill(s.Phones, kPhones, [&clock](Phone& ph, const PhoneRow& row) {
    ph.ID.assign(row.id);
    ph.Number.assign(row.number);
    ph.IsPrimary = row.isPrimary;
    ph.IsVerified = row.isVerified;
    ph.AddedAt = back(clock(), row.added);
    ph.Use2FA = row.use2FA;
  });

  s.SMSSettings = SMSSettings{true, false};

  DeveloperSettings& dev = s.Developer;
  refill(dev.APIKeys, kKeys, [&clock](APIKey& k, const KeyRow& row) {
    k.ID.assign(row.id);
    k.Name.assign(row.name);
    keyPreview(row.keyFull, k.KeyPreview);
    k.KeyFull.assign(row.keyFull);
    k.Environment.assign(row.environment);
    k.Permissions.assign(row.permissions);
    k.Status.assign(row.status);
    k.CreatedAt = back(clock(), row.created);
  });
  refill(dev.Webhooks, kWebhooks, [&clock](Webhook& w, const WebhookRow& row) {
    w.ID.assign(row.id);
    w.URL.assign(row.url);
    w.Description.assign(row.description);
    assignAll(w.Events, {row.event});
    w.Status.assign(row.status);
    w.LastTriggered = back(clock(), row.lastTriggered);
    w.FailureCount = row.failureCount;
  });
  dev.OAuthApp.ClientID.assign("teyo_client_a1b2c3d4e5f6");
  dev.OAuthApp.ClientSecret.assign("teyo_secret_h4n8c2j7e5b1f6d3g0");
  assignAll(dev.OAuthApp.RedirectURIs,
            {"https://app.example.com/auth/callback", "http://localhost:3000/auth/callback"});
  dev.DebugMode = false;
  dev.TestMode = true;
  dev.ShowRaw = false;
}

template <class Clock>
SettingsData build(Clock&& clock) {
  SettingsData s;
  fill(s, clock);
  return s;
}

}  // namespace

TimePoint addCalendar(TimePoint t, int months, int days) {
  using namespace std::chrono;
  const auto whole = floor<seconds>(t);
  const auto fraction = t - whole;
  const std::time_t secs = system_clock::to_time_t(whole);
  std::tm local{};
  if (toLocal(secs, local)) {
    local.tm_mon += months;
    local.tm_mday += days;
    local.tm_isdst = -1;  // the wall-clock time stays; the zone decides daylight saving
    const std::time_t moved = fromLocal(local);
    if (moved != static_cast<std::time_t>(-1)) {
      return time_point_cast<system_clock::duration>(system_clock::from_time_t(moved) + fraction);
    }
  }
  // Outside what the C library can represent: fall back to mean-length days and months.
  return t + days * hours(24) + months * duration_cast<seconds>(years(1)) / 12;
}

void pinLocalZone() {
  if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
  tzset();
}

SettingsData DefaultSettingsData() {
  return build([] { return std::chrono::system_clock::now(); });
}

SettingsData DefaultSettingsData(TimePoint now) {
  return build([now] { return now; });
}

void DefaultSettingsData(SettingsData& out) {
  fill(out, [] { return std::chrono::system_clock::now(); });
}

void DefaultSettingsData(SettingsData& out, TimePoint now) {
  fill(out, [now] { return now; });
}

const SettingsData& SettingsDataOfSecond(TimePoint now) {
  struct Kept {
    SettingsData data;
    bool built = false;
    TimePoint second;
    bool zoneSet = false;
    std::string zone;  // TZ as the record was built under it
  };
  thread_local Kept kept;
  const TimePoint second = std::chrono::floor<std::chrono::seconds>(now);
  const char* tz = std::getenv("TZ");
  const bool sameZone = (tz != nullptr) == kept.zoneSet && (tz == nullptr || kept.zone == tz);
  if (!kept.built || second != kept.second || !sameZone) {
    fill(kept.data, [second] { return second; });
    kept.built = true;
    kept.second = second;
    kept.zoneSet = tz != nullptr;
    kept.zone.assign(tz != nullptr ? tz : "");
  }
  return kept.data;
}

}  // namespace models
