#include "views/login.h"

#include <algorithm>
#include <cstdint>

#include "views/step_frame.h"
#include "views_assets.h"

namespace views {

namespace {

// The QR links point at the deployment's identity host.
constexpr std::string_view kSignInQRValue =
    "https://" TARNEL_IDENTITY_HOST "/auth?session=hfu362lqv904";
constexpr std::string_view kSignInShortLink = TARNEL_IDENTITY_HOST "/a/hfu362lqv904";
constexpr std::string_view kRecoveryQRValue =
    "https://" TARNEL_IDENTITY_HOST "/recover?token=wob580kej";

// Four borrowed texts and a flag do not fit a component's inline captures as
// string_views; 32-bit lengths make them fit.
struct CardArgs {
  const char* text[4];
  uint32_t length[4];
  bool disabled;
  std::string_view view(int i) const { return {text[i], length[i]}; }
};
static_assert(sizeof(CardArgs) <= kit::Component::kInlineBytes);

uint32_t clampLength(std::string_view s) {
  return static_cast<uint32_t>(std::min<size_t>(s.size(), UINT32_MAX));
}

}  // namespace

kit::Component loginStyles() { return stepFlowStyles(assets::login_css); }

kit::Component loginStep1Scripts() { return stepScript(assets::login_step1_js); }

kit::Component recoveryScripts() { return stepScript(assets::login_recovery_js); }

kit::Component AuthMethodCard(std::string_view method, std::string_view icon,
                              std::string_view title, std::string_view description, bool disabled) {
  CardArgs a{{method.data(), icon.data(), title.data(), description.data()},
             {clampLength(method), clampLength(icon), clampLength(title), clampLength(description)},
             disabled};
  return [a](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class=")h"_html << kit::Classes{"auth-method-card", {"disabled", a.disabled}} << R"h("
               data-method=")h"_html << a.view(0) << R"h(" id="method-)h"_html << a.view(0) << R"h(" role="radio"
               aria-checked="false" tabindex="0" aria-labelledby="method-)h"_html << a.view(0) << R"h(-title"
               aria-describedby="method-)h"_html << a.view(0);
    if (a.disabled) {
      r << R"h(-text" aria-disabled="true">)h"_html;
    } else {
      r << R"h(-text">)h"_html;
    }
    r << R"h(<wa-icon family="duotone" name=")h"_html << a.view(1) << R"h("></wa-icon>
             <div class="auth-method-info">
               <h4 class="wa-heading-m"
                 id="method-)h"_html << a.view(0) << R"h(-title">)h"_html << a.view(2) << R"h(</h4>
               <p class="wa-caption-s"
                 id="method-)h"_html << a.view(0) << R"h(-text">)h"_html << a.view(3) << R"h(</p>
             </div>)h"_html;
    if (a.view(0) != "qr-code") {
      r << R"h(<wa-spinner style="--size: 1.25rem; display: none;"
                 id=")h"_html << a.view(0) << R"h(-spinner"></wa-spinner>)h"_html;
    }
    // clang-format on
    r << "</div>"_html;
  };
}

kit::Component LoginStep1() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << loginStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-2xs">
                 <h2 class="wa-heading-l">Welcome Back</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);"
                   id="auth-methods-label">How would you like to sign in?</p>
               </div>
               <wa-input name="username" type="text" label="Username" placeholder="Enter your username"
                 id="login-username" autocomplete="username webauthn">
                 <wa-icon slot="end" variant="regular" name="user"></wa-icon>
               </wa-input>
               <div class="wa-stack wa-gap-s" id="auth-methods" role="radiogroup"
                 aria-labelledby="auth-methods-label">)h"_html
      << AuthMethodCard("passkey", "fingerprint", "Face or Fingerprint",
                        "Use your face, fingerprint, or device PIN", false)
      << AuthMethodCard("security-key", "key", "Hardware Key", "Use a physical security key", false)
      << AuthMethodCard("qr-code", "qrcode", "Use Another Device", "Scan a QR code with your phone", false)
      << R"h(</div>
             <wa-divider></wa-divider>
             <div class="wa-cluster wa-justify-content-space-between wa-gap-s">
               <wa-button appearance="plain" size="s" hx-get="/login/step/recovery" hx-target="#step-content"
                 hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">Can't sign in?</wa-button>
               <wa-button variant="brand" id="btn-signin" disabled>
                 Sign In<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon>
               </wa-button>
             </div>
           </div>)h"_html
      << loginStep1Scripts();
    // clang-format on
  };
}

kit::Component LoginSuccessStep() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << loginStyles()
      << R"h(<div class="wa-stack wa-gap-l wa-align-items-center">
               <wa-icon name="circle-check" family="duotone" class="success-icon"></wa-icon>
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l">You're In</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Signed in successfully.</p>
               </div>
               <wa-button variant="brand" style="width: 100%;" onclick="window.location.href = '/dashboard'">
                 Go to Dashboard<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon>
               </wa-button>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component LoginFooter() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-cluster wa-justify-content-center wa-gap-m">
               <span class="wa-caption-s"
                 style="color: var(--wa-color-neutral-500);">Don't have an account?</span> <wa-button
                 appearance="plain" size="s" onclick="window.location.href = '/register'">
                 Create Account
               </wa-button>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component QRStatusWaiting() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-spinner></wa-spinner>
             <p class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Waiting for your phone...</p>)h"_html;
    // clang-format on
  };
}

kit::Component QRStatusSuccess() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-icon name="circle-check" style="font-size: 2rem; color: var(--wa-color-success);"></wa-icon>
             <p class="wa-caption-s" style="color: var(--wa-color-success);">Phone connected!</p>)h"_html
      << stepScript(assets::login_qr_success_js);
    // clang-format on
  };
}

kit::Component LoginQRStep() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << loginStyles()
      << R"h(<div class="wa-stack wa-gap-l wa-align-items-center">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l">Use Your Phone</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   Scan this code with your phone camera
                 </p>
               </div>
               <wa-qr-code value=")h"_html << kSignInQRValue << R"h(" label="Scan with your phone camera"
                 class="scannable-qr"></wa-qr-code>
               <p class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Or copy this link to your phone</p>
               <wa-input value=")h"_html << kSignInShortLink << R"h(" readonly label="Sign-in link"
                 class="wa-visually-hidden-label short-link" style="width: 100%;">
                 <wa-copy-button slot="end" copy-label="Copy link" tooltip="none"
                   value=")h"_html << kSignInShortLink << R"h("></wa-copy-button>
               </wa-input> <wa-divider></wa-divider>
               <div class="wa-stack wa-gap-s wa-align-items-center" style="width: 100%;" id="qr-status"
                 data-announce data-failure="Couldn't check for your phone. Trying again..."
                 hx-get="/login/qr-status" hx-trigger="every 2s" hx-target="this" hx-swap="innerHTML">)h"_html
      << QRStatusWaiting()
      << R"h(</div>
             <wa-button appearance="outlined" variant="neutral" style="width: 100%;" hx-get="/login/step/1"
               hx-target="#step-content" hx-swap="innerHTML transition:true"
               hx-indicator="#htmx-indicator">Back</wa-button>
           </div>)h"_html;
    // clang-format on
  };
}

kit::Component LoginRecoveryStep() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << loginStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-xs">
                 <h2 class="wa-heading-l">Recover Your Account</h2>
               </div>
               <wa-radio-group label="How would you like to recover?" orientation="horizontal"
                 name="recovery-method" value="recovery-key" id="recovery-method-group">
                 <wa-radio appearance="button" value="recovery-key">Backup Code</wa-radio> <wa-radio
                   appearance="button" value="qr-code">Phone</wa-radio>
               </wa-radio-group>
               <div id="recovery-key-form">
                 <div class="wa-stack wa-gap-m">
                   <p class="wa-caption-s" style="color: var(--wa-color-neutral-600);">
                     Enter the backup code you saved when you created your account.
                   </p>
                   <wa-input name="recovery-key" type="text" label="Backup Code" placeholder="rk_sec_..."
                     id="recovery-key-input">
                     <wa-icon slot="end" variant="regular" name="key"></wa-icon>
                   </wa-input>
                 </div>
               </div>
               <div id="recovery-qr-form" style="display: none;">
                 <div class="wa-stack wa-gap-m wa-align-items-center">
                   <p class="wa-caption-s" style="color: var(--wa-color-neutral-600);">
                     Scan this code with your phone, then enter the code shown.
                   </p>
                   <wa-qr-code value=")h"_html << kRecoveryQRValue << R"h(" label="Scan with your phone"
                     class="scannable-qr"></wa-qr-code> <wa-input type="text" placeholder="000000" maxlength="6"
                     id="recovery-code" name="recovery-code" class="verification-code-input wa-visually-hidden-label"
                     label="Code shown on your phone"></wa-input>
                 </div>
               </div>
               <div class="wa-cluster wa-justify-content-end wa-gap-s">
                 <wa-button appearance="outlined" variant="neutral" hx-get="/login/step/1" hx-target="#step-content"
                   hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">Back</wa-button> <wa-button
                   variant="brand" id="btn-recover">Recover</wa-button>
               </div>
             </div>)h"_html
      << recoveryScripts();
    // clang-format on
  };
}

kit::Component LoginStepContent(const models::LoginState& state) {
  return [&state](kit::Renderer& r) {
    const std::string& step = state.Step;
    if (step == "qr") {
      r << LoginQRStep();
    } else if (step == "recovery") {
      r << LoginRecoveryStep();
    } else if (step == "success") {
      r << LoginSuccessStep();
    } else {
      r << LoginStep1();
    }
  };
}

}  // namespace views
