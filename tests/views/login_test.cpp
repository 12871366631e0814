#include "views/login.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "components/style_rules.h"
#include "views/step_flow_test_util.h"
#include "views_assets.h"

namespace {

using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::render;

std::string styles() { return render(views::loginStyles()); }

std::string script(kit::Html source) {
  return "<script>" + std::string(source.view()) + "</script>";
}

std::string step(std::string_view key) {
  models::LoginState state{std::string(key), "", ""};
  return render(views::LoginStepContent(state));
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

constexpr std::string_view kMove =
    R"(hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")";
const std::string kHost = TARNEL_IDENTITY_HOST;

TEST(LoginStyles, OneBlockWithTheFrameRulesAndTheSignInRules) {
  const std::string got = styles();
  EXPECT_EQ(count(got, "<style>"), 1u);
  EXPECT_EQ(
      style_rules::misses(
          got,
          {
              // The frame's rules come with every sign-in step.
              {"", ".htmx-indicator", "display", "none"},
              {"", ".step-content:has(~ .htmx-request.htmx-indicator)", "opacity", "0.5"},
              {"", ".step-content", "view-transition-name", "step-content"},
              {"", ".auth-method-card", "border", "2px solid transparent"},
              {"", ".auth-method-card:hover:not(.disabled)", "background",
               "var(--wa-color-surface-alt-hover, var(--wa-color-neutral-100))"},
              {"", ".auth-method-card.selected", "border-color", "var(--wa-color-primary)"},
              {"", ".auth-method-card.disabled", "cursor", "not-allowed"},
              {"", ".auth-method-card wa-icon", "font-size", "2rem"},
              {"", ".success-icon", "color", "var(--wa-color-success)"},
              {"", ".verification-code-input", "max-width", "180px"},
              {"", ".verification-code-input::part(input)", "text-align", "center"},
              {"", ".verification-code-input::part(input)", "letter-spacing", "0.3em"},
              {"@media (max-width: 400px)", ".auth-method-card", "padding", "var(--wa-space-s)"},
              {"@media (max-width: 400px)", ".verification-code-input", "max-width", "160px"},
              {"@media (max-width: 400px)", ".success-icon", "font-size", "3rem"},
              {"@media (max-height: 600px)", ".auth-method-card", "padding", "var(--wa-space-s)"},
          }),
      std::vector<std::string>{});
}

TEST(LoginStepContent, OnlyTheExactKeysSelectOtherSteps) {
  const std::string step1 = render(views::LoginStep1());
  struct Case {
    std::string_view key;
    std::string want;
  };
  const Case cases[] = {
      {"qr", render(views::LoginQRStep())},
      {"recovery", render(views::LoginRecoveryStep())},
      {"success", render(views::LoginSuccessStep())},
      {"1", step1},
      {"", step1},
      {"2", step1},
      {"QR", step1},
      {"Recovery", step1},
      {"SUCCESS", step1},
      {" qr", step1},
      {"qr ", step1},
      {std::string_view("qr\0", 3), step1},
      {"<script>alert(1)</script>", step1},
  };
  for (const Case& c : cases) EXPECT_EQ(step(c.key), c.want) << "step key " << c.key;
}

TEST(LoginSteps, EachBeginsWithTheSignInStylesOnce) {
  for (std::string_view key : {"1", "qr", "recovery", "success"}) {
    std::string got = step(key);
    EXPECT_TRUE(startsWith(got, styles())) << key;
    EXPECT_EQ(count(got, "<style>"), 1u) << key;
    // Sign-in steps carry no out-of-band stepper.
    EXPECT_FALSE(contains(got, "stepper-container")) << key;
    EXPECT_FALSE(contains(got, "Don't have an account?")) << key;
  }
}

TEST(AuthMethodCard, ExactCardWithSpinner) {
  EXPECT_EQ(
      render(views::AuthMethodCard("passkey", "fingerprint", "Face or Fingerprint",
                                   "Use your face, fingerprint, or device PIN", false)),
      R"(<div class="auth-method-card" data-method="passkey" id="method-passkey" role="radio" aria-checked="false" tabindex="0" aria-labelledby="method-passkey-title" aria-describedby="method-passkey-text"><wa-icon family="duotone" name="fingerprint"></wa-icon><div class="auth-method-info"><h4 class="wa-heading-m" id="method-passkey-title">Face or Fingerprint</h4><p class="wa-caption-s" id="method-passkey-text">Use your face, fingerprint, or device PIN</p></div><wa-spinner style="--size: 1.25rem; display: none;" id="passkey-spinner"></wa-spinner></div>)");
}

TEST(AuthMethodCard, DisabledCardAndTheQRCardWithoutSpinner) {
  EXPECT_EQ(
      render(views::AuthMethodCard("qr-code", "qrcode", "Use Another Device",
                                   "Scan a QR code with your phone", true)),
      R"(<div class="auth-method-card disabled" data-method="qr-code" id="method-qr-code" role="radio" aria-checked="false" tabindex="0" aria-labelledby="method-qr-code-title" aria-describedby="method-qr-code-text" aria-disabled="true"><wa-icon family="duotone" name="qrcode"></wa-icon><div class="auth-method-info"><h4 class="wa-heading-m" id="method-qr-code-title">Use Another Device</h4><p class="wa-caption-s" id="method-qr-code-text">Scan a QR code with your phone</p></div></div>)");
  // Only exactly "qr-code" goes without a spinner.
  EXPECT_TRUE(contains(render(views::AuthMethodCard("QR-code", "i", "t", "d", false)),
                       R"(id="QR-code-spinner")"));
}

TEST(AuthMethodCard, EveryArgumentIsEscaped) {
  EXPECT_EQ(
      render(
          views::AuthMethodCard(R"(x" onmouseover="y)", "<script>", "A & 'B'", "</p><b>", false)),
      R"(<div class="auth-method-card" data-method="x&#34; onmouseover=&#34;y" id="method-x&#34; onmouseover=&#34;y" role="radio" aria-checked="false" tabindex="0" aria-labelledby="method-x&#34; onmouseover=&#34;y-title" aria-describedby="method-x&#34; onmouseover=&#34;y-text"><wa-icon family="duotone" name="&lt;script&gt;"></wa-icon><div class="auth-method-info"><h4 class="wa-heading-m" id="method-x&#34; onmouseover=&#34;y-title">A &amp; &#39;B&#39;</h4><p class="wa-caption-s" id="method-x&#34; onmouseover=&#34;y-text">&lt;/p&gt;&lt;b&gt;</p></div><wa-spinner style="--size: 1.25rem; display: none;" id="x&#34; onmouseover=&#34;y-spinner"></wa-spinner></div>)");
}

TEST(LoginStep1, HeadingFieldCardsAndButtons) {
  std::string got = render(views::LoginStep1());
  std::string cards =
      render(views::AuthMethodCard("passkey", "fingerprint", "Face or Fingerprint",
                                   "Use your face, fingerprint, or device PIN", false)) +
      render(views::AuthMethodCard("security-key", "key", "Hardware Key",
                                   "Use a physical security key", false)) +
      render(views::AuthMethodCard("qr-code", "qrcode", "Use Another Device",
                                   "Scan a QR code with your phone", false));
  EXPECT_EQ(
      got,
      styles() +
          R"(<div class="wa-stack wa-gap-l"><div class="wa-stack wa-gap-2xs"><h2 class="wa-heading-l">Welcome Back</h2><p class="wa-caption-m" style="color: var(--wa-color-neutral-600);" id="auth-methods-label">How would you like to sign in?</p></div><wa-input name="username" type="text" label="Username" placeholder="Enter your username" id="login-username" autocomplete="username webauthn"><wa-icon slot="end" variant="regular" name="user"></wa-icon></wa-input><div class="wa-stack wa-gap-s" id="auth-methods" role="radiogroup" aria-labelledby="auth-methods-label">)" +
          cards +
          R"(</div><wa-divider></wa-divider><div class="wa-cluster wa-justify-content-space-between wa-gap-s"><wa-button appearance="plain" size="s" hx-get="/login/step/recovery" )" +
          std::string(kMove) +
          R"(>Can't sign in?</wa-button><wa-button variant="brand" id="btn-signin" disabled>Sign In<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon></wa-button></div></div>)" +
          script(views::assets::login_step1_js));
  // As rendered, no card is disabled: only the browser's checks disable one.
  EXPECT_FALSE(contains(got, "auth-method-card disabled"));
  EXPECT_EQ(count(got, "<script>"), 1u);
}

TEST(LoginSuccessStep, ExactStep) {
  EXPECT_EQ(
      render(views::LoginSuccessStep()),
      styles() +
          R"(<div class="wa-stack wa-gap-l wa-align-items-center"><wa-icon name="circle-check" family="duotone" class="success-icon"></wa-icon><div class="wa-stack wa-gap-xs" style="text-align: center;"><h2 class="wa-heading-l">You're In</h2><p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Signed in successfully.</p></div><wa-button variant="brand" style="width: 100%;" onclick="window.location.href = '/dashboard'">Go to Dashboard<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon></wa-button></div>)");
}

TEST(LoginFooter, ExactFooter) {
  EXPECT_EQ(
      render(views::LoginFooter()),
      R"(<div class="wa-cluster wa-justify-content-center wa-gap-m"><span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Don't have an account?</span> <wa-button appearance="plain" size="s" onclick="window.location.href = '/register'">Create Account</wa-button></div>)");
}

TEST(QRStatus, WaitingAndConnectedFragmentsBeginWithACustomElement) {
  const std::string waiting =
      R"(<wa-spinner></wa-spinner><p class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Waiting for your phone...</p>)";
  EXPECT_EQ(render(views::QRStatusWaiting()), waiting);
  EXPECT_EQ(
      render(views::QRStatusSuccess()),
      R"(<wa-icon name="circle-check" style="font-size: 2rem; color: var(--wa-color-success);"></wa-icon><p class="wa-caption-s" style="color: var(--wa-color-success);">Phone connected!</p>)" +
          script(views::assets::login_qr_success_js));
}

TEST(LoginQRStep, CodeLinkPollingElementAndBack) {
  std::string got = render(views::LoginQRStep());
  EXPECT_EQ(
      got,
      styles() +
          R"(<div class="wa-stack wa-gap-l wa-align-items-center"><div class="wa-stack wa-gap-xs" style="text-align: center;"><h2 class="wa-heading-l">Use Your Phone</h2><p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Scan this code with your phone camera</p></div><wa-qr-code value="https://)" +
          kHost +
          R"(/auth?session=hfu362lqv904" label="Scan with your phone camera" class="scannable-qr"></wa-qr-code><p class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Or copy this link to your phone</p><wa-input value=")" +
          kHost +
          R"(/a/hfu362lqv904" readonly label="Sign-in link" class="wa-visually-hidden-label short-link")"
          R"( style="width: 100%;"><wa-copy-button slot="end" copy-label="Copy link" tooltip="none" value=")" +
          kHost +
          R"(/a/hfu362lqv904"></wa-copy-button></wa-input> <wa-divider></wa-divider><div class="wa-stack wa-gap-s wa-align-items-center" style="width: 100%;" id="qr-status" data-announce data-failure="Couldn't check for your phone. Trying again..." hx-get="/login/qr-status" hx-trigger="every 2s" hx-target="this" hx-swap="innerHTML">)" +
          render(views::QRStatusWaiting()) +
          R"(</div><wa-button appearance="outlined" variant="neutral" style="width: 100%;" hx-get="/login/step/1" )" +
          std::string(kMove) + R"(>Back</wa-button></div>)");
  EXPECT_FALSE(contains(got, "<script"));
}

TEST(LoginRecoveryStep, MethodChoiceFormsAndButtons) {
  std::string got = render(views::LoginRecoveryStep());
  EXPECT_EQ(
      got,
      styles() +
          R"(<div class="wa-stack wa-gap-l"><div class="wa-stack wa-gap-xs"><h2 class="wa-heading-l">Recover Your Account</h2></div><wa-radio-group label="How would you like to recover?" orientation="horizontal" name="recovery-method" value="recovery-key" id="recovery-method-group"><wa-radio appearance="button" value="recovery-key">Backup Code</wa-radio> <wa-radio appearance="button" value="qr-code">Phone</wa-radio></wa-radio-group><div id="recovery-key-form"><div class="wa-stack wa-gap-m"><p class="wa-caption-s" style="color: var(--wa-color-neutral-600);">Enter the backup code you saved when you created your account.</p><wa-input name="recovery-key" type="text" label="Backup Code" placeholder="rk_sec_..." id="recovery-key-input"><wa-icon slot="end" variant="regular" name="key"></wa-icon></wa-input></div></div><div id="recovery-qr-form" style="display: none;"><div class="wa-stack wa-gap-m wa-align-items-center"><p class="wa-caption-s" style="color: var(--wa-color-neutral-600);">Scan this code with your phone, then enter the code shown.</p><wa-qr-code value="https://)" +
          kHost +
          R"(/recover?token=wob580kej" label="Scan with your phone" class="scannable-qr"></wa-qr-code> <wa-input type="text" placeholder="000000" maxlength="6" id="recovery-code" name="recovery-code" class="verification-code-input wa-visually-hidden-label" label="Code shown on your phone"></wa-input></div></div><div class="wa-cluster wa-justify-content-end wa-gap-s"><wa-button appearance="outlined" variant="neutral" hx-get="/login/step/1" )" +
          std::string(kMove) +
          R"(>Back</wa-button> <wa-button variant="brand" id="btn-recover">Recover</wa-button></div></div>)" +
          script(views::assets::login_recovery_js));
}

}  // namespace
