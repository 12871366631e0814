#include "views/register.h"

#include "components/stepper.h"
#include "views/step_frame.h"
#include "views_assets.h"

namespace views {

namespace {

// Sample values of the QR step and step 3: the same for every visitor.
constexpr std::string_view kQRLink = "https://" TARNEL_IDENTITY_HOST "/register?token=pqd406mtn815";
constexpr std::string_view kShortLink = TARNEL_IDENTITY_HOST "/r/pqd406mtn815";
constexpr std::string_view kAccountID = "tk_pub_live_k5m0p3r8t1v6x9z2b4d7";
constexpr std::string_view kBackupCode = "rk_sec_e2g5i8k1m4o7q0s3u6w9";

// A code's text with a line-break chance after each "_" and "/", so that a
// code too long for its line wraps between its parts, not inside one.
void writeBreakable(kit::Renderer& r, std::string_view value) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '_' && value[i] != '/') continue;
    r << value.substr(from, i + 1 - from) << "<wbr>"_html;
    from = i + 1;
  }
  r << value.substr(from);
}

// A code the user must read or write down, shown whole in a monospace block
// that wraps and can be selected, with a copy button named for its value.
// `labelId` names the element that labels it.
kit::Component codeBlock(std::string_view labelId, std::string_view copyLabel,
                         std::string_view value) {
  return [labelId, copyLabel, value](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="code-block" role="group" aria-labelledby=")h"_html << labelId << R"h(">
               <code class="code-block-value">)h"_html;
    writeBreakable(r, value);
    r << R"h(</code>
             <wa-copy-button value=")h"_html << value << R"h("
               copy-label=")h"_html << copyLabel << R"h("></wa-copy-button>
           </div>)h"_html;
    // clang-format on
  };
}

// A labelled code of step 3: its label above, the code block below.
kit::Component copyField(std::string_view id, std::string_view label, std::string_view copyLabel,
                         std::string_view value) {
  return [id, label, copyLabel, value](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="code-field">
               <span class="code-field-label" id=")h"_html << id << R"h(">)h"_html << label << R"h(</span>)h"_html
      << codeBlock(id, copyLabel, value) << "</div>"_html;
    // clang-format on
  };
}

// The capability alert's text, too long to stand in the line of its attribute.
constexpr kit::Html kCapabilitiesFailure =
    "Couldn't check this device's sign-in options. You can still choose Use Another Device."_html;

}  // namespace

kit::Component registerStyles() { return stepFlowStyles(assets::register_css); }

kit::Component CapabilityItem(std::string_view id, std::string_view /*icon*/,
                              std::string_view label, bool supported, bool loading) {
  return [id, label, supported, loading](kit::Renderer& r) {
    // A row still loading is marked neither way.
    const bool supports = supported && !loading;
    const bool lacks = !supported && !loading;
    // clang-format off
    r << R"h(<div class=")h"_html << kit::Classes{"capability-item", {"supported", supports}, {"unsupported", lacks}}
      << R"h(" id=")h"_html << id << R"h(">)h"_html;
    if (loading) {
      r << R"h(<wa-spinner style="--size: 1.5rem;"></wa-spinner>)h"_html;
    } else if (supported) {
      r << R"h(<wa-icon name="circle-check" label="Supported"
                 style="color: var(--wa-color-success); font-size: 1.5rem;"></wa-icon>)h"_html;
    } else {
      r << R"h(<wa-icon name="circle-xmark" label="Not supported"
                 style="color: var(--wa-color-danger); font-size: 1.5rem;"></wa-icon>)h"_html;
    }
    // clang-format on
    r << " <span>"_html << label << "</span></div>"_html;
  };
}

namespace {

// The three capability rows, in their fixed order.
kit::Component capabilityRows(bool platform, bool crossPlatform, bool conditional, bool loading) {
  return [=](kit::Renderer& r) {
    r << CapabilityItem("cap-platform", "fingerprint", "Face or Fingerprint", platform, loading)
      << CapabilityItem("cap-cross-platform", "key", "Hardware Security Key", crossPlatform,
                        loading)
      << CapabilityItem("cap-conditional", "bolt", "Quick Sign-in", conditional, loading);
  };
}

constexpr kit::Html boolText(bool b) { return b ? "true"_html : "false"_html; }

}  // namespace

kit::Component capabilitiesScript(const models::DeviceCapabilities& caps) {
  return [&caps](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div id="caps-data" data-platform=")h"_html << boolText(caps.Platform) << R"h("
               data-cross-platform=")h"_html << boolText(caps.CrossPlatform) << R"h("
               data-conditional=")h"_html << boolText(caps.Conditional) << R"h(" style="display:none;"></div>)h"_html
      << stepScript(assets::register_capabilities_js);
    // clang-format on
  };
}

kit::Component CapabilitiesResult(const models::DeviceCapabilities& caps) {
  return [&caps](kit::Renderer& r) {
    r << capabilityRows(caps.Platform, caps.CrossPlatform, caps.Conditional, false)
      << capabilitiesScript(caps);
  };
}

kit::Component registerStep1Scripts() { return stepScript(assets::register_step1_js); }
kit::Component step3Scripts() { return stepScript(assets::register_step3_js); }
// One script serves both ceremony steps: it finds the step's own button.
kit::Component passkeyRegistrationScript() { return stepScript(assets::register_ceremony_js); }
kit::Component securityKeyRegistrationScript() { return stepScript(assets::register_ceremony_js); }

kit::Component RegisterStep1() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">Create Your Account</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Setting up secure sign-in...</p>
               </div>
               <div id="capabilities" class="capability-list" hx-get="/register/capabilities"
                 hx-trigger="load delay:500ms" hx-swap="innerHTML" aria-live="polite">)h"_html
      << capabilityRows(false, false, false, true)
      << R"h(</div>
             <div id="capabilities-alert" class="capabilities-alert" role="alert"
               data-failure=")h"_html << kCapabilitiesFailure << R"h("></div>
             <wa-divider></wa-divider> <wa-radio-group label="How do you want to sign in?" orientation="vertical"
               name="auth-method" id="auth-method-group">
               <wa-radio appearance="button" value="passkey" id="radio-passkey"
                 disabled>Use Face or Fingerprint (Recommended)</wa-radio> <wa-radio appearance="button"
                 value="security-key" id="radio-security-key" disabled>Use a Hardware Key</wa-radio> <wa-radio
                 appearance="button" value="qr-code" id="radio-qr">Use Another Device</wa-radio>
             </wa-radio-group>
             <div class="wa-cluster wa-justify-content-end wa-gap-s">
               <wa-button id="btn-continue" variant="brand" disabled hx-get="/register/step/2"
                 hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator"
                 hx-include="#auth-method-group">
                 Continue<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon>
               </wa-button>
             </div>
           </div>)h"_html
      << registerStep1Scripts();
    // clang-format on
  };
}

kit::Component RegisterStep2Passkey() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">Set Up Face or Fingerprint</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   Sign in securely using your face or fingerprint.
                 </p>
               </div>
               <form id="passkey-form" class="wa-stack wa-gap-m">
                 <wa-input name="username" type="text" label="Username" placeholder="Choose a username" required>
                   <wa-icon slot="end" variant="regular" name="user"></wa-icon>
                 </wa-input> <wa-input name="display-name" type="text" label="Display Name"
                   placeholder="Your name (optional)">
                   <wa-icon slot="end" variant="regular" name="id-card"></wa-icon>
                 </wa-input>
               </form>
               <wa-callout variant="brand">
                 <wa-icon slot="icon" name="fingerprint"></wa-icon> <strong>Next: Verify your identity</strong><br>
                 Your device will ask for your face, fingerprint, or PIN.
               </wa-callout>
               <div class="wa-cluster wa-justify-content-end wa-gap-s">
                 <wa-button appearance="outlined" variant="neutral" hx-get="/register/step/1"
                   hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">
                   Back</wa-button> <wa-button variant="brand" id="btn-register-passkey">
                   Continue<wa-icon slot="end" variant="regular" name="fingerprint"></wa-icon>
                 </wa-button>
               </div>
             </div>)h"_html
      << passkeyRegistrationScript();
    // clang-format on
  };
}

kit::Component RegisterStep2SecurityKey() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">Set Up Hardware Key</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   Use a physical security key like YubiKey to sign in.
                 </p>
               </div>
               <form id="security-key-form" class="wa-stack wa-gap-m">
                 <wa-input name="username" type="text" label="Username" placeholder="Choose a username" required>
                   <wa-icon slot="end" variant="regular" name="user"></wa-icon>
                 </wa-input>
               </form>
               <wa-callout variant="brand">
                 <wa-icon slot="icon" name="key"></wa-icon> <strong>Plug in your security key</strong><br>
                 After clicking Continue, tap the button on your key when it blinks.
               </wa-callout>
               <div class="wa-cluster wa-justify-content-end wa-gap-s">
                 <wa-button appearance="outlined" variant="neutral" hx-get="/register/step/1"
                   hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">
                   Back</wa-button> <wa-button variant="brand" id="btn-register-security-key">
                   Continue<wa-icon slot="end" variant="regular" name="key"></wa-icon>
                 </wa-button>
               </div>
             </div>)h"_html
      << securityKeyRegistrationScript();
    // clang-format on
  };
}

kit::Component RegisterStep2QRCode() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"h(<div class="wa-stack wa-gap-l wa-align-items-center">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">Use Your Phone</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   Scan this code with your phone camera to continue setup
                 </p>
               </div>
               <wa-qr-code value=")h"_html << kQRLink << R"h(" label="Scan with your phone camera"></wa-qr-code>
               <p class="wa-caption-s" id="short-link-label"
                 style="color: var(--wa-color-neutral-500);">Or copy this link to your phone</p>)h"_html
      << codeBlock("short-link-label", "Copy link", kShortLink)
      << R"h( <wa-divider></wa-divider>
             <div class="wa-stack wa-gap-s wa-align-items-center" style="width: 100%;">
               <h3 class="wa-heading-s">Enter Code from Phone</h3>
               <p class="wa-caption-s" style="color: var(--wa-color-neutral-500);">
                 After scanning, enter the 6-digit code shown on your phone.
               </p>
               <wa-input type="text" value="" placeholder="000000" maxlength="6" id="verification-code" name="code"
                 class="verification-code-input wa-visually-hidden-label" label="Enter Code from Phone"></wa-input>
             </div>
             <div class="wa-cluster wa-justify-content-center wa-gap-s" style="width: 100%;">
               <wa-button appearance="outlined" variant="neutral" hx-get="/register/step/1"
                 hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">
                 Back</wa-button> <wa-button variant="brand" id="btn-verify-code" hx-post="/register/verify-code"
                 hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator"
                 hx-include="#verification-code">Verify</wa-button>
             </div>
           </div>)h"_html;
    // clang-format on
  };
}

kit::Component RegisterStep3() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"h(<div class="wa-stack wa-gap-l wa-align-items-center">
               <wa-icon name="circle-check" family="duotone" class="success-icon"></wa-icon>
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">You're All Set</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   Your account is ready. Save your backup codes before continuing.
                 </p>
               </div>
               <wa-callout variant="warning">
                 <wa-icon slot="icon"
                   name="shield-exclamation"></wa-icon> <strong>Important: Save these codes now</strong><br>
                 If you lose your device, these codes are the only way to recover your account.
               </wa-callout>
               <div class="wa-stack wa-gap-m" style="width: 100%;">)h"_html
      << copyField("account-id-label", "Account ID", "Copy Account ID", kAccountID) << " "_html
      << copyField("backup-code-label", "Backup Code", "Copy Backup Code", kBackupCode)
      << R"h(</div>
             <wa-checkbox id="confirm-saved" required>I saved these codes somewhere safe</wa-checkbox> <wa-button
               variant="brand" id="btn-finish" disabled style="width: 100%;"
               onclick="window.location.href = '/dashboard'">
               Go to Dashboard<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon>
             </wa-button>
           </div>)h"_html
      << step3Scripts();
    // clang-format on
  };
}

kit::Component RegisterStepContent(const models::RegisterState& state) {
  return [&state](kit::Renderer& r) {
    switch (state.Step) {
      case 1:
        r << RegisterStep1();
        break;
      case 2:
        if (state.Method == "security-key") {
          r << RegisterStep2SecurityKey();
        } else if (state.Method == "qr-code") {
          r << RegisterStep2QRCode();
        } else {
          r << RegisterStep2Passkey();
        }
        break;
      case 3:
        r << RegisterStep3();
        break;
      default:
        break;
    }
  };
}

kit::Component RegisterFooter() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-cluster wa-justify-content-center wa-gap-m">
               <span class="wa-caption-s"
                 style="color: var(--wa-color-neutral-500);">Already have an account?</span> <wa-button
                 appearance="plain" size="s" onclick="window.location.href = '/login'">Sign In</wa-button>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component RegisterPage(const models::RegisterState& state) {
  return [&state](kit::Renderer& r) {
    r << StepFramePage("Register - Teyo",
                       components::OnboardingStepper(stepperStep(state.Step), registerSteps),
                       RegisterStepContent(state), RegisterFooter());
  };
}

kit::Component RegisterStepWithStepper(const models::RegisterState& state) {
  return [&state](kit::Renderer& r) {
    r << StepFrameFragment(RegisterStepContent(state),
                           components::OnboardingStepper(stepperStep(state.Step), registerSteps));
  };
}

}  // namespace views
