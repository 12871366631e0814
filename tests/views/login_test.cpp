/*
 * Renders the pieces of the sign-in flow to text and checks their markup: the stylesheet, the step
 * chosen by a key, the steps' contents, the footer and the QR status fragments. The local helpers
 * build expected text, so styles(), script() and kMove stand for parts that several steps must
 * repeat exactly. Selection is tested against the directly rendered steps, and later tests look
 * inside those steps. Checks use whole strings, ordered pieces or single attributes, so some
 * depend on attribute order and spacing while others do not.
 */
#include "views/login.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/style_rules.h"
#include "views/step_flow_test_util.h"
#include "views_assets.h"

namespace {

using ::attrOfTag;
using ::inOrder;
using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::render;

std::string styles() { return render(views::loginStyles()); }

// The source goes in unescaped, so a step that escaped its inline script would not match the
// expected text.
std::string script(kit::Html source) {
  return "<script>" + std::string(source.view()) + "</script>";
}

std::string step(std::string_view key) {
  models::LoginState state{std::string(key), "", ""};
  return render(views::LoginStepContent(state));
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// Shared by the buttons that move between steps. It is matched as one piece, so these attributes
// must stay adjacent and in this order.
constexpr std::string_view kMove =
    R"(hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")";
// A std::string rather than the bare macro, so that + joins it to the literals below.
const std::string kHost = TARNEL_IDENTITY_HOST;

TEST(LoginStyles, OneWholeBlockWithTheFlowsRules) {
  // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
  // entries found.
  EXPECT_EQ(style_rules::blockMisses(styles(), stepflowtest::flowStyles(views::assets::login_css)),
            std::vector<std::string>{});
}

TEST(LoginStyles, ClassesAndRulesAgree) {
  EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(views::assets::login_css.view()),
                                       stepflowtest::loginPages()),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: the focused card's ring, a
// code phone scanners read in either scheme and a link shown whole.
TEST(LoginStyles, FocusRingScannableCodeAndWholeLink) {
  EXPECT_EQ(style_rules::misses(
                views::assets::login_css.view(),
                {
                    {"", ".auth-method-card:focus-visible", "outline", "var(--wa-focus-ring)"},
                    {"", ".scannable-qr", "color", "#000000"},
                    {"", ".scannable-qr", "background-color", "#ffffff"},
                    {"", ".short-link::part(input)", "text-overflow", "clip"},
                }),
            std::vector<std::string>{});
}

TEST(LoginStepContent, OnlyTheExactKeysSelectOtherSteps) {
  // The expected fallback: the table's keys other than qr, recovery and success must give exactly
  // this markup, including near misses in case or spacing.
  const std::string step1 = render(views::LoginStep1());
  struct Case {
    std::string_view key;
    std::string want;
  };
  // The key with a trailing NUL is built with an explicit length of 3. From the literal alone the
  // view would stop after two characters, equal "qr" and select the QR step.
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
    // The question belongs to the footer, which the page frame writes; a step holding it too would
    // show it twice.
    EXPECT_FALSE(contains(got, "Don't have an account?")) << key;
  }
}

// A card is a radio named by its title and described by its text, both found by
// ids made of the method; every argument lands escaped.
TEST(AuthMethodCard, RadioNamedByItsTitleWithSpinnerAndDisabledState) {
  // The first five fields are the arguments; the rest are what must come out, written by hand so
  // the test does not depend on the code's own escaping.
  struct Case {
    const char *method, *icon, *title, *text;
    bool disabled;
    // As written: the method, icon, title and text escaped.
    const char *wantMethod, *wantIcon, *wantTitle, *wantText;
    bool spinner;
  };
  // The last row puts quotes, ampersands or tags in the text arguments. Both quotes in its method
  // must come out as &#34;, or the first would close the attribute and the rest would become an
  // event handler.
  const Case cases[] = {
      {"passkey", "fingerprint", "Face or Fingerprint", "Use your face, fingerprint, or device PIN",
       false, "passkey", "fingerprint", "Face or Fingerprint",
       "Use your face, fingerprint, or device PIN", true},
      // Only exactly "qr-code" goes without a spinner.
      {"qr-code", "qrcode", "Use Another Device", "Scan a QR code with your phone", true, "qr-code",
       "qrcode", "Use Another Device", "Scan a QR code with your phone", false},
      {"QR-code", "i", "t", "d", false, "QR-code", "i", "t", "d", true},
      {R"(x" onmouseover="y)", "<script>", "A & 'B'", "</p><b>", false, "x&#34; onmouseover=&#34;y",
       "&lt;script&gt;", "A &amp; &#39;B&#39;", "&lt;/p&gt;&lt;b&gt;", true},
  };
  for (const Case& c : cases) {
    const std::string got =
        render(views::AuthMethodCard(c.method, c.icon, c.title, c.text, c.disabled));
    SCOPED_TRACE(std::string(c.method) + "\n" + got);
    // The escaped form is used because attrOfTag is compared with the value as written in the
    // markup.
    const std::string m = c.wantMethod;
    // Left without its closing quote so that it matches both auth-method-card and auth-method-card
    // disabled.
    const std::string card = "<div class=\"auth-method-card";
    EXPECT_TRUE(got.starts_with(card)) << got;
    EXPECT_EQ(attrOfTag(got, card, "class"),
              c.disabled ? "auth-method-card disabled" : "auth-method-card");
    EXPECT_EQ(attrOfTag(got, card, "data-method"), m);
    EXPECT_EQ(attrOfTag(got, card, "id"), "method-" + m);
    EXPECT_EQ(attrOfTag(got, card, "role"), "radio");
    EXPECT_EQ(attrOfTag(got, card, "aria-checked"), "false");
    EXPECT_EQ(attrOfTag(got, card, "tabindex"), "0");
    // These two ids must equal those on the heading and paragraph checked below; a mismatch leaves
    // the radio without a name or description.
    EXPECT_EQ(attrOfTag(got, card, "aria-labelledby"), "method-" + m + "-title");
    EXPECT_EQ(attrOfTag(got, card, "aria-describedby"), "method-" + m + "-text");
    // An enabled card must lack the attribute altogether; a value of "false" would fail against
    // nullopt.
    EXPECT_EQ(attrOfTag(got, card, "aria-disabled"),
              c.disabled ? std::optional<std::string>("true") : std::nullopt);
    EXPECT_EQ(attrOfTag(got, "<wa-icon", "name"), c.wantIcon);
    EXPECT_EQ(attrOfTag(got, "<wa-icon", "family"), "duotone");
    EXPECT_TRUE(inOrder(
        got, {"<h4 class=\"wa-heading-m\" id=\"method-" + m + "-title\">" + c.wantTitle + "</h4>",
              "<p class=\"wa-caption-s\" id=\"method-" + m + "-text\">" + c.wantText + "</p>"}));
    // With passkey the id is passkey-spinner. For qr-code the result must be nullopt, as that card
    // has no spinner.
    EXPECT_EQ(attrOfTag(got, "<wa-spinner", "id"),
              c.spinner ? std::optional<std::string>(m + "-spinner") : std::nullopt);
    if (c.spinner) {
      EXPECT_TRUE(got.ends_with("</wa-spinner></div>"));
      EXPECT_TRUE(contains(attrOfTag(got, "<wa-spinner", "style").value_or(""), "display: none;"));
    }
    EXPECT_FALSE(contains(got, "<script"));
    EXPECT_FALSE(contains(got, "<b>"));
  }
}

TEST(LoginStep1, HeadingFieldCardsAndButtons) {
  std::string got = render(views::LoginStep1());
  // The cards are joined with nothing between them, so whitespace or an extra element between two
  // cards fails the match below.
  std::string cards =
      render(views::AuthMethodCard("passkey", "fingerprint", "Face or Fingerprint",
                                   "Use your face, fingerprint, or device PIN", false)) +
      render(views::AuthMethodCard("security-key", "key", "Hardware Key",
                                   "Use a physical security key", false)) +
      render(views::AuthMethodCard("qr-code", "qrcode", "Use Another Device",
                                   "Scan a QR code with your phone", false));
  EXPECT_TRUE(got.starts_with(styles())) << got;
  // The cards form one radio group labelled by the question above the field.
  EXPECT_TRUE(inOrder(
      got,
      {">Welcome Back</h2>",
       R"(<p class="wa-caption-m" style="color: var(--wa-color-neutral-600);" id="auth-methods-label">How would you like to sign in?</p>)",
       R"(<wa-input name="username" )",
       R"(<div class="wa-stack wa-gap-s" id="auth-methods" role="radiogroup" aria-labelledby="auth-methods-label">)" +
           cards + "</div><wa-divider></wa-divider>",
       R"(hx-get="/login/step/recovery" )" + std::string(kMove) + ">Can't sign in?</wa-button>",
       R"(<wa-button variant="brand" id="btn-signin" disabled>Sign In)"}))
      << got;
  EXPECT_EQ(attrOfTag(got, "<wa-input", "id"), "login-username");
  // The webauthn token lets the browser offer passkeys in the field's autofill list.
  EXPECT_EQ(attrOfTag(got, "<wa-input", "autocomplete"), "username webauthn");
  EXPECT_EQ(attrOfTag(got, "<wa-input", "label"), "Username");
  // The script comes last, so the elements of the step are already parsed when it runs.
  EXPECT_TRUE(got.ends_with("</div>" + script(views::assets::login_step1_js)));
  // As rendered, no card is disabled: only the browser's checks disable one.
  EXPECT_FALSE(contains(got, "auth-method-card disabled"));
  EXPECT_EQ(count(got, "<script>"), 1u);
}

TEST(LoginSuccessStep, IconHeadingThenTheDashboardButton) {
  const std::string got = render(views::LoginSuccessStep());
  EXPECT_TRUE(got.starts_with(styles())) << got;
  EXPECT_TRUE(
      inOrder(got, {R"(<wa-icon name="circle-check" family="duotone" class="success-icon">)",
                    R"(<h2 class="wa-heading-l">You're In</h2>)", ">Signed in successfully.</p>",
                    R"(onclick="window.location.href = '/dashboard'">Go to Dashboard)"}))
      << got;
  EXPECT_TRUE(got.ends_with("</wa-button></div>")) << got;
  // The dashboard is a whole-document load, not a step.
  EXPECT_FALSE(contains(got, "hx-get"));
  EXPECT_FALSE(contains(got, "<script"));
}

TEST(LoginFooter, QuestionThenTheCreateAccountLoad) {
  stepflowtest::expectFooterLink(render(views::LoginFooter()), "Don't have an account?",
                                 "/register", "Create Account");
}

TEST(QRStatus, WaitingAndConnectedFragmentsBeginWithACustomElement) {
  // The QR step embeds this same fragment as its first status, so that step's test relies on the
  // text fixed here.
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
  // The short link and the QR value carry the same session in two forms: the short one has no
  // scheme and a path under /a/, the scanned one is a full https address with a query.
  const std::string link = kHost + "/a/hfu362lqv904";
  EXPECT_TRUE(got.starts_with(styles())) << got;
  EXPECT_TRUE(
      inOrder(got, {">Use Your Phone</h2>", "<wa-qr-code ", "<wa-input ", R"(id="qr-status")",
                    R"(hx-get="/login/step/1" )" + std::string(kMove) + ">Back</wa-button>"}))
      << got;
  EXPECT_EQ(attrOfTag(got, "<wa-qr-code", "value"),
            "https://" + kHost + "/auth?session=hfu362lqv904");
  EXPECT_EQ(attrOfTag(got, "<wa-qr-code", "label"), "Scan with your phone camera");
  // The short link: shown read-only and copied whole.
  EXPECT_EQ(attrOfTag(got, "<wa-input", "value"), link);
  EXPECT_TRUE(contains(got, link + R"(" readonly label="Sign-in link")")) << got;
  EXPECT_EQ(attrOfTag(got, "<wa-copy-button", "value"), link);
  // The status polls every two seconds into itself, and starts as waiting.
  const std::string status = R"(id="qr-status")";
  EXPECT_EQ(attrOfTag(got, status, "hx-get"), "/login/qr-status");
  EXPECT_EQ(attrOfTag(got, status, "hx-trigger"), "every 2s");
  EXPECT_EQ(attrOfTag(got, status, "hx-target"), "this");
  // Swapping innerHTML keeps the polling element itself; replacing it with a status fragment would
  // remove the trigger and end the polling after one answer.
  EXPECT_EQ(attrOfTag(got, status, "hx-swap"), "innerHTML");
  EXPECT_EQ(attrOfTag(got, status, "data-failure"),
            "Couldn't check for your phone. Trying again...");
  // The waiting fragment must follow hx-swap directly, so hx-swap has to stay the last attribute
  // and the element may hold nothing else.
  EXPECT_TRUE(
      contains(got, R"(hx-swap="innerHTML">)" + render(views::QRStatusWaiting()) + "</div>"))
      << got;
  EXPECT_FALSE(contains(got, "<script"));
}

TEST(LoginRecoveryStep, MethodChoiceFormsAndButtons) {
  std::string got = render(views::LoginRecoveryStep());
  EXPECT_TRUE(got.starts_with(styles())) << got;
  // The backup code form shows first; the phone form waits hidden.
  EXPECT_TRUE(inOrder(
      got,
      {">Recover Your Account</h2>", R"(<wa-radio-group label="How would you like to recover?")",
       R"(<wa-radio appearance="button" value="recovery-key">Backup Code</wa-radio>)",
       R"(<wa-radio appearance="button" value="qr-code">Phone</wa-radio>)",
       R"(<div id="recovery-key-form">)", R"(<wa-input name="recovery-key" )",
       R"(<div id="recovery-qr-form" style="display: none;">)", "<wa-qr-code ",
       R"(id="recovery-code")",
       R"(hx-get="/login/step/1" )" + std::string(kMove) + ">Back</wa-button>",
       R"(<wa-button variant="brand" id="btn-recover">Recover</wa-button>)"}))
      << got;
  // Must agree with the form that shows first, or the selected radio and the visible form would
  // differ on load.
  EXPECT_EQ(attrOfTag(got, "<wa-radio-group", "value"), "recovery-key");
  EXPECT_EQ(attrOfTag(got, "<wa-radio-group", "name"), "recovery-method");
  // The name= in the search text matters: a radio above has the same word in its value attribute.
  EXPECT_EQ(attrOfTag(got, R"(name="recovery-key")", "id"), "recovery-key-input");
  EXPECT_EQ(attrOfTag(got, "<wa-qr-code", "value"),
            "https://" + kHost + "/recover?token=wob580kej");
  EXPECT_EQ(attrOfTag(got, R"(id="recovery-code")", "maxlength"), "6");
  EXPECT_EQ(attrOfTag(got, R"(id="recovery-code")", "name"), "recovery-code");
  EXPECT_EQ(attrOfTag(got, R"(id="recovery-code")", "label"), "Code shown on your phone");
  EXPECT_TRUE(got.ends_with("</div>" + script(views::assets::login_recovery_js)));
  EXPECT_EQ(count(got, "<script>"), 1u);
}

}  // namespace
