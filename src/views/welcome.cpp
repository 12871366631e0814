/*
 * Builds the HTML of a three-step introduction as components, which are functions that write
 * markup into a kit::Renderer when rendered. One step number drives a request: WelcomeStepContent
 * picks the step, and the same number goes to the stepper. WelcomePage wraps both in a full
 * document with the footer, while WelcomeStepWithStepper gives the smaller answer for an htmx
 * swap. Buttons in the steps join the flow by loading /welcome/step/N into #step-content. No state
 * is kept here between requests.
 */
#include "views/welcome.h"

#include "components/stepper.h"
#include "kit/json.h"
#include "views/step_frame.h"
#include "views_assets.h"

namespace views {

// The outside sites open without `window.opener`, so they cannot redirect
// the wallet tab.
kit::Component OutsideSiteButton(std::string_view label, std::string_view address) {
  // The lambda holds views, not copies, so both texts must still exist when the component is
  // rendered. In the first literal the bracket after window.open is markup and the next one ends
  // the raw string. The address follows as JSON text, and the last literal supplies the real
  // closing bracket, giving window.open(address, '_blank', 'noopener').
  return [label, address](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-button appearance="plain" size="s"
               onclick="window.open()h"_html << kit::JSONAttrString{address} << R"h(, '_blank', 'noopener')">)h"_html
      << label << "</wa-button>"_html;
    // clang-format on
  };
}

// Each step and the footer write this first, so a step that htmx swaps in alone brings its own
// styles.
kit::Component welcomeStyles() { return stepFlowStyles(assets::welcome_css); }

// Writes variant as a second class beside feature-icon, so a new variant needs a matching
// stylesheet rule to get a look of its own. Only literals with the _html suffix are marked as
// markup; the icon, title and description go in as plain text values.
kit::Component FeatureItem(std::string_view icon, std::string_view variant, std::string_view title,
                           std::string_view description) {
  // The callers in this file pass string literals, which live as long as the program. A caller
  // that builds its text at run time must keep it until rendering is over, because only views are
  // captured.
  return [icon, variant, title, description](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="feature-item">
               <div class=")h"_html << kit::Classes{"feature-icon", variant} << R"h(">
                 <wa-icon name=")h"_html << icon << R"h("></wa-icon>
               </div>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">)h"_html << title << R"h(</span> <span class="wa-caption-s"
                   style="color: var(--wa-color-neutral-500);">)h"_html << description << R"h(</span>
               </div>
             </div>)h"_html;
    // clang-format on
  };
}

// Takes no variant, unlike FeatureItem: the callout is neutral, and rows differ by icon and text
// alone.
kit::Component InfoCallout(std::string_view icon, std::string_view title,
                           std::string_view description) {
  return [icon, title, description](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-callout variant="neutral">
               <wa-icon slot="icon" name=")h"_html << icon << R"h("></wa-icon>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">)h"_html << title << R"h(</span> <span
                   class="wa-caption-s">)h"_html << description << R"h(</span>
               </div>
             </wa-callout>)h"_html;
    // clang-format on
  };
}

// The innerHTML swap replaces what is inside #step-content and keeps that element itself, so the
// buttons of the next step find the same target. The tabindex of -1 lets a script focus the
// heading without adding it to the Tab order.
kit::Component WelcomeStep1() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << welcomeStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="hero-icon"><wa-icon name="wallet" family="duotone"></wa-icon></div>
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h1 class="wa-heading-xl" tabindex="-1">Welcome to Teyo</h1>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   Your self-sovereign identity wallet powered by WebAssembly
                 </p>
               </div>
               <wa-divider></wa-divider>
               <div class="wa-stack wa-gap-s">)h"_html
      << FeatureItem("shield-check", "security", "Passwordless Security",
                     "Authenticate with biometrics or hardware keys - no passwords to remember or steal")
      << FeatureItem("bolt", "speed", "WASM-Powered",
                     "Wallet runs entirely in your browser - fast, secure, and always available")
      << FeatureItem("user-shield", "privacy", "You Own Your Data",
                     "Self-sovereign identity means your keys never leave your device")
      << R"h(</div>
             <wa-button variant="brand" size="l" style="width: 100%;" hx-get="/welcome/step/2"
               hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator"
               hx-on:htmx:after:swap="const area = this.closest('.step-content'); if (area) area.scrollTo(0, 0);">
               Learn More<wa-icon slot="end" name="arrow-right"></wa-icon>
             </wa-button>
           </div>)h"_html;
    // clang-format on
  };
}

// Links to both neighbours with the same target and indicator. The route of this step is written
// in WelcomeStep1 and WelcomeStep3, so renaming it means editing both.
kit::Component WelcomeStep2() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << welcomeStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">How Ovel Works</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   A next-generation wallet built on WebAuthn and WASM
                 </p>
               </div>
               <wa-divider></wa-divider>
               <div class="wa-stack wa-gap-m">)h"_html
      << InfoCallout("microchip", "WebAssembly Runtime",
                     "Your wallet's logic is written in C++ and runs as compiled code in a secure "
                     "WASM sandbox, directly in your browser.")
      << InfoCallout("fingerprint", "Passkey Authentication",
                     "Use Face ID, Touch ID, or hardware security keys. Your biometrics stay on your device.")
      << InfoCallout("network-wired", "Decentralized Identity",
                     "Connect to any app with OpenID Connect - you control what data to share.")
      << InfoCallout("key", "Multi-Chain Support",
                     "One wallet for Teyo, Ethereum, Cosmos, Bitcoin and more via IBC.")
      << R"h(</div>
             <div class="wa-cluster wa-gap-s" style="justify-content: space-between;">
               <wa-button variant="neutral" appearance="outlined" hx-get="/welcome/step/1"
                 hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">
                 <wa-icon slot="start" name="arrow-left"></wa-icon> Back
               </wa-button> <wa-button variant="brand" hx-get="/welcome/step/3"
                 hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">
                 Get Started<wa-icon slot="end" name="arrow-right"></wa-icon>
               </wa-button>
             </div>
           </div>)h"_html;
    // clang-format on
  };
}

// The two cards are ordinary links, so they leave the flow with a page load, while the QR scanner
// and the way back are swapped into #step-content and keep the surrounding page. With a minimum
// column size of 180px the cards stand side by side where two such columns fit, and stack where
// they do not.
kit::Component WelcomeStep3() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << welcomeStyles()
      << R"h(<div class="wa-stack wa-gap-l">
               <div class="wa-stack wa-gap-xs" style="text-align: center;">
                 <h2 class="wa-heading-l" tabindex="-1">Ready to Begin?</h2>
                 <p class="wa-caption-m" style="color: var(--wa-color-neutral-600);">
                   Create a new wallet or sign in to an existing one
                 </p>
               </div>
               <wa-divider></wa-divider>
               <div class="wa-grid" style="--min-column-size: 180px; gap: var(--wa-space-m);">
                 <a class="action-card" href="/register">
                   <wa-icon name="user-plus" family="duotone"></wa-icon>
                   <div class="wa-stack wa-gap-2xs">
                     <span class="wa-heading-m">Create Wallet</span> <span class="wa-caption-s"
                       style="color: var(--wa-color-neutral-500);">New to Teyo? Set up your wallet in minutes</span>
                   </div>
                 </a> <a class="action-card" href="/login">
                   <wa-icon name="right-to-bracket" family="duotone"></wa-icon>
                   <div class="wa-stack wa-gap-2xs">
                     <span class="wa-heading-m">Sign In</span> <span class="wa-caption-s"
                       style="color: var(--wa-color-neutral-500);">Access your existing wallet</span>
                   </div>
                 </a>
               </div>
               <wa-divider>or</wa-divider> <wa-button variant="neutral" appearance="outlined" style="width: 100%;"
                 hx-get="/welcome/qr-scanner" hx-target="#step-content" hx-swap="innerHTML transition:true"
                 hx-indicator="#htmx-indicator">
                 <wa-icon slot="start" name="qrcode"></wa-icon> Scan QR Code
               </wa-button> <wa-callout variant="brand" appearance="filled">
                 <wa-icon slot="icon" name="circle-info"></wa-icon> <span class="wa-caption-s">
                   Already have a passkey registered on another device? Use QR code to sync your wallet.
                 </span>
               </wa-callout> <wa-button variant="neutral" appearance="plain" style="width: 100%;"
                 hx-get="/welcome/step/2" hx-target="#step-content" hx-swap="innerHTML transition:true"
                 hx-indicator="#htmx-indicator">
                 <wa-icon slot="start" name="arrow-left"></wa-icon> Back to How It Works
               </wa-button>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component WelcomeStepContent(int step) {
  // The choice is made at render time, so only the chosen step's component is built.
  return [step](kit::Renderer& r) {
    switch (step) {
      case 1:
        r << WelcomeStep1();
        break;
      case 2:
        r << WelcomeStep2();
        break;
      case 3:
        r << WelcomeStep3();
        break;
      // A step such as 0 or 4 ends here without an error. The wrappers still write their frame and
      // the stepper gets the same number, so a caller that wants an error for a bad step must
      // check it beforehand.
      default:
        break;
    }
  };
}

// The bar between the two buttons is hidden from screen readers. Both URL macros must expand to
// text that outlives the render, since OutsideSiteButton keeps only a view of it.
kit::Component WelcomeFooter() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << welcomeStyles()
      << R"h(<div class="wa-stack wa-gap-m wa-align-items-center">
               <div class="network-status">
                 <div class="status-dot"></div>
                 <span class="wa-caption-s" style="color: var(--wa-color-neutral-600);">
                   Teyo Network: <strong style="color: var(--wa-color-success-on-quiet);">Operational</strong>
                 </span>
               </div>
               <div class="wa-cluster wa-justify-content-center wa-gap-m">)h"_html
      << OutsideSiteButton("Learn about Teyo", TARNEL_SITE_URL)
      << R"h( <span style="color: var(--wa-color-neutral-300);" aria-hidden="true">|</span> )h"_html
      << OutsideSiteButton("Documentation", TARNEL_DOCS_URL)
      << R"h(</div>
           </div>)h"_html;
    // clang-format on
  };
}

kit::Component WelcomePage(int currentStep) {
  return [currentStep](kit::Renderer& r) {
    // The stepper comes before the content here but after it in StepFrameFragment, so the
    // arguments cannot be carried from one call to the other unchanged.
    r << StepFramePage("Welcome", components::OnboardingStepper(currentStep, welcomeSteps),
                       WelcomeStepContent(currentStep), WelcomeFooter());
  };
}

// Leaves out the title and footer: they do not depend on the step, so a swap has no need to send
// them again.
kit::Component WelcomeStepWithStepper(int step) {
  return [step](kit::Renderer& r) {
    r << StepFrameFragment(WelcomeStepContent(step),
                           components::OnboardingStepper(step, welcomeSteps));
  };
}

}  // namespace views
