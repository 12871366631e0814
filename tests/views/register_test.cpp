/*
 * Renders the registration flow to text and checks its stylesheet, capability rows, steps, footer,
 * whole page and swap response. The step number and method in a RegisterState pick one step; the
 * page puts it in a frame with a stepper, while RegisterStepWithStepper returns it followed by an
 * out-of-band stepper. The capability rows appear first as loading placeholders in step 1 and
 * again as results from CapabilitiesResult, under the same ids. The page tests build their
 * expected text from steps that are checked on their own, so a change inside a step shows up in
 * the step's test.
 */
#include "views/register.h"

#include <gtest/gtest.h>

#include <string>

#include "components/stepper.h"
#include "components/style_rules.h"
#include "views/step_flow_test_util.h"
#include "views/step_frame.h"
#include "views_assets.h"

namespace {

using ::attrOfTag;
using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::kMove;
using stepflowtest::render;

std::string styles() { return render(views::registerStyles()); }

// Assets are expected unescaped, so a source holding a closing script tag would cut its element
// short; the last test looks for that.
std::string script(kit::Html source) {
  return "<script>" + std::string(source.view()) + "</script>";
}

// Sends the 64-bit step through stepperStep first, since OnboardingStepper is given the converted
// value and not the raw one.
std::string stepper(int64_t step) {
  return render(components::OnboardingStepper(views::stepperStep(step), views::registerSteps));
}

models::RegisterState state(int64_t step, std::string method = "passkey") {
  return models::RegisterState{step, std::move(method), "", ""};
}

TEST(RegisterStyles, OneWholeBlockWithTheFlowsRules) {
  EXPECT_EQ(
      style_rules::blockMisses(styles(), stepflowtest::flowStyles(views::assets::register_css)),
      std::vector<std::string>{});
}

TEST(RegisterStyles, ClassesAndRulesAgree) {
  EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(views::assets::register_css.view()),
                                       stepflowtest::registerPages()),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: a code shown whole and a QR
// code that scanners read in either scheme.
TEST(RegisterStyles, WholeCodesAndScannableQR) {
  EXPECT_EQ(style_rules::misses(views::assets::register_css.view(),
                                {
                                    {"", ".code-block-value", "overflow-wrap", "anywhere"},
                                    {"", "wa-qr-code", "color", "#000"},
                                    {"", "wa-qr-code", "background", "#fff"},
                                }),
            std::vector<std::string>{});
}

TEST(CapabilityItem, FlagsPickClassAndMark) {
  const std::string spinner = R"(<wa-spinner style="--size: 1.5rem;"></wa-spinner>)";
  const std::string check =
      R"(<wa-icon name="circle-check" label="Supported" style="color: var(--wa-color-success); font-size: 1.5rem;"></wa-icon>)";
  const std::string cross =
      R"(<wa-icon name="circle-xmark" label="Not supported" style="color: var(--wa-color-danger); font-size: 1.5rem;"></wa-icon>)";
  struct Case {
    bool supported, loading;
    std::string cls, mark;
  };
  // Loading wins over supported: the second row has both flags set and still gets the plain class
  // and a spinner, so an unfinished check is not shown as an answer.
  const Case cases[] = {
      {false, true, "capability-item", spinner},
      {true, true, "capability-item", spinner},
      {true, false, "capability-item supported", check},
      {false, false, "capability-item unsupported", cross},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        render(views::CapabilityItem("cap-x", "fingerprint", "Label", c.supported, c.loading)),
        R"(<div class=")" + c.cls + R"(" id="cap-x">)" + c.mark + " <span>Label</span></div>")
        << "supported " << c.supported << ", loading " << c.loading;
  }
}

TEST(CapabilityItem, IconIsWrittenNowhereAndTextIsEscaped) {
  // The one-letter id and label cannot contain an icon name, and neither does the check mark's
  // markup, so a match could come only from the icon argument.
  for (std::string_view icon : {"fingerprint", "key", "bolt"}) {
    EXPECT_FALSE(contains(render(views::CapabilityItem("a", icon, "b", true, false)), icon));
  }
  const std::string got = render(views::CapabilityItem(R"(x" onmouseover="y)", "key",
                                                       "<script>alert(1)</script>", true, false));
  EXPECT_EQ(attrOfTag(got, "capability-item", "id"), "x&#34; onmouseover=&#34;y");
  EXPECT_EQ(attrOfTag(got, "capability-item", "class"), "capability-item supported");
  EXPECT_TRUE(got.ends_with("</wa-icon> <span>&lt;script&gt;alert(1)&lt;/script&gt;</span></div>"))
      << got;
  EXPECT_FALSE(contains(got, "<script"));
  // Compares with a plain item of the same flags: arguments full of markup must not change the
  // structure.
  EXPECT_EQ(markupShape(got),
            markupShape(render(views::CapabilityItem("a", "key", "b", true, false))));
}

TEST(CapabilitiesResult, RowsThenDataThenScriptWithoutWrapper) {
  // Just the middle flag is set, so a mix-up with either neighbour shows. Swapping the outer two
  // would not, and the next test has rows for that.
  const models::DeviceCapabilities caps{false, true, false};
  std::string got = render(views::CapabilitiesResult(caps));
  // The answer goes inside the existing capabilities element, so a wrapper here would nest the
  // rows one level too deep. The hidden div holds the flags as text and comes before the script,
  // so it is already present when the script runs.
  EXPECT_EQ(
      got,
      render(views::CapabilityItem("cap-platform", "", "Face or Fingerprint", false, false)) +
          render(views::CapabilityItem("cap-cross-platform", "", "Hardware Security Key", true,
                                       false)) +
          render(views::CapabilityItem("cap-conditional", "", "Quick Sign-in", false, false)) +
          R"(<div id="caps-data" data-platform="false" data-cross-platform="true" data-conditional="false" style="display:none;"></div>)" +
          script(views::assets::register_capabilities_js));
  EXPECT_EQ(got.rfind(R"(<div class="capability-item unsupported" id="cap-platform">)", 0), 0u);
  EXPECT_FALSE(contains(got, "<style"));
  EXPECT_FALSE(contains(got, "onboarding-stepper"));
}

TEST(CapabilitiesScript, EachFlagInItsOwnAttribute) {
  struct Case {
    models::DeviceCapabilities caps;
    std::string attrs;
  };
  // The rows with one flag set tell the first and third attributes apart, and false is written out
  // instead of leaving the attribute off.
  const Case cases[] = {
      {{true, true, true},
       R"(data-platform="true" data-cross-platform="true" data-conditional="true")"},
      {{true, false, false},
       R"(data-platform="true" data-cross-platform="false" data-conditional="false")"},
      {{false, false, true},
       R"(data-platform="false" data-cross-platform="false" data-conditional="true")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render(views::capabilitiesScript(c.caps)),
              R"(<div id="caps-data" )" + c.attrs + R"( style="display:none;"></div>)" +
                  script(views::assets::register_capabilities_js));
  }
}

TEST(RegisterStepContent, StepAndMethodPickTheStep) {
  struct Case {
    int64_t step;
    std::string method;
    std::string want;
  };
  // Step 2 falls back to this for an unknown, empty, wrong-case or markup method.
  const std::string passkey = render(views::RegisterStep2Passkey());
  // The method matters in step 2 alone, and the steps outside 1 to 3 render nothing. The last row
  // is 4294967298: cut to 32 bits it would become 2 and show the QR step, so the empty result
  // shows that the step is compared at full width.
  const Case cases[] = {
      {1, "passkey", render(views::RegisterStep1())},
      {1, "qr-code", render(views::RegisterStep1())},
      {2, "passkey", passkey},
      {2, "security-key", render(views::RegisterStep2SecurityKey())},
      {2, "qr-code", render(views::RegisterStep2QRCode())},
      {2, "QR-CODE", passkey},
      {2, "sms", passkey},
      {2, "", passkey},
      {2, "<b>qr-code</b>", passkey},
      {3, "", render(views::RegisterStep3())},
      {0, "passkey", ""},
      {4, "qr-code", ""},
      {-1, "", ""},
      {(int64_t{1} << 32) + 2, "qr-code", ""},
  };
  for (const Case& c : cases) {
    const models::RegisterState s = state(c.step, c.method);
    EXPECT_EQ(render(views::RegisterStepContent(s)), c.want)
        << "step " << c.step << ", method " << c.method;
  }
}

TEST(RegisterSteps, EachBeginsWithTheStylesAndEndsWithItsScript) {
  struct Case {
    kit::Component step;
    std::string tail;
  };
  // The two ceremony steps share one script. The QR step has none, so its expected tail is just
  // the closing divs.
  const Case cases[] = {
      {views::RegisterStep1(), script(views::assets::register_step1_js)},
      {views::RegisterStep2Passkey(), script(views::assets::register_ceremony_js)},
      {views::RegisterStep2SecurityKey(), script(views::assets::register_ceremony_js)},
      {views::RegisterStep2QRCode(), "</div></div>"},
      {views::RegisterStep3(), script(views::assets::register_step3_js)},
  };
  for (const Case& c : cases) {
    std::string got = render(c.step);
    EXPECT_EQ(got.rfind(styles(), 0), 0u);
    EXPECT_EQ(count(got, "<style>"), 1u);
    // ASSERT stops the test here: with a shorter text the unsigned subtraction below would wrap
    // and substr would throw.
    ASSERT_GE(got.size(), c.tail.size());
    EXPECT_EQ(got.substr(got.size() - c.tail.size()), c.tail);
  }
  EXPECT_FALSE(contains(render(views::RegisterStep2QRCode()), "<script"));
}

TEST(RegisterStep1, FirstRenderIsLoadingWithChoicesDisabled) {
  std::string got = render(views::RegisterStep1());
  EXPECT_TRUE(contains(
      got,
      R"(<h2 class="wa-heading-l" tabindex="-1">Create Your Account</h2><p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Setting up secure sign-in...</p>)"));
  // htmx asks for the capabilities half a second after load and swaps the answer over these three
  // rows. Their ids match the ones in CapabilitiesResult, so the finished rows take the places of
  // the placeholders.
  EXPECT_TRUE(contains(
      got,
      R"(<div id="capabilities" class="capability-list" hx-get="/register/capabilities" hx-trigger="load delay:500ms" hx-swap="innerHTML" aria-live="polite">)" +
          render(views::CapabilityItem("cap-platform", "", "Face or Fingerprint", false, true)) +
          render(views::CapabilityItem("cap-cross-platform", "", "Hardware Security Key", false,
                                       true)) +
          render(views::CapabilityItem("cap-conditional", "", "Quick Sign-in", false, true)) +
          "</div>"));
  // An empty alert region after the rows, for a capability answer that fails.
  EXPECT_TRUE(contains(
      got,
      R"(</div><div id="capabilities-alert" class="capabilities-alert" role="alert" data-failure="Couldn't check this device's sign-in options. You can still choose Use Another Device."></div><wa-divider>)"));
  EXPECT_EQ(count(got, "wa-spinner"), 6u);  // three rows, open and close tags
  EXPECT_FALSE(contains(got, "capability-item supported"));
  EXPECT_FALSE(contains(got, "capability-item unsupported"));
  // The values are the same method names that RegisterStepContent tells apart, so both must change
  // together. The QR choice starts enabled, which the failure message above relies on.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-radio-group label="How do you want to sign in?" orientation="vertical" name="auth-method" id="auth-method-group"><wa-radio appearance="button" value="passkey" id="radio-passkey" disabled>Use Face or Fingerprint (Recommended)</wa-radio> <wa-radio appearance="button" value="security-key" id="radio-security-key" disabled>Use a Hardware Key</wa-radio> <wa-radio appearance="button" value="qr-code" id="radio-qr">Use Another Device</wa-radio></wa-radio-group>)"));
  // The button stands outside the radio group, so hx-include is what puts the chosen method into
  // the request for step 2.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-button id="btn-continue" variant="brand" disabled hx-get="/register/step/2" )" +
          std::string(kMove) +
          R"( hx-include="#auth-method-group">Continue<wa-icon slot="end" variant="regular" name="arrow-right"></wa-icon></wa-button>)"));
}

TEST(RegisterStep2, CeremonyStepsHaveTheirFormsAndButtons) {
  const std::string back =
      R"(<wa-button appearance="outlined" variant="neutral" hx-get="/register/step/1" )" +
      std::string(kMove) + ">Back</wa-button>";
  std::string passkey = render(views::RegisterStep2Passkey());
  EXPECT_TRUE(contains(
      passkey, R"(<h2 class="wa-heading-l" tabindex="-1">Set Up Face or Fingerprint</h2>)"));
  EXPECT_TRUE(contains(
      passkey,
      R"(<form id="passkey-form" class="wa-stack wa-gap-m"><wa-input name="username" type="text" label="Username" placeholder="Choose a username" required>)"));
  // The raw string has ~ in its delimiter because the placeholder ends with a bracket followed by
  // a quote, which would end a plain raw string there.
  EXPECT_TRUE(contains(
      passkey,
      R"~(<wa-input name="display-name" type="text" label="Display Name" placeholder="Your name (optional)">)~"));
  EXPECT_TRUE(contains(
      passkey,
      R"(<wa-callout variant="brand"><wa-icon slot="icon" name="fingerprint"></wa-icon> <strong>Next: Verify your identity</strong><br>Your device will ask for your face, fingerprint, or PIN.</wa-callout>)"));
  EXPECT_TRUE(contains(
      passkey,
      back +
          R"( <wa-button variant="brand" id="btn-register-passkey">Continue<wa-icon slot="end" variant="regular" name="fingerprint"></wa-icon></wa-button>)"));

  std::string key = render(views::RegisterStep2SecurityKey());
  EXPECT_TRUE(contains(
      key,
      R"(<h2 class="wa-heading-l" tabindex="-1">Set Up Hardware Key</h2><p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Use a physical security key like YubiKey to sign in.</p>)"));
  EXPECT_TRUE(contains(key, R"(<form id="security-key-form" class="wa-stack wa-gap-m">)"));
  EXPECT_FALSE(contains(key, R"(name="display-name")"));
  EXPECT_TRUE(contains(
      key,
      R"(<strong>Plug in your security key</strong><br>After clicking Continue, tap the button on your key when it blinks.)"));
  EXPECT_TRUE(contains(
      key,
      back +
          R"( <wa-button variant="brand" id="btn-register-security-key">Continue<wa-icon slot="end" variant="regular" name="key"></wa-icon></wa-button>)"));
}

TEST(RegisterStep2QRCode, LinkCodeFieldAndVerify) {
  std::string got = render(views::RegisterStep2QRCode());
  const std::string link = "https://" TARNEL_IDENTITY_HOST "/register?token=pqd406mtn815";
  // The short form has no scheme and a path under /r/, but the same token as the scanned link.
  const std::string shortLink = TARNEL_IDENTITY_HOST "/r/pqd406mtn815";
  EXPECT_TRUE(contains(got, R"(<wa-qr-code value=")" + link +
                                R"(" label="Scan with your phone camera"></wa-qr-code>)"));
  // The short link whole in a selectable block, labelled by its caption, free to
  // wrap after each "/".
  const std::string shortLinkShown = TARNEL_IDENTITY_HOST "/<wbr>r/<wbr>pqd406mtn815";
  // The visible link carries break hints while the copy button's value has none, so the copied
  // text is the plain link.
  EXPECT_TRUE(contains(
      got,
      R"(<p class="wa-caption-s" id="short-link-label" style="color: var(--wa-color-neutral-500);">Or copy this link to your phone</p><div class="code-block" role="group" aria-labelledby="short-link-label"><code class="code-block-value">)" +
          shortLinkShown + R"(</code><wa-copy-button value=")" + shortLink +
          R"(" copy-label="Copy link"></wa-copy-button></div> <wa-divider>)"));
  // The Verify button finds this field by its id, while its name, code, is the key the value is
  // sent under.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-input type="text" value="" placeholder="000000" maxlength="6" id="verification-code" name="code" class="verification-code-input wa-visually-hidden-label" label="Enter Code from Phone"></wa-input>)"));
  EXPECT_TRUE(contains(
      got, R"(<wa-button variant="brand" id="btn-verify-code" hx-post="/register/verify-code" )" +
               std::string(kMove) + R"( hx-include="#verification-code">Verify</wa-button>)"));
}

TEST(RegisterStep3, SampleCodesWithCopyButtonsAndLockedFinish) {
  std::string got = render(views::RegisterStep3());
  EXPECT_TRUE(contains(
      got, R"(<wa-icon name="circle-check" family="duotone" class="success-icon"></wa-icon>)"));
  EXPECT_TRUE(contains(got, R"(<h2 class="wa-heading-l" tabindex="-1">You're All Set</h2>)"));
  // A break hint follows each underscore in the visible codes, so a long value can wrap there; the
  // copy values stay whole. The two fields are matched as one string, which fixes their order and
  // the single space between them.
  EXPECT_TRUE(contains(
      got,
      R"(<div class="code-field"><span class="code-field-label" id="account-id-label">Account ID</span><div class="code-block" role="group" aria-labelledby="account-id-label"><code class="code-block-value">tk_<wbr>pub_<wbr>live_<wbr>k5m0p3r8t1v6x9z2b4d7</code><wa-copy-button value="tk_pub_live_k5m0p3r8t1v6x9z2b4d7" copy-label="Copy Account ID"></wa-copy-button></div></div> )"
      R"(<div class="code-field"><span class="code-field-label" id="backup-code-label">Backup Code</span><div class="code-block" role="group" aria-labelledby="backup-code-label"><code class="code-block-value">rk_<wbr>sec_<wbr>e2g5i8k1m4o7q0s3u6w9</code><wa-copy-button value="rk_sec_e2g5i8k1m4o7q0s3u6w9" copy-label="Copy Backup Code"></wa-copy-button></div></div>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<wa-checkbox id="confirm-saved" required>I saved these codes somewhere safe</wa-checkbox> <wa-button variant="brand" id="btn-finish" disabled style="width: 100%;" onclick="window.location.href = '/dashboard'">Go to Dashboard)"));
}

TEST(RegisterFooter, SignInLinkWithoutStyles) {
  stepflowtest::expectFooterLink(render(views::RegisterFooter()), "Already have an account?",
                                 "/login", "Sign In");
}

TEST(RegisterPage, WholeDocumentWithEachFrameIdOnce) {
  // The QR step is a variant the default method would not give, so the page must pass both step
  // and method on.
  const models::RegisterState s = state(2, "qr-code");
  std::string got = render(views::RegisterPage(s));
  EXPECT_EQ(got.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_TRUE(contains(got, "<title>Register - Teyo - Teyo Ovel Wallet</title>"));
  // Swaps find their target by id, so a second element with one of these ids could take an update
  // meant for the first.
  EXPECT_EQ(count(got, R"(id="stepper-container")"), 1u);
  EXPECT_EQ(count(got, R"(id="step-content")"), 1u);
  EXPECT_EQ(count(got, R"(id="htmx-indicator")"), 1u);
  EXPECT_TRUE(contains(
      got,
      R"(<div slot="header" id="stepper-container" hx-swap-oob:inherited="true">)" + stepper(2) +
          R"(</div><div id="step-content" class="step-content">)" +
          render(views::RegisterStep2QRCode()) +
          R"(</div><div id="htmx-indicator" class="htmx-indicator"><wa-spinner></wa-spinner></div>)" +
          render(views::stepFlowMessages()) + R"(<footer slot="footer">)" +
          render(views::RegisterFooter()) + "</footer>"));
}

TEST(RegisterStepWithStepper, StepThenOutOfBandStepper) {
  const models::RegisterState s = state(3, "");
  std::string got = render(views::RegisterStepWithStepper(s));
  // The step comes first as the normal swap content. The trailing div is matched to the page's
  // stepper by id, and innerHTML replaces just its contents, so the page's own element keeps its
  // header slot.
  EXPECT_EQ(got, render(views::RegisterStep3()) +
                     R"(<div id="stepper-container" hx-swap-oob="innerHTML">)" + stepper(3) +
                     "</div>");
  // At step 3 the two earlier steps count as completed; the closing quote in the search text
  // demands that exact class.
  EXPECT_EQ(count(got, R"(<div class="stepper-item completed")"), 2u);
  EXPECT_TRUE(contains(
      got,
      R"(<div class="stepper-item active" data-step="3"><div class="stepper-number">3</div><span class="stepper-label">Complete</span>)"));
  // The frame stays in the page between steps, so the response must not bring its parts again.
  EXPECT_FALSE(contains(got, R"(id="htmx-indicator")"));
  EXPECT_FALSE(contains(got, "<footer"));
}

TEST(RegisterStepWithStepper, HugeStepDoesNotWrapIntoTheFlow) {
  const models::RegisterState s = state((int64_t{1} << 32) + 2);
  std::string got = render(views::RegisterStepWithStepper(s));
  // 4294967298 picks no step, so the answer is the stepper alone.
  EXPECT_EQ(got, R"(<div id="stepper-container" hx-swap-oob="innerHTML">)" +
                     render(components::OnboardingStepper(views::stepperStep(s.Step),
                                                          views::registerSteps)) +
                     "</div>");
  // Needed beside the comparison above: the expected text uses stepperStep too, so a wrap to 2
  // there would change both sides alike and pass.
  EXPECT_FALSE(contains(got, "stepper-item active"));
}

// A script source written inline must not end its own element early.
TEST(RegisterScripts, NoneClosesItsScriptElement) {
  // HTML ends a script at this text even inside a string or comment. The closing bracket is left
  // out of the search because a space or slash may follow the name as well.
  for (kit::Html js : {views::assets::register_step1_js, views::assets::register_capabilities_js,
                       views::assets::register_step3_js, views::assets::register_ceremony_js}) {
    EXPECT_FALSE(contains(js.view(), "</script")) << js.view().substr(0, 60);
  }
}

}  // namespace
