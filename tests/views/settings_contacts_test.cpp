#include <gtest/gtest.h>

#include <string>

#include "views/settings.h"
#include "views/settings_test_util.h"

namespace {

using namespace settingstest;

class ContactsTest : public FixedClockTest {
 protected:
  ScopedTZ tz{"UTC0"};
  TimePoint added = localTime(2024, 3, 5);
  models::Email primary{"email-1", "robin@example.com", true, true, added};
  models::Phone phone{"phone-1", "+1 (555) 123-4567", true, true, added, true};
};

TEST_F(ContactsTest, PrimaryVerifiedEmailExactly) {
  EXPECT_EQ(
      render(views::EmailItem(primary)),
      R"h(<div class="contact-item" id="email-email-1">)h"
      R"h(<wa-icon name="envelope" style="font-size: 20px; color: var(--wa-color-neutral-500)"></wa-icon>)h"
      R"h(<div class="wa-stack wa-gap-0" style="flex: 1"><div class="wa-cluster wa-gap-xs">)h"
      R"h(<span class="wa-heading-s">robin@example.com</span> <wa-badge variant="success" pill>Primary</wa-badge>)h"
      R"h( <wa-badge variant="brand" pill>Verified</wa-badge></div>)h"
      R"h(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">Added Mar 5, 2024</span></div>)h"
      R"h(<wa-dropdown><wa-button appearance="plain" slot="trigger">)h"
      R"h(<wa-icon name="ellipsis-vertical" label="Options"></wa-icon></wa-button> )h"
      R"h(<wa-dropdown-item disabled><wa-icon slot="icon" name="star"></wa-icon> Set as Primary</wa-dropdown-item> )h"
      R"h(<wa-dropdown-item hx-post="/api/settings/emails/email-1/resend" hx-swap="none")h"
      R"h( data-failure="Couldn't resend the verification email">)h"
      R"h(<wa-icon slot="icon" name="paper-plane"></wa-icon> Resend Verification</wa-dropdown-item> <wa-divider>)h"
      R"h(</wa-divider> )h"
      R"h(<wa-dropdown-item style="color: var(--wa-color-danger)" hx-delete="/api/settings/emails/email-1" )h"
      R"h(hx-target="#email-email-1" hx-swap="delete" disabled)h"
      R"h( data-failure="Couldn't remove this email address"><wa-icon slot="icon" name="trash"></wa-icon>)h"
      R"h( Remove</wa-dropdown-item></wa-dropdown></div>)h");
}

TEST_F(ContactsTest, UnverifiedSecondaryEmail) {
  models::Email e{"email-3", "backup@example.net", false, false, added};
  std::string h = render(views::EmailItem(e));
  EXPECT_TRUE(contains(h, R"h(style="font-size: 20px; color: var(--wa-color-warning)")h"));
  EXPECT_TRUE(
      contains(h, R"h(</span> <wa-badge variant="warning" pill>Pending</wa-badge></div>)h"));
  EXPECT_TRUE(contains(h, ">Verification sent - check your inbox</span>"));
  EXPECT_FALSE(contains(h, "Added "));
  EXPECT_FALSE(contains(h, "Primary</wa-badge>"));
  EXPECT_FALSE(contains(h, "disabled"));
  EXPECT_FALSE(contains(h, "hx-confirm"));
}

TEST_F(ContactsTest, PrimaryPhoneExactly) {
  EXPECT_EQ(
      render(views::PhoneItem(phone)),
      R"h(<div class="contact-item" id="phone-phone-1">)h"
      R"h(<wa-icon name="phone" style="font-size: 20px; color: var(--wa-color-neutral-500)"></wa-icon>)h"
      R"h(<div class="wa-stack wa-gap-0" style="flex: 1"><div class="wa-cluster wa-gap-xs">)h"
      R"h(<span class="wa-heading-s">+1 (555) 123-4567</span> <wa-badge variant="success" pill>Primary</wa-badge>)h"
      R"h( <wa-badge variant="brand" pill>Verified</wa-badge></div>)h"
      R"h(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Added Mar 5, 2024 - Used for 2FA</span></div>)h"
      R"h(<wa-dropdown><wa-button appearance="plain" slot="trigger">)h"
      R"h(<wa-icon name="ellipsis-vertical" label="Options"></wa-icon></wa-button> )h"
      R"h(<wa-dropdown-item disabled><wa-icon slot="icon" name="star"></wa-icon> Set as Primary</wa-dropdown-item> )h"
      R"h(<wa-dropdown-item hx-post="/api/settings/phones/phone-1/test" hx-swap="none")h"
      R"h( data-failure="Couldn't send the test SMS">)h"
      R"h(<wa-icon slot="icon" name="message"></wa-icon> Send Test SMS</wa-dropdown-item> <wa-divider></wa-divider>)h"
      R"h( )h"
      R"h(<wa-dropdown-item style="color: var(--wa-color-danger)" hx-delete="/api/settings/phones/phone-1" )h"
      R"h(hx-target="#phone-phone-1" hx-swap="delete" disabled)h"
      R"h( data-failure="Couldn't remove this phone number"><wa-icon slot="icon" name="trash"></wa-icon>)h"
      R"h( Remove</wa-dropdown-item></wa-dropdown></div>)h");
}

TEST_F(ContactsTest, PhoneBadgesAndCaption) {
  struct Case {
    bool primary, verified, use2FA;
    const char* badges;   // between the number and the caption
    const char* caption;  // the caption's text
  };
  const Case cases[] = {
      {false, true, false, R"h(</span> <wa-badge variant="brand" pill>Verified</wa-badge></div>)h",
       ">Added Mar 5, 2024 </span>"},
      {false, false, false, "</span> </div>", ">Added Mar 5, 2024 </span>"},
      {true, false, true, R"h(</span> <wa-badge variant="success" pill>Primary</wa-badge> </div>)h",
       ">Added Mar 5, 2024 - Used for 2FA</span>"},
  };
  for (const auto& c : cases) {
    models::Phone p = phone;
    p.IsPrimary = c.primary;
    p.IsVerified = c.verified;
    p.Use2FA = c.use2FA;
    std::string h = render(views::PhoneItem(p));
    EXPECT_TRUE(contains(h, c.badges)) << c.badges;
    EXPECT_TRUE(contains(h, c.caption)) << c.caption;
    EXPECT_EQ(count(h, " disabled"), c.primary ? 2u : 0u);
    EXPECT_FALSE(contains(h, "Pending"));
  }
}

TEST_F(ContactsTest, EmailsTabFrame) {
  std::string h = render(views::EmailsTab({primary}));
  EXPECT_EQ(
      h.rfind(
          R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank"><div class="wa-stack wa-gap-2xs">)h"
          R"h(<span class="wa-heading-m">Email Addresses</span>)h"
          R"h( <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"
          R"h(Manage email addresses linked to your account</span></div>)h"
          R"h(<wa-button size="s" variant="brand" id="add-email-btn"><wa-icon slot="start" name="plus"></wa-icon>)h"
          R"h( Add Email</wa-button></div><div class="wa-stack wa-gap-m" id="emails-list">)h"
          R"h(<div class="contact-item" id="email-email-1">)h",
          0),
      0u);
  EXPECT_TRUE(contains(
      h,
      R"h(</div></div><wa-callout variant="neutral"><wa-icon slot="icon" name="circle-info"></wa-icon>)h"
      R"h( <span class="wa-caption-s">)h"
      R"h(Your primary email is used for account recovery and important notifications. You must have at least one )h"
      R"h(verified email.</span></wa-callout></div>)h"));
  EXPECT_TRUE(contains(render(views::EmailsTab({})), R"h(id="emails-list"></div>)h"));
}

TEST_F(ContactsTest, PhonesTabWithSMSSwitches) {
  models::SMSSettings sms{true, false};
  std::string h = render(views::PhonesTab({}, sms));
  EXPECT_EQ(
      h,
      R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank"><div class="wa-stack wa-gap-2xs">)h"
      R"h(<span class="wa-heading-m">Phone Numbers</span>)h"
      R"h( <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Manage phone numbers for 2FA and recovery</span></div>)h"
      R"h(<wa-button size="s" variant="brand" id="add-phone-btn"><wa-icon slot="start" name="plus"></wa-icon>)h"
      R"h( Add Phone</wa-button></div><div class="wa-stack wa-gap-m" id="phones-list"></div>)h"
      R"h(<wa-card><span slot="header" class="wa-heading-s">SMS Authentication</span><div class="wa-stack">)h"
      R"h(<div class="notification-row"><div class="wa-stack wa-gap-0"><span class="wa-heading-xs">)h"
      R"h(Enable SMS 2FA</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Receive codes via SMS for high-risk actions</span></div>)h"
      R"h(<wa-switch checked class="wa-visually-hidden-label">Enable SMS 2FA</wa-switch></div>)h"
      R"h(<div class="notification-row"><div class="wa-stack wa-gap-0"><span class="wa-heading-xs">)h"
      R"h(SMS recovery codes</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Allow account recovery via SMS</span></div>)h"
      R"h(<wa-switch class="wa-visually-hidden-label">SMS recovery codes</wa-switch></div>)h"
      R"h(</div></wa-card> <wa-callout variant="warning"><wa-icon slot="icon" name="triangle-exclamation"></wa-icon>)h"
      R"h(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-xs">SMS Security Notice</span>)h"
      R"h( <span class="wa-caption-s">)h"
      R"h(SMS-based authentication is less secure than passkeys. We recommend using passkeys as your primary )h"
      R"h(authentication method.</span></div></wa-callout></div>)h");
  sms = {false, true};
  h = render(views::PhonesTab({}, sms));
  EXPECT_TRUE(contains(h, "SMS 2FA</span> "));
  EXPECT_EQ(count(h, "<wa-switch checked"), 1u);
  EXPECT_TRUE(contains(h, "via SMS</span></div><wa-switch checked "));
}

TEST_F(ContactsTest, SampleRowsAndTheirRequests) {
  models::SettingsData d = models::DefaultSettingsData(kNow);
  std::string emails = render(views::EmailsTab(d.Emails));
  EXPECT_EQ(count(emails, R"h(<div class="contact-item" id="email-)h"), 3u);
  EXPECT_TRUE(contains(
      emails,
      R"h(hx-delete="/api/settings/emails/email-2" hx-target="#email-email-2" hx-swap="delete")h"
      R"h( data-failure="Couldn't remove this email address"><wa-icon)h"));
  EXPECT_TRUE(
      contains(emails, R"h(hx-post="/api/settings/emails/email-3/resend" hx-swap="none")h"));
  std::string phones = render(views::PhonesTab(d.Phones, d.SMSSettings));
  EXPECT_EQ(count(phones, R"h(<div class="contact-item" id="phone-)h"), 2u);
  EXPECT_TRUE(contains(
      phones,
      R"h(hx-delete="/api/settings/phones/phone-2" hx-target="#phone-phone-2" hx-swap="delete")h"
      R"h( data-failure="Couldn't remove this phone number"><wa-icon)h"));
  // Only the device Remove asks first.
  EXPECT_FALSE(contains(emails + phones, "hx-confirm"));
}

TEST_F(ContactsTest, HostileContactsStayText) {
  models::Email e = primary;
  e.ID = e.Address = kHostile;
  EXPECT_EQ(markupShape(render(views::EmailItem(e))),
            markupShape(render(views::EmailItem(primary))));
  models::Phone p = phone;
  p.ID = p.Number = kHostile;
  std::string h = render(views::PhoneItem(p));
  EXPECT_EQ(markupShape(h), markupShape(render(views::PhoneItem(phone))));
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "hx-target", "hx-target")), "#phone-" + kHostile);
}

}  // namespace
