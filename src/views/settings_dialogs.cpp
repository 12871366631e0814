// The settings dialogs: fixed markup, closed until the page script opens one.
// No form element surrounds their fields and no submit names them, so a
// submit sends no field values.
#include "views/settings.h"

namespace views {

namespace {

// The footer of a dialog with a request: Cancel, then its submit button,
// whose answer is appended to `list`.
void writeFooter(kit::Renderer& r, kit::Html url, kit::Html list, kit::Html label,
                 kit::Html failure) {
  // clang-format off
  r << R"h(<div slot="footer">
             <div class="wa-cluster wa-gap-s" style="justify-content: flex-end; width: 100%">
               <wa-button variant="neutral" appearance="outlined" data-dialog="close">Cancel</wa-button> <wa-button
                 variant="brand" hx-post=")h"_html << url << R"h(" hx-target=")h"_html << list << R"h("
                 hx-swap="beforeend" data-failure=")h"_html << failure << R"h(">)h"_html << label << R"h(</wa-button>
             </div>
           </div>
         </wa-dialog>)h"_html;
  // clang-format on
}

// A callout with its icon and one line of caption text.
void writeNote(kit::Renderer& r, kit::Html variant, kit::Html icon, kit::Html text) {
  // clang-format off
  r << R"h(<wa-callout variant=")h"_html << variant << R"h(">
             <wa-icon slot="icon" name=")h"_html << icon << R"h("></wa-icon> <span
               class="wa-caption-s">)h"_html << text << R"h(</span>
           </wa-callout>)h"_html;
  // clang-format on
}

// An event checkbox of the webhook dialog: its pattern and what it covers.
void writeEvent(kit::Renderer& r, kit::Html name, bool checked, kit::Html pattern,
                kit::Html caption) {
  // clang-format off
  r << R"h(<wa-checkbox name=")h"_html << name << (checked ? R"h(" checked)h"_html : R"h(")h"_html) << R"h(>
             <div class="wa-stack wa-gap-0">
               <span>)h"_html << pattern << R"h(</span> <span class="wa-caption-xs"
                 style="color: var(--wa-color-neutral-500)">)h"_html << caption << R"h(</span>
             </div>
           </wa-checkbox>)h"_html;
  // clang-format on
}

}  // namespace

kit::Component AddEmailDialog() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-dialog label="Add Email Address" id="add-email-dialog" style="--width: 420px">
               <div class="wa-stack wa-gap-l">
                 <wa-input type="email" name="email" label="Email Address" placeholder="you@example.com" autofocus>
                   <wa-icon slot="start" name="envelope"></wa-icon>
                 </wa-input> )h"_html;
    // clang-format on
    writeNote(r, "neutral"_html, "circle-info"_html,
              "We'll send a verification link to this address."_html);
    r << "</div>"_html;
    writeFooter(r, "/api/settings/emails"_html, "#emails-list"_html, "Send Verification"_html,
                "Couldn't add this email address"_html);
  };
}

kit::Component AddPhoneDialog() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-dialog label="Add Phone Number" id="add-phone-dialog" style="--width: 420px">
               <div class="wa-stack wa-gap-l">
                 <div class="wa-cluster wa-gap-s">
                   <wa-select name="country-code" value="+1" style="width: 100px" label="Country code"
                     class="wa-visually-hidden-label">
                     <wa-option value="+1">+1</wa-option> <wa-option value="+44">+44</wa-option> <wa-option
                       value="+49">+49</wa-option> <wa-option value="+33">+33</wa-option> <wa-option
                       value="+81">+81</wa-option>
                   </wa-select> <wa-input type="tel" name="phone" label="Phone Number" placeholder="(555) 123-4567"
                     style="flex: 1">
                     <wa-icon slot="start" name="phone"></wa-icon>
                   </wa-input>
                 </div> )h"_html;
    // clang-format on
    writeNote(r, "neutral"_html, "circle-info"_html,
              "We'll send a verification code via SMS."_html);
    r << "</div>"_html;
    writeFooter(r, "/api/settings/phones"_html, "#phones-list"_html, "Send Code"_html,
                "Couldn't add this phone number"_html);
  };
}

kit::Component AddDeviceDialog() {
  return [](kit::Renderer& r) {
    // Neither button is bound: the page starts no passkey ceremony.
    // clang-format off
    r << R"h(<wa-dialog label="Add Device" id="add-device-dialog" style="--width: 480px">
               <div class="wa-stack wa-gap-l" style="text-align: center">
                 <wa-icon name="fingerprint" style="font-size: 64px; color: var(--wa-color-primary)"></wa-icon> <div
                   class="wa-stack wa-gap-xs">
                   <span class="wa-heading-m">Register a Passkey</span> <span class="wa-caption-m"
                     style="color: var(--wa-color-neutral-500)">
                     Use your device's built-in authenticator (Face ID, Touch ID, Windows Hello) or a security key.
                   </span>
                 </div> <wa-button variant="brand" size="l" style="width: 100%" id="register-passkey-btn">
                   <wa-icon slot="start" name="plus"></wa-icon> Register Device
                 </wa-button> <wa-divider>or</wa-divider> <wa-button variant="neutral" appearance="outlined"
                   style="width: 100%" id="register-security-key-btn">
                   <wa-icon slot="start" name="key"></wa-icon> Use Security Key
                 </wa-button>
               </div>
               <div slot="footer" class="wa-cluster" style="justify-content: center; width: 100%">
                 <wa-button variant="neutral" appearance="plain" data-dialog="close">Cancel</wa-button>
               </div>
             </wa-dialog>)h"_html;
    // clang-format on
  };
}

kit::Component GenerateKeyDialog() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-dialog label="Generate API Key" id="generate-key-dialog" style="--width: 420px">
               <div class="wa-stack wa-gap-l">
                 <wa-input name="key-name" label="Key Name" placeholder="e.g., Production Server" autofocus>
                   <wa-icon slot="start" name="tag"></wa-icon>
                 </wa-input> <wa-select name="key-env" label="Environment" value="test">
                   <wa-option value="test">Test Mode</wa-option> <wa-option value="live">Production</wa-option>
                 </wa-select> <wa-select name="key-perms" label="Permissions" value="full">
                   <wa-option value="full">Full Access</wa-option> <wa-option
                     value="read">Read Only</wa-option> <wa-option value="write">Write Only</wa-option>
                 </wa-select> )h"_html;
    // clang-format on
    writeNote(r, "warning"_html, "triangle-exclamation"_html,
              "Your secret key will only be shown once. Store it securely."_html);
    r << "</div>"_html;
    writeFooter(r, "/api/settings/api-keys"_html, "#api-keys-list"_html, "Generate Key"_html,
                "Couldn't generate the key"_html);
  };
}

kit::Component AddWebhookDialog() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-dialog label="Add Webhook Endpoint" id="add-webhook-dialog" style="--width: 480px">
               <div class="wa-stack wa-gap-l">
                 <wa-input type="url" name="webhook-url" label="Endpoint URL"
                   placeholder="https://api.example.com/webhooks">
                   <wa-icon slot="start" name="globe"></wa-icon>
                 </wa-input> <wa-input name="webhook-desc" label="Description" placeholder="Optional description">
                   <wa-icon slot="start" name="align-left"></wa-icon>
                 </wa-input> <div class="wa-stack wa-gap-s">
                   <span class="wa-heading-xs">Events to Subscribe</span> )h"_html;
    // clang-format on
    writeEvent(r, "webhook-event-tx"_html, true, "transaction.*"_html,
               "All transaction events"_html);
    r << " "_html;
    writeEvent(r, "webhook-event-conn"_html, true, "connection.*"_html,
               "App connection events"_html);
    r << " "_html;
    writeEvent(r, "webhook-event-sig"_html, false, "signature.*"_html,
               "Signature request events"_html);
    r << " "_html;
    writeEvent(r, "webhook-event-acct"_html, false, "account.*"_html, "Account update events"_html);
    // clang-format off
    r << R"h(</div>
             </div>)h"_html;
    // clang-format on
    writeFooter(r, "/api/settings/webhooks"_html, "#webhooks-list"_html, "Create Webhook"_html,
                "Couldn't create the webhook"_html);
  };
}

}  // namespace views
