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
    r << R"(<div class="code-block" role="group" aria-labelledby=")"_html << labelId
      << R"("><code class="code-block-value">)"_html;
    writeBreakable(r, value);
    // clang-format off
    r << R"(</code>
              <wa-copy-button value=")"_html << value << R"(" copy-label=")"_html << copyLabel
      << R"("></wa-copy-button>
            </div>)"_html;
    // clang-format on
  };
}

// A labelled code of step 3: its label above, the code block below.
kit::Component copyField(std::string_view id, std::string_view label, std::string_view copyLabel,
                         std::string_view value) {
  return [id, label, copyLabel, value](kit::Renderer& r) {
    // clang-format off
    r << R"(<div class="code-field">
              <span class="code-field-label" id=")"_html << id << R"(">)"_html << label << R"(</span>)"_html
      <<      codeBlock(id, copyLabel, value)
      << R"(
            </div>)"_html;
    // clang-format on
  };
}

}  // namespace

kit::Component registerStyles() { return stepFlowStyles(assets::register_css); }

kit::Component CapabilityItem(std::string_view id, std::string_view /*icon*/,
                              std::string_view label, bool supported, bool loading) {
  return [id, label, supported, loading](kit::Renderer& r) {
    r << R"(<div class=")"_html
      << kit::Classes{"capability-item",
                      {"supported", supported && !loading},
                      {"unsupported", !supported && !loading}}
      << R"(" id=")"_html << id << R"(">)"_html;
    if (loading) {
      r << R"(<wa-spinner style="--size: 1.5rem;"></wa-spinner>)"_html;
    } else if (supported) {
      r << R"(<wa-icon name="circle-check" label="Supported" )"
           R"(style="color: var(--wa-color-success); font-size: 1.5rem;"></wa-icon>)"_html;
    } else {
      r << R"(<wa-icon name="circle-xmark" label="Not supported" )"
           R"(style="color: var(--wa-color-danger); font-size: 1.5rem;"></wa-icon>)"_html;
    }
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
    r << R"(<div id="caps-data" data-platform=")"_html << boolText(caps.Platform)
      << R"(" data-cross-platform=")"_html << boolText(caps.CrossPlatform)
      << R"(" data-conditional=")"_html << boolText(caps.Conditional)
      << R"(" style="display:none;"></div>)"_html << stepScript(assets::register_capabilities_js);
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
      << R"(<div class="wa-stack wa-gap-l">
              <div class="wa-stack wa-gap-xs" style="text-align: center;">
                <h2 class="wa-heading-l" tabindex="-1">Create Your Account</h2>
                <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Setting up secure sign-in...</p>
              </div>
              <div id="capabilities" class="capability-list" hx-get="/register/capabilities" )"
                R"(hx-trigger="load delay:500ms" hx-swap="innerHTML" aria-live="polite">)"_html
      <<        capabilityRows(false, false, false, true)
      << R"(
              </div>
              <div id="capabilities-alert" class="capabilities-alert" role="alert" )"
                R"(data-failure="Couldn't check this device's sign-in options. )"
                R"(You can still choose Use Another Device."></div>
              <wa-divider></wa-divider> )"
              R"(<wa-radio-group label="How do you want to sign in?" orientation="vertical" )"
                R"(name="auth-method" id="auth-method-group">
                <wa-radio appearance="button" value="passkey" id="radio-passkey" disabled>)"
                  R"(Use Face or Fingerprint (Recommended)</wa-radio> )"
                R"(<wa-radio appearance="button" value="security-key" id="radio-security-key" disabled>)"
                  R"(Use a Hardware Key</wa-radio> )"
                R"(<wa-radio appearance="button" value="qr-code" id="radio-qr">Use Another Device</wa-radio>
              </wa-radio-group>
              <div class="wa-cluster wa-justify-content-end wa-gap-s">
                <wa-button id="btn-continue" variant="brand" disabled hx-get="/register/step/2" )"
                  R"(hx-target="#step-content" hx-swap="innerHTML transition:true" )"
                  R"(hx-indicator="#htmx-indicator" hx-include="#auth-method-group">
                  Continue<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon>
                </wa-button>
              </div>
            </div>)"_html
      << registerStep1Scripts();
    // clang-format on
  };
}

kit::Component RegisterStep2Passkey() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"~(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">Set Up Face or Fingerprint</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">)~"
                   R"~(Sign in securely using your face or fingerprint.)~"
                 R"~(</p>
               </div>
               <form id="passkey-form" class="wa-stack wa-gap-m">
                 <wa-input name="username" type="text" label="Username" placeholder="Choose a username" required>
                   <wa-icon slot="end" variant="regular" name="user"></wa-icon>
                 </wa-input> )~"
                 R"~(<wa-input name="display-name" type="text" label="Display Name" )~"
                   R"~(placeholder="Your name (optional)">
                   <wa-icon slot="end" variant="regular" name="id-card"></wa-icon>
                 </wa-input>
               </form>
               <wa-callout variant="brand">
                 <wa-icon slot="icon" name="fingerprint"></wa-icon> <strong>Next: Verify your identity</strong><br>)~"
                 R"~(Your device will ask for your face, fingerprint, or PIN.
               </wa-callout>
               <div class="wa-cluster wa-justify-content-end wa-gap-s">
                 <wa-button appearance="outlined" variant="neutral" hx-get="/register/step/1" )~"
                   R"~(hx-target="#step-content" hx-swap="innerHTML transition:true" )~"
                   R"~(hx-indicator="#htmx-indicator">Back</wa-button> )~"
                 R"~(<wa-button variant="brand" id="btn-register-passkey">
                   Continue<wa-icon slot="end" variant="regular" name="fingerprint"></wa-icon>
                 </wa-button>
               </div>
             </div>)~"_html
      << passkeyRegistrationScript();
    // clang-format on
  };
}

kit::Component RegisterStep2SecurityKey() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"(<div class="wa-stack wa-gap-l">
              <div class="wa-stack wa-gap-xs" style="text-align: center;">
                <h2 class="wa-heading-l" tabindex="-1">Set Up Hardware Key</h2>
                <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">)"
                  R"(Use a physical security key like YubiKey to sign in.)"
                R"(</p>
              </div>
              <form id="security-key-form" class="wa-stack wa-gap-m">
                <wa-input name="username" type="text" label="Username" placeholder="Choose a username" required>
                  <wa-icon slot="end" variant="regular" name="user"></wa-icon>
                </wa-input>
              </form>
              <wa-callout variant="brand">
                <wa-icon slot="icon" name="key"></wa-icon> <strong>Plug in your security key</strong><br>)"
                R"(After clicking Continue, tap the button on your key when it blinks.
              </wa-callout>
              <div class="wa-cluster wa-justify-content-end wa-gap-s">
                <wa-button appearance="outlined" variant="neutral" hx-get="/register/step/1" )"
                  R"(hx-target="#step-content" hx-swap="innerHTML transition:true" )"
                  R"(hx-indicator="#htmx-indicator">Back</wa-button> )"
                R"(<wa-button variant="brand" id="btn-register-security-key">
                  Continue<wa-icon slot="end" variant="regular" name="key"></wa-icon>
                </wa-button>
              </div>
            </div>)"_html
      << securityKeyRegistrationScript();
    // clang-format on
  };
}

kit::Component RegisterStep2QRCode() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"(<div class="wa-stack wa-gap-l wa-align-items-center">
              <div class="wa-stack wa-gap-xs" style="text-align: center;">
                <h2 class="wa-heading-l" tabindex="-1">Use Your Phone</h2>
                <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">)"
                  R"(Scan this code with your phone camera to continue setup)"
                R"(</p>
              </div>
              <wa-qr-code value=")"_html << kQRLink << R"(" label="Scan with your phone camera"></wa-qr-code>
              <p class="wa-caption-s" id="short-link-label" style="color: var(--wa-color-neutral-500);">)"
                R"(Or copy this link to your phone</p>)"_html
      <<      codeBlock("short-link-label", "Copy link", kShortLink)
      << R"( <wa-divider></wa-divider>
              <div class="wa-stack wa-gap-s wa-align-items-center" style="width: 100%;">
                <h3 class="wa-heading-s">Enter Code from Phone</h3>
                <p class="wa-caption-s" style="color: var(--wa-color-neutral-500);">)"
                  R"(After scanning, enter the 6-digit code shown on your phone.)"
                R"(</p>
                <wa-input type="text" value="" placeholder="000000" maxlength="6" id="verification-code" )"
                  R"(name="code" class="verification-code-input wa-visually-hidden-label" )"
                  R"(label="Enter Code from Phone"></wa-input>
              </div>
              <div class="wa-cluster wa-justify-content-center wa-gap-s" style="width: 100%;">
                <wa-button appearance="outlined" variant="neutral" hx-get="/register/step/1" )"
                  R"(hx-target="#step-content" hx-swap="innerHTML transition:true" )"
                  R"(hx-indicator="#htmx-indicator">Back</wa-button> )"
                R"(<wa-button variant="brand" id="btn-verify-code" hx-post="/register/verify-code" )"
                  R"(hx-target="#step-content" hx-swap="innerHTML transition:true" )"
                  R"(hx-indicator="#htmx-indicator" hx-include="#verification-code">Verify</wa-button>
              </div>
            </div>)"_html;
    // clang-format on
  };
}

kit::Component RegisterStep3() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << registerStyles()
      << R"(<div class="wa-stack wa-gap-l wa-align-items-center">
              <wa-icon name="circle-check" family="duotone" class="success-icon"></wa-icon>
              <div class="wa-stack wa-gap-xs" style="text-align: center;">
                <h2 class="wa-heading-l" tabindex="-1">You're All Set</h2>
                <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">)"
                  R"(Your account is ready. Save your backup codes before continuing.)"
                R"(</p>
              </div>
              <wa-callout variant="warning">
                <wa-icon slot="icon" name="shield-exclamation"></wa-icon> )"
                R"(<strong>Important: Save these codes now</strong><br>)"
                R"(If you lose your device, these codes are the only way to recover your account.
              </wa-callout>
              <div class="wa-stack wa-gap-m" style="width: 100%;">)"_html
      <<        copyField("account-id-label", "Account ID", "Copy Account ID", kAccountID) << " "_html
      <<        copyField("backup-code-label", "Backup Code", "Copy Backup Code", kBackupCode)
      << R"(
              </div>
              <wa-checkbox id="confirm-saved" required>I saved these codes somewhere safe</wa-checkbox> )"
              R"(<wa-button variant="brand" id="btn-finish" disabled style="width: 100%;" )"
                R"(onclick="window.location.href = '/dashboard'">
                Go to Dashboard<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon>
              </wa-button>
            </div>)"_html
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
    r << R"(<div class="wa-cluster wa-justify-content-center wa-gap-m">
              <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Already have an account?</span> )"
              R"(<wa-button appearance="plain" size="s" onclick="window.location.href = '/login'">Sign In</wa-button>
            </div>)"_html;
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
