// The account settings page: its frame, seven tabs, five dialogs and the
// text helpers the tabs share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "models/settings.h"

namespace views {

// The page, always whole: every panel and dialog, with `activeTab` ("profile"
// when empty) marking its tab.
kit::Component SettingsPage(const models::SettingsData& data, std::string_view activeTab);
kit::Component settingsStyles();
// The page script: dialog openers and Cancel buttons, and how the page takes
// the answers to its requests.
kit::Component settingsScripts();

// Decimal text, "-" for negatives, no grouping.
std::string itoa(int64_t i);
// "Mar 5, 2024", on the local calendar.
std::string formatDate(models::TimePoint t);
// How long ago `t` was ("Just now", "2 hours ago", "3 weeks ago"), against
// the settings clock or against `now`.
std::string formatRelativeTime(models::TimePoint t);
std::string formatRelativeTime(models::TimePoint t, models::TimePoint now);
// "All" for exactly {"*"}, else the patterns joined by ", ".
std::string formatEvents(const std::vector<std::string>& events);

// The clock relative times are measured against. Tests replace it with a
// fixed one; nullptr restores the system clock.
using SettingsClock = models::TimePoint (*)();
void setSettingsClock(SettingsClock clock);
models::TimePoint settingsNow();

// Profile tab.
kit::Component ProfileTab(const models::ProfileSettings& profile);

// Devices, e-mail and phone tabs.
kit::Component DevicesTab(const std::vector<models::Device>& devices);
kit::Component DeviceItem(const models::Device& device);
std::string_view deviceIcon(std::string_view deviceType);
kit::Component EmailsTab(const std::vector<models::Email>& emails);
kit::Component EmailItem(const models::Email& email);
kit::Component PhonesTab(const std::vector<models::Phone>& phones,
                         const models::SMSSettings& smsSettings);
kit::Component PhoneItem(const models::Phone& phone);

// OAuth and notification tabs.
kit::Component OAuthTab(const models::OAuthSettings& oauth);
kit::Component AuthorizedClientCard(const models::AuthorizedClient& client);
kit::Component NotificationsTab(const models::NotificationPrefs& prefs);
kit::Component NotificationRow(const models::NotificationItem& item);

// Developer tab.
kit::Component DeveloperTab(const models::DeveloperSettings& dev);
kit::Component APIKeyCard(const models::APIKey& key);
kit::Component WebhookCard(const models::Webhook& wh);
kit::Component OAuthAppConfigCard(const models::OAuthAppConfig& config);

// Dialogs: fixed markup, opened and closed by the page script.
kit::Component AddEmailDialog();
kit::Component AddPhoneDialog();
kit::Component AddDeviceDialog();
kit::Component GenerateKeyDialog();
kit::Component AddWebhookDialog();

}  // namespace views
