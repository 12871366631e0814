/*
 * Renders single email and phone rows, and the tabs that hold them, and compares the resulting
 * HTML with literal fragments. Each test passes a model to a view function and checks the returned
 * string by the order of its pieces, by counts, or by an attribute read from one tag. The
 * fixture's two contacts have all their flags set, so a test that needs another state copies one
 * and changes only the fields in question. Whitespace inside the expected fragments is part of the
 * check, so a change of spacing in a view fails here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "views/settings.h"
#include "views/settings_test_util.h"

namespace {

using namespace settingstest;

// The framework builds a new fixture object for each test, so nothing a test does to these members
// reaches the next one.
class ContactsTest : public FixedClockTest {
 protected:
  // Must stay above added: members initialize in declaration order, so the zone is in place before
  // localTime runs, and the captions' calendar day does not depend on the host's zone.
  ScopedTZ tz{"UTC0"};
  TimePoint added = localTime(2024, 3, 5);
  models::Email primary{"email-1", "robin@example.com", true, true, added};
  // Every flag is true here, which yields both badges, the 2FA note in the caption and the
  // disabled menu items.
  models::Phone phone{"phone-1", "+1 (555) 123-4567", true, true, added, true};
};

// A primary verified contact: both badges, and the menu's two requests that
// would leave the account without one are disabled.
TEST_F(ContactsTest, PrimaryVerifiedItemsAndTheirRequests) {
  // The html is rendered while the table is built, so emails and phones share one loop although
  // they come from different view functions.
  struct Case {
    std::string html;
    const char *id, *icon, *text, *caption, *action, *actionIcon, *actionLabel, *actionFailure,
        *remove, *removeFailure;
  };
  // The element id is the kind joined to the model's id, so email-1 becomes email-email-1, while
  // the request paths use the bare id.
  const Case cases[] = {
      {render(views::EmailItem(primary)), "email-email-1", "envelope", "robin@example.com",
       "Added Mar 5, 2024", "/api/settings/emails/email-1/resend", "paper-plane",
       "Resend Verification", "Couldn't resend the verification email",
       "/api/settings/emails/email-1", "Couldn't remove this email address"},
      {render(views::PhoneItem(phone)), "phone-phone-1", "phone", "+1 (555) 123-4567",
       "Added Mar 5, 2024 - Used for 2FA", "/api/settings/phones/phone-1/test", "message",
       "Send Test SMS", "Couldn't send the test SMS", "/api/settings/phones/phone-1",
       "Couldn't remove this phone number"},
  };
  for (const Case& c : cases) {
    const std::string& h = c.html;
    // Some checks fail inside a shared helper, so the trace is what tells which row and which
    // markup was being checked.
    SCOPED_TRACE(std::string(c.id) + "\n" + h);
    EXPECT_TRUE(h.starts_with(R"h(<div class="contact-item" id=")h" + std::string(c.id) + "\">"));
    EXPECT_EQ(attrOfTag(h, "<wa-icon", "name"), c.icon);
    EXPECT_EQ(attrOfTag(h, "<wa-icon", "style"),
              "font-size: 20px; color: var(--wa-color-neutral-500)");
    EXPECT_TRUE(inOrder(
        h,
        {R"h(<span class="wa-heading-s">)h" + std::string(c.text) + "</span>",
         R"h( <wa-badge variant="success" pill>Primary</wa-badge>)h",
         R"h( <wa-badge variant="brand" pill>Verified</wa-badge></div>)h",
         ">" + std::string(c.caption) + "</span>", R"h(label="Options")h",
         R"h(<wa-dropdown-item disabled><wa-icon slot="icon" name="star"></wa-icon> Set as Primary</wa-dropdown-item>)h",
         R"h(<wa-dropdown-item hx-post=")h" + std::string(c.action) + R"h(" hx-swap="none")h",
         R"h(<wa-icon slot="icon" name=")h" + std::string(c.actionIcon) + R"h("></wa-icon> )h" +
             c.actionLabel + "</wa-dropdown-item>",
         "<wa-divider></wa-divider>",
         R"h(<wa-dropdown-item style="color: var(--wa-color-danger)" hx-delete=")h" +
             std::string(c.remove) + "\"",
         "</wa-icon> Remove</wa-dropdown-item></wa-dropdown></div>"}));
    // The marker need not be a tag name. Remove has a data-failure as well, so hx-post is used to
    // pick the other request's tag.
    EXPECT_EQ(attrOfTag(h, "hx-post", "data-failure"), c.actionFailure);
    // Remove takes the row away in place, without asking first.
    expectRemoveRequest(h, c.remove, "#" + std::string(c.id), c.removeFailure);
    EXPECT_TRUE(contains(h, R"h(hx-swap="delete" disabled )h"));
    // Set as Primary and Remove account for both, which proves that the resend or test item stays
    // enabled.
    EXPECT_EQ(count(h, " disabled"), 2u);
  }
}

// Neither primary nor verified: the caption reports the pending verification in place of the date,
// and the whole menu is usable, Remove included.
TEST_F(ContactsTest, UnverifiedSecondaryEmail) {
  models::Email e{"email-3", "backup@example.net", false, false, added};
  std::string h = render(views::EmailItem(e));
  EXPECT_TRUE(contains(h, R"h(style="font-size: 20px; color: var(--wa-color-warning)")h"));
  // Pending follows the address span directly, so no other badge can stand between them.
  EXPECT_TRUE(
      contains(h, R"h(</span> <wa-badge variant="warning" pill>Pending</wa-badge></div>)h"));
  EXPECT_TRUE(contains(h, ">Verification sent - check your inbox</span>"));
  EXPECT_FALSE(contains(h, "Added "));
  EXPECT_FALSE(contains(h, "Primary</wa-badge>"));
  EXPECT_FALSE(contains(h, "disabled"));
  EXPECT_FALSE(contains(h, "hx-confirm"));
}

// Unlike an email, an unverified phone gets no Pending badge and keeps its date caption; only the
// 2FA flag changes that caption.
TEST_F(ContactsTest, PhoneBadgesAndCaption) {
  struct Case {
    bool primary, verified, use2FA;
    const char* badges;   // between the number and the caption
    const char* caption;  // the caption's text
  };
  // With neither flag set a single space is left between the span and the closing div, and a
  // caption without the 2FA note keeps its trailing space.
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
    // Primary alone decides this. The third case is unverified and still has two disabled items,
    // while the first is verified and has none.
    EXPECT_EQ(count(h, " disabled"), c.primary ? 2u : 0u);
    EXPECT_FALSE(contains(h, "Pending"));
  }
}

TEST_F(ContactsTest, EmailsTabFrame) {
  std::string h = render(views::EmailsTab({primary}));
  expectTabHead(h, "Email Addresses", "Manage email addresses linked to your account",
                "add-email-btn", "Add Email", "emails-list");
  // The rows fill the list; the reminder follows it.
  EXPECT_TRUE(
      inOrder(h, {R"h(id="emails-list">)h" + render(views::EmailItem(primary)) + "</div>",
                  R"h(<wa-callout variant="neutral"><wa-icon slot="icon" name="circle-info">)h",
                  "You must have at least one verified email.</span></wa-callout></div>"}))
      << h;
  EXPECT_TRUE(h.ends_with("</wa-callout></div>"));
  // The list element must exist even with no rows, because the add dialog appends its response to
  // #emails-list.
  EXPECT_TRUE(contains(render(views::EmailsTab({})), R"h(id="emails-list"></div>)h"));
}

TEST_F(ContactsTest, PhonesTabWithSMSSwitches) {
  struct Case {
    models::SMSSettings sms;
  };
  // The two settings are opposite in each case, so a view that swapped the switches would fail;
  // equal values would hide that.
  const Case cases[] = {{{true, false}}, {{false, true}}};
  for (const Case& c : cases) {
    std::string h = render(views::PhonesTab({}, c.sms));
    SCOPED_TRACE(h);
    expectTabHead(h, "Phone Numbers", "Manage phone numbers for 2FA and recovery", "add-phone-btn",
                  "Add Phone", "phones-list");
    // The two switches, each labelled by its own title and set from the settings.
    const auto row = [](const char* title, const char* caption, bool on) {
      // A switch that is on has checked before its class, and one that is off has nothing there,
      // so both states are matched exactly.
      return std::string(R"h(<div class="notification-row"><div class="wa-stack wa-gap-0">)h") +
             R"h(<span class="wa-heading-xs">)h" + title + "</span> " +
             R"h(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h" +
             caption + "</span></div><wa-switch " + (on ? "checked " : "") +
             R"h(class="wa-visually-hidden-label">)h" + title + "</wa-switch></div>";
    };
    EXPECT_TRUE(inOrder(
        h, {R"h(id="phones-list"></div>)h",
            R"h(<wa-card><span slot="header" class="wa-heading-s">SMS Authentication</span>)h",
            row("Enable SMS 2FA", "Receive codes via SMS for high-risk actions", c.sms.Enabled),
            row("SMS recovery codes", "Allow account recovery via SMS", c.sms.RecoveryCodes),
            "</wa-card> ", R"h(<wa-callout variant="warning">)h", ">SMS Security Notice</span>",
            "We recommend using passkeys as your primary authentication method.</span>"}));
    EXPECT_EQ(count(h, "<wa-switch checked"), 1u);
    EXPECT_TRUE(h.ends_with("</wa-callout></div>"));
  }
}

TEST_F(ContactsTest, SampleRowsAndTheirRequests) {
  models::SettingsData d = models::DefaultSettingsData(kNow);
  std::string emails = render(views::EmailsTab(d.Emails));
  EXPECT_EQ(count(emails, R"h(<div class="contact-item" id="email-)h"), 3u);
  // The adjacent literals join into one string, so the request attributes must follow each other
  // in just this order, with the icon starting right after the tag closes.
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

// Markup characters in the id and the address or number must not add or remove tags, so each row
// is compared in shape with the same row holding ordinary text.
TEST_F(ContactsTest, HostileContactsStayText) {
  models::Email e = primary;
  e.ID = e.Address = kHostile;
  EXPECT_EQ(markupShape(render(views::EmailItem(e))),
            markupShape(render(views::EmailItem(primary))));
  models::Phone p = phone;
  p.ID = p.Number = kHostile;
  std::string h = render(views::PhoneItem(p));
  EXPECT_EQ(markupShape(h), markupShape(render(views::PhoneItem(phone))));
  // Reading the attribute back and unescaping it must return the input unchanged, which shows that
  // escaping dropped or altered nothing.
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "hx-target", "hx-target")), "#phone-" + kHostile);
}

}  // namespace
