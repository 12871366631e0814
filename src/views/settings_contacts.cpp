// The Emails and Phone Numbers tabs: contact rows with their actions, and
// the SMS switches.
#include "views/settings.h"
#include "views/settings_parts.h"

namespace views {

namespace sp = settings_parts;

namespace {

// "Set as Primary": no request; not offered for the primary row.
void writeSetPrimaryItem(kit::Renderer& r, bool isPrimary) {
  // clang-format off
  r << (isPrimary ? "<wa-dropdown-item disabled>"_html : "<wa-dropdown-item>"_html) << R"h(
             <wa-icon slot="icon" name="star"></wa-icon> Set as Primary
           </wa-dropdown-item> )h"_html;
  // clang-format on
}

constexpr kit::Html kPrimaryBadge =
    R"h(<wa-badge variant="success" pill>Primary</wa-badge> )h"_html;
constexpr kit::Html kVerifiedBadge = R"h(<wa-badge variant="brand" pill>Verified</wa-badge>)h"_html;

// A contact row's icon, coloured by its state.
constexpr kit::Html kIconQuiet =
    R"h(<wa-icon name="envelope" style="font-size: 20px; color: var(--wa-color-neutral-500)">
        </wa-icon>)h"_html;
constexpr kit::Html kIconWarning =
    R"h(<wa-icon name="envelope" style="font-size: 20px; color: var(--wa-color-warning)">
        </wa-icon>)h"_html;

}  // namespace

kit::Component EmailItem(const models::Email& email) {
  return [&email](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="contact-item" id="email-)h"_html << email.ID << R"h(">)h"_html
      << (email.IsVerified ? kIconQuiet : kIconWarning) << R"h(<div class="wa-stack wa-gap-0" style="flex: 1">
                 <div class="wa-cluster wa-gap-xs">
                   <span class="wa-heading-s">)h"_html << email.Address << "</span> "_html
      << (email.IsPrimary ? kPrimaryBadge : ""_html)
      << (email.IsVerified ? kVerifiedBadge : R"h(<wa-badge variant="warning" pill>Pending</wa-badge>)h"_html)
      << R"h(</div>
                 <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"_html;
    // clang-format on
    if (email.IsVerified) {
      r << "Added "_html << formatDate(email.AddedAt);
    } else {
      r << "Verification sent - check your inbox"_html;
    }
    // clang-format off
    r << R"h(</span>
           </div>)h"_html << sp::kMenuOpen;
    // clang-format on
    writeSetPrimaryItem(r, email.IsPrimary);
    // clang-format off
    r << R"h(<wa-dropdown-item hx-post="/api/settings/emails/)h"_html << email.ID << R"h(/resend" hx-swap="none"
               data-failure="Couldn't resend the verification email">
               <wa-icon slot="icon" name="paper-plane"></wa-icon> Resend Verification
             </wa-dropdown-item>)h"_html;
    // clang-format on
    sp::writeRemoveItem(r, "/api/settings/emails/"_html, "email-"_html, email.ID, email.IsPrimary,
                        "Couldn't remove this email address"_html);
    r << "</div>"_html;
  };
}

kit::Component EmailsTab(const std::vector<models::Email>& emails) {
  return [&emails](kit::Renderer& r) {
    sp::openListTab(r, "Email Addresses"_html, "Manage email addresses linked to your account"_html,
                    "add-email-btn"_html, "Add Email"_html, "emails-list"_html);
    for (const auto& e : emails) r << EmailItem(e);
    // The text breaks where no space stands: a line break in text is dropped.
    // clang-format off
    r << R"h(</div>
             <wa-callout variant="neutral">
               <wa-icon slot="icon" name="circle-info"></wa-icon> <span class="wa-caption-s">
                 Your primary email is used for account recovery and important notifications
                 . You must have at least one verified email.</span>
             </wa-callout>
           </div>)h"_html;
    // clang-format on
  };
}

kit::Component PhoneItem(const models::Phone& phone) {
  return [&phone](kit::Renderer& r) {
    // Unlike an address, an unverified number shows no status badge.
    // clang-format off
    r << R"h(<div class="contact-item" id="phone-)h"_html << phone.ID << R"h(">
               <wa-icon name="phone" style="font-size: 20px; color: var(--wa-color-neutral-500)"></wa-icon>
               <div class="wa-stack wa-gap-0" style="flex: 1">
                 <div class="wa-cluster wa-gap-xs">
                   <span class="wa-heading-s">)h"_html << phone.Number << "</span> "_html
      << (phone.IsPrimary ? kPrimaryBadge : ""_html) << (phone.IsVerified ? kVerifiedBadge : ""_html) << R"h(</div>
                 <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">
                   Added )h"_html << formatDate(phone.AddedAt) << " "_html
      << (phone.Use2FA ? "- Used for 2FA"_html : ""_html) << R"h(</span>
               </div>)h"_html << sp::kMenuOpen;
    // clang-format on
    writeSetPrimaryItem(r, phone.IsPrimary);
    // clang-format off
    r << R"h(<wa-dropdown-item hx-post="/api/settings/phones/)h"_html << phone.ID << R"h(/test" hx-swap="none"
               data-failure="Couldn't send the test SMS">
               <wa-icon slot="icon" name="message"></wa-icon> Send Test SMS
             </wa-dropdown-item>)h"_html;
    // clang-format on
    sp::writeRemoveItem(r, "/api/settings/phones/"_html, "phone-"_html, phone.ID, phone.IsPrimary,
                        "Couldn't remove this phone number"_html);
    r << "</div>"_html;
  };
}

kit::Component PhonesTab(const std::vector<models::Phone>& phones,
                         const models::SMSSettings& smsSettings) {
  return [&phones, &smsSettings](kit::Renderer& r) {
    sp::openListTab(r, "Phone Numbers"_html, "Manage phone numbers for 2FA and recovery"_html,
                    "add-phone-btn"_html, "Add Phone"_html, "phones-list"_html);
    for (const auto& p : phones) r << PhoneItem(p);
    r << "</div>"_html;
    sp::openCard(r, "SMS Authentication"_html);
    r << R"h(<div class="wa-stack">)h"_html;
    sp::writeSwitchRow(r, "Enable SMS 2FA"_html, "Receive codes via SMS for high-risk actions"_html,
                       smsSettings.Enabled);
    sp::writeSwitchRow(r, "SMS recovery codes"_html, "Allow account recovery via SMS"_html,
                       smsSettings.RecoveryCodes);
    r << "</div>"_html;
    sp::closeCard(r);
    // The text breaks where no space stands: a line break in text is dropped.
    // clang-format off
    r << R"h( <wa-callout variant="warning">
               <wa-icon slot="icon" name="triangle-exclamation"></wa-icon>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">SMS Security Notice</span> <span class="wa-caption-s">
                   SMS-based authentication is less secure than passkeys
                   . We recommend using passkeys as your primary authentication method.</span>
               </div>
             </wa-callout>
           </div>)h"_html;
    // clang-format on
  };
}

}  // namespace views
