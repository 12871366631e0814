/*
 * Renders the welcome flow's components to strings and compares them with expected markup, working
 * up from single items to whole steps, the footer, full pages and step fragments. Larger pieces
 * are checked against fresh renders of the smaller ones, so a wording is spelled out in the test
 * of the piece that owns it, and the page tests mostly settle placement and order. The helpers
 * styles and stepper render the shared expected parts on demand, and the tests keep no state
 * between them.
 */
#include "views/welcome.h"

#include <gtest/gtest.h>

#include <string>

#include "components/stepper.h"
#include "components/style_rules.h"
#include "views/step_flow_test_util.h"
#include "views/step_frame.h"
#include "views_assets.h"

namespace {

using ::attrOfTag;
using ::inOrder;
using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::kMove;
using stepflowtest::render;

// Rendered afresh from the component, so later tests can look for the style block as a prefix or
// count its copies without repeating any CSS; what the block holds is settled by the WelcomeStyles
// tests.
std::string styles() { return render(views::welcomeStyles()); }

// Steps count from 1, as in the page routes. Because this is the component's own output, a match
// shows that the right stepper sits in the right place, not that its markup is right; the last
// test in the file spells part of that out.
std::string stepper(int step) {
  return render(components::OnboardingStepper(step, views::welcomeSteps));
}

TEST(WelcomeStyles, OneWholeBlockWithTheFlowsRules) {
  // The expected block is the indicator rules, the frame rules and then the flow's own, in one
  // style element. An empty list is a pass, so a failure prints the entries that did not match.
  EXPECT_EQ(
      style_rules::blockMisses(styles(), stepflowtest::flowStyles(views::assets::welcome_css)),
      std::vector<std::string>{});
}

TEST(WelcomeStyles, ClassesAndRulesAgree) {
  // Only the flow's own sheet is compared here, against the full pages of steps 1 to 3; the shared
  // sheets are compared with the pages of several flows in the step frame tests.
  EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(views::assets::welcome_css.view()),
                                       stepflowtest::welcomePages()),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: a focus ring on the cards and
// footer links that stay on the card on a phone.
TEST(WelcomeStyles, FocusRingAndFooterInView) {
  // Each entry gives the enclosing at-rule, the selector, the property and the value. The first is
  // empty for a rule that stands outside any at-rule.
  EXPECT_EQ(
      style_rules::misses(views::assets::welcome_css.view(),
                          {
                              {"", ".action-card:focus-visible", "outline", "var(--wa-focus-ring)"},
                              {"@media (max-width: 400px)", ".network-status + .wa-cluster", "gap",
                               "var(--wa-space-2xs)"},
                          }),
      std::vector<std::string>{});
}

TEST(FeatureItem, IconInItsVariantThenTitleOverTextEscaped) {
  const std::string got =
      render(views::FeatureItem("bolt", "speed", "Fast & <b>", R"(" onmouseover="x)"));
  EXPECT_TRUE(got.starts_with(R"(<div class="feature-item">)")) << got;
  EXPECT_EQ(attrOfTag(got, "feature-icon", "class"), "feature-icon speed");
  EXPECT_EQ(attrOfTag(got, "<wa-icon", "name"), "bolt");
  EXPECT_TRUE(inOrder(
      got, {"</wa-icon></div>", R"(<span class="wa-heading-xs">Fast &amp; &lt;b&gt;</span>)",
            ">&#34; onmouseover=&#34;x</span>"}))
      << got;
  EXPECT_FALSE(contains(got, "<b>"));
  // The first two arguments end up inside attribute values, where a raw quote would close the
  // value and start a new attribute, so here they carry the hostile text while the title and
  // description stay plain.
  std::string hostile = render(views::FeatureItem(R"(x" onclick="y)", "<script>", "t", "d"));
  EXPECT_TRUE(contains(hostile, R"(<wa-icon name="x&#34; onclick=&#34;y">)"));
  EXPECT_TRUE(contains(hostile, R"(class="feature-icon &lt;script&gt;")"));
  // The two renders differ only in their texts, so equal shapes mean that no text added a tag or
  // an attribute. This also covers breakouts that the exact strings above do not name.
  EXPECT_EQ(markupShape(hostile), markupShape(got));
}

TEST(InfoCallout, IconThenTitleOverTextEscaped) {
  const std::string got = render(views::InfoCallout("key", "<script>alert(1)</script>", "a 'b'"));
  EXPECT_TRUE(got.starts_with(R"(<wa-callout variant="neutral"><wa-icon slot="icon" name="key">)"))
      << got;
  EXPECT_TRUE(got.ends_with("</wa-callout>")) << got;
  EXPECT_TRUE(
      inOrder(got, {R"(<span class="wa-heading-xs">&lt;script&gt;alert(1)&lt;/script&gt;</span>)",
                    R"(<span class="wa-caption-s">a &#39;b&#39;</span>)"}))
      << got;
  EXPECT_FALSE(contains(got, "<script"));
  // The second render has harmless texts, so an equal shape shows that the script title stayed
  // text and opened no element.
  EXPECT_EQ(markupShape(got), markupShape(render(views::InfoCallout("key", "T", "d"))));
}

TEST(WelcomeStepContent, OnlyTheChosenStep) {
  struct Case {
    int step;
    std::string want;
  };
  // The valid steps are 1 to 3. The values just outside, 0 and 4, and a negative one must render
  // nothing at all rather than fall back to the nearest step.
  const Case cases[] = {
      {1, render(views::WelcomeStep1())},
      {2, render(views::WelcomeStep2())},
      {3, render(views::WelcomeStep3())},
      {0, ""},
      {4, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render(views::WelcomeStepContent(c.step)), c.want) << "step " << c.step;
  }
}

TEST(WelcomeSteps, EachBeginsWithTheWelcomeStyles) {
  for (const auto& step : {views::WelcomeStep1(), views::WelcomeStep2(), views::WelcomeStep3()}) {
    std::string got = render(step);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the step begins with the style block.
    EXPECT_EQ(got.rfind(styles(), 0), 0u);
    EXPECT_EQ(count(got, "<style>"), 1u);
  }
}

TEST(WelcomeStep1, HeroFeaturesAndLearnMore) {
  std::string got = render(views::WelcomeStep1());
  EXPECT_TRUE(contains(
      got,
      R"(<div class="hero-icon"><wa-icon name="wallet" family="duotone"></wa-icon></div><div class="wa-stack wa-gap-xs" style="text-align: center;"><h1 class="wa-heading-xl" tabindex="-1">Welcome to Teyo</h1><p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">Your self-sovereign identity wallet powered by WebAssembly</p></div>)"));
  // The three items are joined with nothing between them and closed by the list's end tag, so the
  // check below fixes their order and wording and rules out stray whitespace or a further item at
  // the end.
  std::string features =
      render(views::FeatureItem("shield-check", "security", "Passwordless Security",
                                "Authenticate with biometrics or hardware keys - no passwords to "
                                "remember or steal")) +
      render(views::FeatureItem(
          "bolt", "speed", "WASM-Powered",
          "Wallet runs entirely in your browser - fast, secure, and always available")) +
      render(views::FeatureItem("user-shield", "privacy", "You Own Your Data",
                                "Self-sovereign identity means your keys never leave your device"));
  EXPECT_TRUE(contains(got, R"(<div class="wa-stack wa-gap-s">)" + features + "</div>"));
  // Unlike the moves tested for steps 2 and 3, this one adds a handler after the shared attributes
  // that scrolls the step area back to the top once the swap is done. The test on area covers a
  // button with no such ancestor, where closest gives null.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-button variant="brand" size="l" style="width: 100%;" hx-get="/welcome/step/2" )" +
          std::string(kMove) +
          R"( hx-on:htmx:after:swap="const area = this.closest('.step-content'); if (area) area.scrollTo(0, 0);">Learn More<wa-icon slot="end" name="arrow-right"></wa-icon></wa-button>)"));
}

TEST(WelcomeStep2, CalloutsAndMoves) {
  std::string got = render(views::WelcomeStep2());
  EXPECT_TRUE(contains(got, R"(<h2 class="wa-heading-l" tabindex="-1">How Ovel Works</h2>)"));
  EXPECT_TRUE(contains(got, "A next-generation wallet built on WebAuthn and WASM"));
  // All four callouts are counted, but only two have their wording checked, so the texts of the
  // other two can change without touching this test.
  EXPECT_EQ(count(got, "<wa-callout variant=\"neutral\">"), 4u);
  // The first callout names the language the browser wallet is written in.
  EXPECT_TRUE(contains(
      got,
      R"(<span class="wa-heading-xs">WebAssembly Runtime</span> <span class="wa-caption-s">Your wallet&#39;s logic is written in C++)"));
  EXPECT_TRUE(contains(got, render(views::InfoCallout("key", "Multi-Chain Support",
                                                      "One wallet for Teyo, Ethereum, Cosmos, "
                                                      "Bitcoin and more via IBC."))));
  EXPECT_TRUE(contains(
      got, R"(<wa-button variant="neutral" appearance="outlined" hx-get="/welcome/step/1" )" +
               std::string(kMove) +
               R"(><wa-icon slot="start" name="arrow-left"></wa-icon> Back</wa-button>)"));
  EXPECT_TRUE(contains(
      got, R"(<wa-button variant="brand" hx-get="/welcome/step/3" )" + std::string(kMove) +
               R"(>Get Started<wa-icon slot="end" name="arrow-right"></wa-icon></wa-button>)"));
}

TEST(WelcomeStep3, CardsArePlainLinksAndButtonsMove) {
  std::string got = render(views::WelcomeStep3());
  EXPECT_TRUE(contains(got, R"(<h2 class="wa-heading-l" tabindex="-1">Ready to Begin?</h2>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<a class="action-card" href="/register"><wa-icon name="user-plus" family="duotone"></wa-icon><div class="wa-stack wa-gap-2xs"><span class="wa-heading-m">Create Wallet</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">New to Teyo? Set up your wallet in minutes</span></div></a>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<a class="action-card" href="/login"><wa-icon name="right-to-bracket" family="duotone"></wa-icon><div class="wa-stack wa-gap-2xs"><span class="wa-heading-m">Sign In</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Access your existing wallet</span></div></a>)"));
  // The match starts at the request attribute, which leaves the button's earlier attributes, such
  // as its variant, free to change.
  EXPECT_TRUE(contains(
      got, R"(hx-get="/welcome/qr-scanner" )" + std::string(kMove) +
               R"(><wa-icon slot="start" name="qrcode"></wa-icon> Scan QR Code</wa-button>)"));
  EXPECT_TRUE(contains(got, R"(<wa-divider>or</wa-divider> )"));
  EXPECT_TRUE(contains(
      got,
      R"(hx-get="/welcome/step/2" )" + std::string(kMove) +
          R"(><wa-icon slot="start" name="arrow-left"></wa-icon> Back to How It Works</wa-button>)"));
  // The cards leave the flow: no htmx on them.
  EXPECT_EQ(count(got, "hx-get="), 2u);
}

TEST(OutsideSiteButton, OpensWithoutOpenerAndKeepsTheAddressAString) {
  EXPECT_EQ(
      render(views::OutsideSiteButton("Docs", "https://docs.example.org/a?b=1&c=2")),
      R"~(<wa-button appearance="plain" size="s" onclick="window.open(&#34;https://docs.example.org/a?b=1\u0026c=2&#34;, '_blank', 'noopener')">Docs</wa-button>)~");
  // A hostile setting stays one JS string inside one attribute.
  EXPECT_EQ(
      render(views::OutsideSiteButton("<b>", R"(x");alert(1);//" onmouseover="y</script>)")),
      R"~(<wa-button appearance="plain" size="s" onclick="window.open(&#34;x\&#34;);alert(1);//\&#34; onmouseover=\&#34;y\u003c/script\u003e&#34;, '_blank', 'noopener')">&lt;b&gt;</wa-button>)~");
}

TEST(WelcomeFooter, StylesStatusAndOutsideLinks) {
  std::string got = render(views::WelcomeFooter());
  EXPECT_TRUE(got.starts_with(styles())) << got;
  EXPECT_EQ(count(got, "<style>"), 1u);
  // The expected links are rendered from the same build-time addresses that the footer is expected
  // to use, so the test does not depend on which sites a build is configured with.
  EXPECT_TRUE(inOrder(
      got,
      {R"(<div class="network-status"><div class="status-dot"></div>)", ">Operational</strong>",
       render(views::OutsideSiteButton("Learn about Teyo", TARNEL_SITE_URL)),
       R"(<span style="color: var(--wa-color-neutral-300);" aria-hidden="true">|</span>)",
       render(views::OutsideSiteButton("Documentation", TARNEL_DOCS_URL))}))
      << got;
  EXPECT_TRUE(got.ends_with("</div></div>")) << got;
  // The footer stays outside the step area, and its links open other sites, so it must make no
  // htmx request.
  EXPECT_FALSE(contains(got, "hx-get"));
  // The deployment's sites are secure addresses.
  EXPECT_EQ(std::string_view(TARNEL_SITE_URL).rfind("https://", 0), 0u);
  EXPECT_EQ(std::string_view(TARNEL_DOCS_URL).rfind("https://", 0), 0u);
}

TEST(WelcomePage, WholeDocumentWithEachFrameIdOnce) {
  for (int step : {1, 2, 3}) {
    std::string got = render(views::WelcomePage(step));
    EXPECT_EQ(got.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_TRUE(contains(got, "<title>Welcome - Teyo Ovel Wallet</title>"));
    EXPECT_EQ(count(got, R"(id="stepper-container")"), 1u);
    EXPECT_EQ(count(got, R"(id="step-content")"), 1u);
    EXPECT_EQ(count(got, R"(id="htmx-indicator")"), 1u);
    // One unbroken string covers the header, the stepper for this step and the step area, so
    // nothing may slip in between them and the stepper cannot show a different step from the
    // content.
    EXPECT_TRUE(
        contains(got, R"(<div slot="header" id="stepper-container" hx-swap-oob:inherited="true">)" +
                          stepper(step) + R"(</div><div id="step-content" class="step-content">)" +
                          render(views::WelcomeStepContent(step)) + "</div>"));
    EXPECT_TRUE(
        contains(got, R"(<footer slot="footer">)" + render(views::WelcomeFooter()) + "</footer>"));
    // Once in the step area, once in the footer.
    EXPECT_EQ(count(got, styles()), 2u);
  }
}

TEST(WelcomeStepWithStepper, StepThenOutOfBandStepper) {
  for (int step : {1, 2, 3}) {
    std::string got = render(views::WelcomeStepWithStepper(step));
    // Full equality fixes the order: the step's content goes to the request's target, and the
    // trailing element replaces the inside of the stepper container that the page already has.
    EXPECT_EQ(got, render(views::WelcomeStepContent(step)) +
                       R"(<div id="stepper-container" hx-swap-oob="innerHTML">)" + stepper(step) +
                       "</div>");
    EXPECT_EQ(got.rfind("<style>", 0), 0u);
    // The expected text above is built from the same step component, so equality alone would not
    // notice frame parts rendered inside a step. These checks rule them out, since a swap would
    // otherwise duplicate ids and the footer in the page.
    EXPECT_FALSE(contains(got, R"(id="htmx-indicator")"));
    EXPECT_FALSE(contains(got, R"(slot="header")"));
    EXPECT_FALSE(contains(got, "<footer"));
    EXPECT_FALSE(contains(got, "<!DOCTYPE"));
    EXPECT_EQ(count(got, styles()), 1u);
  }
}

TEST(WelcomeStepWithStepper, StepTwoShowsStepOneCompleted) {
  std::string got = render(views::WelcomeStepWithStepper(2));
  // Written out literally because the other tests compare the stepper with its own render. With
  // step 2 current, item 1 is marked completed and shows a check icon instead of its number, while
  // item 2 is active and keeps the number 2.
  EXPECT_TRUE(contains(
      got,
      R"(<div class="stepper-item completed" data-step="1"><div class="stepper-number"><wa-icon name="check" style="font-size: 14px;"></wa-icon></div>)"));
  EXPECT_TRUE(contains(
      got,
      R"(<div class="stepper-item active" data-step="2"><div class="stepper-number">2</div><span class="stepper-label">Learn</span>)"));
}

}  // namespace
