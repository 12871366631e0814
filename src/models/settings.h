// The account settings record and its sample data.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace models {

using TimePoint = std::chrono::system_clock::time_point;

struct SocialLinks {
  std::string Twitter;
  std::string GitHub;
  std::string Discord;

  friend bool operator==(const SocialLinks&, const SocialLinks&) = default;
};

struct ProfileSettings {
  std::string AvatarURL;  // not rendered
  std::string Initials;
  std::string DisplayName;
  std::string Username;
  std::string Bio;
  std::string Website;
  models::SocialLinks SocialLinks;
  std::string Visibility;

  friend bool operator==(const ProfileSettings&, const ProfileSettings&) = default;
};

struct Device {
  std::string ID;
  std::string Name;
  std::string Type;  // device kind key
  std::string Browser;
  std::string OS;
  std::string AuthType;
  TimePoint AddedAt;
  TimePoint LastUsed;
  bool IsCurrent = false;  // the device of this browser

  friend bool operator==(const Device&, const Device&) = default;
};

struct OAuthScope {
  std::string Name;
  std::string Description;
  bool Enabled = false;
  bool Required = false;

  friend bool operator==(const OAuthScope&, const OAuthScope&) = default;
};

struct AuthorizedClient {
  std::string ID;
  std::string Name;
  std::string Domain;  // bare host name
  std::string Initials;
  std::string Color;   // CSS background value
  std::string Status;  // state key

  friend bool operator==(const AuthorizedClient&, const AuthorizedClient&) = default;
};

struct OAuthSettings {
  std::vector<OAuthScope> DefaultScopes;
  std::string SessionDuration;  // duration key
  std::string ConsentPrompt;    // consent mode key
  std::vector<AuthorizedClient> Clients;

  friend bool operator==(const OAuthSettings&, const OAuthSettings&) = default;
};

struct NotificationItem {
  std::string Key;  // dotted identifier sent with the switch's request
  std::string Title;
  std::string Description;
  bool Enabled = false;
  int64_t Threshold = 0;  // 0 when the item has none

  friend bool operator==(const NotificationItem&, const NotificationItem&) = default;
};

struct NotificationPrefs {
  std::vector<NotificationItem> SecurityAlerts;
  std::vector<NotificationItem> Transactions;
  std::vector<NotificationItem> Apps;
  std::vector<NotificationItem> Marketing;

  friend bool operator==(const NotificationPrefs&, const NotificationPrefs&) = default;
};

struct Email {
  std::string ID;
  std::string Address;
  bool IsPrimary = false;
  bool IsVerified = false;
  TimePoint AddedAt;

  friend bool operator==(const Email&, const Email&) = default;
};

struct Phone {
  std::string ID;
  std::string Number;  // display form with country code
  bool IsPrimary = false;
  bool IsVerified = false;
  TimePoint AddedAt;
  bool Use2FA = false;

  friend bool operator==(const Phone&, const Phone&) = default;
};

struct SMSSettings {
  bool Enabled = false;
  bool RecoveryCodes = false;

  friend bool operator==(const SMSSettings&, const SMSSettings&) = default;
};

struct APIKey {
  std::string ID;
  std::string Name;
  std::string KeyPreview;  // prefix, 24 bullets, last four characters of KeyFull
  std::string KeyFull;
  std::string Environment;  // "live" or "test"
  std::string Permissions;
  std::string Status;
  TimePoint CreatedAt;

  friend bool operator==(const APIKey&, const APIKey&) = default;
};

struct Webhook {
  std::string ID;
  std::string URL;
  std::string Description;
  std::vector<std::string> Events;  // "*" for all
  std::string Status;               // "active" or "failing"
  TimePoint LastTriggered;
  int64_t FailureCount = 0;

  friend bool operator==(const Webhook&, const Webhook&) = default;
};

struct OAuthAppConfig {
  std::string ClientID;
  std::string ClientSecret;
  std::vector<std::string> RedirectURIs;

  friend bool operator==(const OAuthAppConfig&, const OAuthAppConfig&) = default;
};

struct DeveloperSettings {
  std::vector<APIKey> APIKeys;
  std::vector<Webhook> Webhooks;
  OAuthAppConfig OAuthApp;
  bool DebugMode = false;
  bool TestMode = false;
  bool ShowRaw = false;

  friend bool operator==(const DeveloperSettings&, const DeveloperSettings&) = default;
};

struct SettingsData {
  ProfileSettings Profile;
  std::vector<Device> Devices;
  OAuthSettings OAuth;
  NotificationPrefs Notifications;
  std::vector<Email> Emails;
  std::vector<Phone> Phones;
  models::SMSSettings SMSSettings;
  DeveloperSettings Developer;

  friend bool operator==(const SettingsData&, const SettingsData&) = default;
};

// The sample settings; every time is the current local time moved back by a
// fixed offset (months and days on the calendar, hours as exact durations).
SettingsData DefaultSettingsData();
// The same with every time computed from `now`, so the result is reproducible.
SettingsData DefaultSettingsData(TimePoint now);
// The sample settings written over `out`, reusing its storage: a handler's
// per-request record without an allocation once it has grown. The first
// reads the clock as DefaultSettingsData() does, the second takes `now`.
void DefaultSettingsData(SettingsData& out);
void DefaultSettingsData(SettingsData& out, TimePoint now);
// The sample settings as of the start of the second that `now` falls in,
// built on the first call of each second (or after TZ changed) and kept by
// the calling thread until then: every offset is whole hours or calendar
// days, so no date or relative time shown from them can read differently
// within a second. Valid until this thread's next call.
const SettingsData& SettingsDataOfSecond(TimePoint now);

// `t` moved on the local calendar by the given months and days (negative moves
// back), the wall-clock time kept and the date fields normalised as mktime does.
TimePoint addCalendar(TimePoint t, int months, int days);

// Reads the local zone once for the process: with TZ unset the C library
// checks /etc/localtime again on every mktime, a file lookup per date built.
// TZ then names that same file. Call it before other threads start.
void pinLocalZone();

}  // namespace models
