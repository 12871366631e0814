/*
 * Renders the five settings dialogs and checks their frame, footer buttons, fields and preset
 * values. A table drives the checks common to all of them, and separate tests then cover the
 * fields of four dialogs and the two buttons of the device dialog. The last test renders the whole
 * settings page, because the opening buttons, the dialogs and the lists they add to are tied
 * together only by ids.
 */
#include <gtest/gtest.h>

#include <string>

#include "views/settings.h"
#include "views/settings_test_util.h"

namespace {

using namespace settingstest;

struct DialogCase {
  // Stored as a function and called inside the loop, so no view code runs while the table is being
  // initialized.
  kit::Component (*dialog)();
  const char* open;    // the wa-dialog tag
  const char* submit;  // the submit button's tag, or nullptr
};

// The four dialogs that submit post to their own path and append the response to a list, and the
// ids in hx-target must match those the tabs give their lists. Add Device has nullptr because it
// sends no request from its markup.
const DialogCase kDialogs[] = {
    {views::AddEmailDialog,
     R"h(<wa-dialog label="Add Email Address" id="add-email-dialog" style="--width: 420px">)h",
     R"h(<wa-button variant="brand" hx-post="/api/settings/emails" hx-target="#emails-list" hx-swap="beforeend")h"
     R"h( data-failure="Couldn't add this email address">Send Verification</wa-button>)h"},
    {views::AddPhoneDialog,
     R"h(<wa-dialog label="Add Phone Number" id="add-phone-dialog" style="--width: 420px">)h",
     R"h(<wa-button variant="brand" hx-post="/api/settings/phones" hx-target="#phones-list" hx-swap="beforeend")h"
     R"h( data-failure="Couldn't add this phone number">Send Code</wa-button>)h"},
    {views::AddDeviceDialog,
     R"h(<wa-dialog label="Add Device" id="add-device-dialog" style="--width: 480px">)h", nullptr},
    {views::GenerateKeyDialog,
     R"h(<wa-dialog label="Generate API Key" id="generate-key-dialog" style="--width: 420px">)h",
     R"h(<wa-button variant="brand" hx-post="/api/settings/api-keys" hx-target="#api-keys-list" )h"
     R"h(hx-swap="beforeend" data-failure="Couldn't generate the key">Generate Key</wa-button>)h"},
    {views::AddWebhookDialog,
     R"h(<wa-dialog label="Add Webhook Endpoint" id="add-webhook-dialog" style="--width: 480px">)h",
     R"h(<wa-button variant="brand" hx-post="/api/settings/webhooks" hx-target="#webhooks-list" )h"
     R"h(hx-swap="beforeend" data-failure="Couldn't create the webhook">Create Webhook</wa-button>)h"},
};

TEST(SettingsDialogs, ShapeCancelAndSubmit) {
  for (const auto& d : kDialogs) {
    std::string h = render(d.dialog());
    SCOPED_TRACE(d.open);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The fragment stops before the end of the div tag, which leaves room for further attributes
    // on it.
    EXPECT_EQ(h.rfind(std::string(d.open) + R"h(<div class="wa-stack wa-gap-l")h", 0), 0u);
    EXPECT_TRUE(h.ends_with("</wa-dialog>"));
    EXPECT_EQ(count(h, "<wa-dialog"), 1u);
    // The data-dialog attribute is what closes the dialog, so Cancel needs no script of its own.
    EXPECT_EQ(count(h, R"h(data-dialog="close">Cancel</wa-button>)h"), 1u);
    // No form element and no field list: a submit sends no field values.
    EXPECT_FALSE(contains(h, "<form"));
    EXPECT_FALSE(contains(h, "hx-include"));
    EXPECT_FALSE(contains(h, "hx-vals"));
    if (d.submit) {
      // The fragment runs to the end of the dialog, so the footer comes last and holds just Cancel
      // and then the submit button.
      EXPECT_TRUE(contains(
          h,
          std::string(
              R"h(<div slot="footer">)h"
              R"h(<div class="wa-cluster wa-gap-s" style="justify-content: flex-end; width: 100%">)h"
              R"h(<wa-button variant="neutral" appearance="outlined" data-dialog="close">Cancel</wa-button> )h") +
              d.submit + "</div></div></wa-dialog>"));
      // These are hx-post, hx-target and hx-swap, all found in the submit tag above, so no other
      // element in the dialog can send a request.
      EXPECT_EQ(count(h, "hx-"), 3u);
    } else {
      EXPECT_EQ(count(h, "hx-"), 0u);
    }
  }
}

TEST(SettingsDialogs, FieldsAndPresets) {
  // The presets matter as much as the fields, since they are what the dialog shows before the user
  // touches it.
  std::string email = render(views::AddEmailDialog());
  EXPECT_TRUE(contains(
      email,
      R"h(<wa-input type="email" name="email" label="Email Address" placeholder="you@example.com" autofocus>)h"
      R"h(<wa-icon slot="start" name="envelope"></wa-icon></wa-input> <wa-callout variant="neutral">)h"
      R"h(<wa-icon slot="icon" name="circle-info"></wa-icon> <span class="wa-caption-s">)h"
      R"h(We'll send a verification link to this address.</span></wa-callout>)h"));

  // The country code starts at +1, the first option. Its label is hidden visually but stays in the
  // markup for assistive technology.
  std::string phone = render(views::AddPhoneDialog());
  EXPECT_TRUE(contains(
      phone,
      R"h(<wa-select name="country-code" value="+1" style="width: 100px" label="Country code")h"
      R"h( class="wa-visually-hidden-label"><wa-option value="+1">+1</wa-option>)h"
      R"h( <wa-option value="+44">+44</wa-option> <wa-option value="+49">+49</wa-option> <wa-option value="+33">)h"
      R"h(+33</wa-option> <wa-option value="+81">+81</wa-option></wa-select>)h"
      R"h( <wa-input type="tel" name="phone" label="Phone Number" placeholder="(555) 123-4567" style="flex: 1">)h"
      R"h(<wa-icon slot="start" name="phone"></wa-icon></wa-input>)h"));
  EXPECT_TRUE(contains(phone, "We'll send a verification code via SMS."));

  std::string key = render(views::GenerateKeyDialog());
  EXPECT_TRUE(contains(
      key,
      R"h(<wa-input name="key-name" label="Key Name" placeholder="e.g., Production Server" autofocus>)h"
      R"h(<wa-icon slot="start" name="tag"></wa-icon></wa-input>)h"));
  // The environment starts at test, so a live key takes a deliberate change of this select.
  EXPECT_TRUE(contains(
      key,
      R"h(<wa-select name="key-env" label="Environment" value="test"><wa-option value="test">Test Mode</wa-option>)h"
      R"h( <wa-option value="live">Production</wa-option></wa-select>)h"));
  // Permissions start at full access, and the narrower choices have to be picked.
  EXPECT_TRUE(contains(
      key,
      R"h(<wa-select name="key-perms" label="Permissions" value="full"><wa-option value="full">)h"
      R"h(Full Access</wa-option> <wa-option value="read">Read Only</wa-option> <wa-option value="write">)h"
      R"h(Write Only</wa-option></wa-select>)h"));
  EXPECT_TRUE(contains(
      key,
      R"h(<wa-callout variant="warning"><wa-icon slot="icon" name="triangle-exclamation"></wa-icon>)h"
      R"h( <span class="wa-caption-s">Your secret key will only be shown once. Store it securely.</span>)h"
      R"h(</wa-callout>)h"));

  std::string hook = render(views::AddWebhookDialog());
  EXPECT_TRUE(contains(
      hook,
      R"h(<wa-input type="url" name="webhook-url" label="Endpoint URL" )h"
      R"h(placeholder="https://api.example.com/webhooks"><wa-icon slot="start" name="globe"></wa-icon></wa-input>)h"
      R"h( <wa-input name="webhook-desc" label="Description" placeholder="Optional description">)h"
      R"h(<wa-icon slot="start" name="align-left"></wa-icon></wa-input>)h"));
  // The columns are the checkbox name, its checked attribute, the event pattern and the caption.
  // The second column brings its own leading space because it is joined straight after the name's
  // closing quote: the first row gives name="webhook-event-tx" checked, and an empty string leaves
  // the box unticked.
  const char* events[][4] = {
      {"webhook-event-tx", " checked", "transaction.*", "All transaction events"},
      {"webhook-event-conn", " checked", "connection.*", "App connection events"},
      {"webhook-event-sig", "", "signature.*", "Signature request events"},
      {"webhook-event-acct", "", "account.*", "Account update events"},
  };
  // The boxes are looked up one at a time, so this fixes the markup of each but not their order.
  for (const auto& e : events) {
    EXPECT_TRUE(contains(
        hook,
        std::string(R"h(<wa-checkbox name=")h") + e[0] + "\"" + e[1] +
            R"h(><div class="wa-stack wa-gap-0"><span>)h" + e[2] +
            R"h(</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">)h" +
            e[3] + "</span></div></wa-checkbox>"))
        << e[0];
  }
}

// Registration has no fields to fill in, so besides the order of the two choices the test makes
// sure that no request, form or input is present.
TEST(SettingsDialogs, AddDeviceBindsNothing) {
  const std::string h = render(views::AddDeviceDialog());
  EXPECT_EQ(attrOfTag(h, "<wa-dialog", "label"), "Add Device");
  EXPECT_EQ(attrOfTag(h, "<wa-dialog", "id"), "add-device-dialog");
  // Two ways to register, the passkey first; the page script finds them by id.
  EXPECT_TRUE(inOrder(
      h,
      {R"h(<wa-icon name="fingerprint")h",
       R"h(<span class="wa-heading-m">Register a Passkey</span>)h",
       ">Use your device's built-in authenticator (Face ID, Touch ID, Windows Hello) or a security "
       "key.</span>",
       R"h(id="register-passkey-btn"><wa-icon slot="start" name="plus"></wa-icon> Register Device</wa-button>)h",
       "<wa-divider>or</wa-divider>",
       R"h(id="register-security-key-btn"><wa-icon slot="start" name="key"></wa-icon> Use Security Key</wa-button>)h",
       R"h(<div slot="footer" )h",
       R"h(<wa-button variant="neutral" appearance="plain" data-dialog="close">Cancel</wa-button></div></wa-dialog>)h"}))
      << h;
  EXPECT_FALSE(contains(h, "hx-"));
  EXPECT_FALSE(contains(h, "<form"));
  EXPECT_FALSE(contains(h, "<wa-input"));
}

TEST(SettingsDialogs, EachIdOnceOnThePage) {
  // This test runs without the clock fixture. It can, because it only counts ids, and relative
  // times in the page do not affect those.
  models::SettingsData data = models::DefaultSettingsData(kNow);
  // The profile tab is the one asked for, yet the ids of the other tabs are expected too, so the
  // page must hold the content of every tab listed here at once.
  std::string h = render(views::SettingsPage(data, "profile"));
  // Each name stands for a pair: add-email gives the dialog add-email-dialog and the button
  // add-email-btn.
  for (const char* id : {"add-email", "add-phone", "add-device", "generate-key", "add-webhook"}) {
    EXPECT_EQ(count(h, std::string("id=\"") + id + "-dialog\""), 1u) << id;
    EXPECT_EQ(count(h, std::string("id=\"") + id + "-btn\""), 1u) << id;
  }
  // A second element with one of these list ids could receive the rows a dialog adds, and a
  // missing one would leave the request without a target.
  for (const char* id : {"emails-list", "phones-list", "devices-list", "api-keys-list",
                         "webhooks-list", "register-passkey-btn", "register-security-key-btn"}) {
    EXPECT_EQ(count(h, std::string("id=\"") + id + "\""), 1u) << id;
  }
}

}  // namespace
