#include "models/settings.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "models/local_time.h"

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

std::string str(std::string_view s) { return std::string(s); }

// The display form of a key: its prefix, bullets, and its last four characters.
std::string keyPreview(std::string_view full) {
  std::string out(full.substr(0, kKeyPrefixBytes));
  for (int i = 0; i < kKeyBullets; ++i) out += kBullet;
  if (full.size() >= kKeyTailBytes) out += full.substr(full.size() - kKeyTailBytes);
  return out;
}

std::vector<NotificationItem> notifications(const auto& rows) {
  std::vector<NotificationItem> out;
  out.reserve(rows.size());
  for (const auto& n : rows) {
    out.push_back({str(n.key), str(n.title), str(n.description), n.enabled, n.threshold});
  }
  return out;
}

// Builds the record; `clock()` is read once per time value, in table order.
template <class Clock>
SettingsData build(Clock&& clock) {
  SettingsData s;

  s.Profile = ProfileSettings{
      "",
      "RQ",
      "Robin Quade",
      "robinquade",
      "Web3 enthusiast and DeFi explorer. Building on Teyo.",
      "https://robinquade.example.com",
      SocialLinks{},
      "public",
  };

  s.Devices.reserve(kDevices.size());
  for (const auto& d : kDevices) {
    TimePoint added = back(clock(), d.added);
    TimePoint lastUsed = back(clock(), d.lastUsed);
    s.Devices.push_back({str(d.id), str(d.name), str(d.type), str(d.browser), str(d.os),
                         str(d.authType), added, lastUsed, d.isCurrent});
  }

  s.OAuth.DefaultScopes.reserve(kScopes.size());
  for (const auto& sc : kScopes) {
    s.OAuth.DefaultScopes.push_back({str(sc.name), str(sc.description), sc.enabled, sc.required});
  }
  s.OAuth.SessionDuration = "7d";
  s.OAuth.ConsentPrompt = "first";
  s.OAuth.Clients.reserve(kClients.size());
  for (const auto& c : kClients) {
    s.OAuth.Clients.push_back(
        {str(c.id), str(c.name), str(c.domain), str(c.initials), str(c.color), str(c.status)});
  }

  s.Notifications =
      NotificationPrefs{notifications(kSecurityAlerts), notifications(kTransactionAlerts),
                        notifications(kAppAlerts), notifications(kMarketing)};

  s.Emails.reserve(kEmails.size());
  for (const auto& e : kEmails) {
    s.Emails.push_back(
        {str(e.id), str(e.address), e.isPrimary, e.isVerified, back(clock(), e.added)});
  }

  s.Phones.reserve(kPhones.size());
  for (const auto& p : kPhones) {
    s.Phones.push_back(
        {str(p.id), str(p.number), p.isPrimary, p.isVerified, back(clock(), p.added), p.use2FA});
  }

  s.SMSSettings = SMSSettings{true, false};

  DeveloperSettings& dev = s.Developer;
  dev.APIKeys.reserve(kKeys.size());
  for (const auto& k : kKeys) {
    dev.APIKeys.push_back({str(k.id), str(k.name), keyPreview(k.keyFull), str(k.keyFull),
                           str(k.environment), str(k.permissions), str(k.status),
                           back(clock(), k.created)});
  }
  dev.Webhooks.reserve(kWebhooks.size());
  for (const auto& w : kWebhooks) {
    dev.Webhooks.push_back({str(w.id),
                            str(w.url),
                            str(w.description),
                            {str(w.event)},
                            str(w.status),
                            back(clock(), w.lastTriggered),
                            w.failureCount});
  }
  dev.OAuthApp = OAuthAppConfig{
      "teyo_client_a1b2c3d4e5f6",
      "teyo_secret_h4n8c2j7e5b1f6d3g0",
      {"https://app.example.com/auth/callback", "http://localhost:3000/auth/callback"},
  };
  dev.DebugMode = false;
  dev.TestMode = true;
  dev.ShowRaw = false;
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

}  // namespace models
