/*
 * Renders the receive, send and swap side drawers from one list of tokens, with the styles and
 * scripts that go with them. Each drawer function returns a component that writes its HTML only
 * when rendered and reads the caller's list at that moment. The markup is laid down in long
 * literals, broken where a value or a token loop goes in, and tokenAvatar draws the listed tokens
 * for all three. Each drawer ends with drawerStyles(), and the swap drawer adds its own script;
 * the script of DrawerTriggers() comes with none of them, so a page has to render it separately.
 */
#include "components/drawers.h"

#include "components_assets.h"
#include "kit/script.h"

namespace components {
namespace {

// Built on the first call and kept for the life of the process. Initialisation of a local static
// is thread-safe, so first renders on several threads end up sharing one definition.
const kit::ScriptDef& swapDirectionDef() {
  static const kit::ScriptDef def("swapDirectionScript", assets::drawers_swap_direction_js);
  return def;
}
// Kept apart from the swap definition because the two travel differently: that one is written by
// the swap drawer itself, this one through DrawerTriggers().
const kit::ScriptDef& drawerTriggerDef() {
  static const kit::ScriptDef def("drawerTriggerScript", assets::drawers_triggers_js);
  return def;
}

// A token's avatar: `slot` and `size` are literals ("start", "24px").
void tokenAvatar(kit::Renderer& r, kit::Html slot, kit::Html size, const TokenOption& t) {
  // clang-format off
  r << R"h(<wa-avatar aria-hidden="true" slot=")h"_html << slot << R"h(" initials=")h"_html << t.Initials << R"h("
             style="--size: )h"_html << size << "; background: "_html << kit::StylePart{t.Color} << R"h(;">
           </wa-avatar>)h"_html;
  // clang-format on
}

// The swap amounts' fields, borderless on their box: a constant, since the
// value is too long for one line where the fields nest.
constexpr kit::Html kAmountStyle =
    R"h(flex: 1; --wa-input-border-color: transparent; --wa-input-background-color: transparent;)h"_html;

// The dropdown items of the swap drawer's two token pickers.
void swapTokenItems(kit::Renderer& r, const std::vector<TokenOption>& tokens) {
  // SwapDrawer calls this once per picker, so the four default tokens make eight items. An empty
  // list writes nothing and leaves the dropdown with only its trigger button.
  for (const TokenOption& t : tokens) {
    r << "<wa-dropdown-item>"_html;
    // The avatar is written inside the item because a slot attribute places an element within its
    // parent. Items use the "icon" slot at 20px, where the select options of the other two drawers
    // use "start" at 24px.
    tokenAvatar(r, "icon"_html, "20px"_html, t);
    // The item carries the symbol as text only, with no value attribute, unlike the wa-option rows
    // of the other drawers.
    r << t.Symbol << "</wa-dropdown-item>"_html;
  }
}

}  // namespace

// Each row gives symbol, name, balance, background and initials by position, so the order matters.
// The balance is text already grouped for display, such as "8,432.50", and is printed as it
// stands; it is not a number to calculate with. The fourth value lands in a CSS background
// declaration, which is why the gradient of TYO works as well as the hex colours of the others.
// The vector is new on each call, so the caller has to keep it alive until the drawers are
// rendered.
std::vector<TokenOption> DefaultTokenOptions() {
  // Some symbols here are repeated as literals in the drawers: the receive and send selects are
  // preset to "TYO", and the swap drawer shows ETH and USDC with their initials, colours and
  // balances. A change to those rows needs the same change there.
  return {
      {"TYO", "Teyo", "8,432.50", "linear-gradient(135deg, #17c2ff, #0090ff)", "T"},
      {"ETH", "Ethereum", "2.847", "#627eea", "E"},
      {"USDC", "USD Coin", "1,250.00", "#2775ca", "U"},
      {"AVAX", "Avalanche", "24.83", "#e84142", "A"},
  };
}

kit::Component AllDrawers(const std::vector<TokenOption>& tokens, std::string_view walletAddress) {
  // Capturing a reference parameter by reference binds to the caller's vector, not to the
  // parameter, so it stays valid after this function returns for as long as the vector lives. The
  // address is captured as a view: pointer and length are copied, the characters are not.
  return [&tokens, walletAddress](kit::Renderer& r) {
    // The three components are created here, during the render, and written from left to right.
    // With the four default tokens this draws sixteen avatars through tokenAvatar: four in
    // receive, four in send, and four in each of the two swap pickers. Since each drawer brings
    // drawerStyles() along, the style block appears three times; the copies are identical, so the
    // repeats change nothing in the result.
    r << ReceiveDrawer(tokens, walletAddress) << SendDrawer(tokens) << SwapDrawer(tokens);
  };
}

// The address is written three times, as the QR code's value, as visible text and as the copy
// button's value, all from the one argument, so they cannot differ. The select is preset to "TYO"
// and finds a matching option only while the list holds that symbol. The Close button looks the
// drawer up by the id "receive-drawer", so the id and the onclick change together, and a page
// should hold one copy of the drawer.
kit::Component ReceiveDrawer(const std::vector<TokenOption>& tokens,
                             std::string_view walletAddress) {
  // Both the list and the characters behind the address must outlive the render. A string built
  // just for the call is gone at the end of that statement, too early for a component that is
  // stored and rendered later.
  return [&tokens, walletAddress](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-drawer label="Receive" placement="end" class="drawer-receive" style="--size: 400px;"
               id="receive-drawer">
               <div class="drawer-form">
                 <div class="drawer-form-content">
                   <div class="wa-stack wa-gap-l">
                     <wa-select label="Select Token" value="TYO">)h"_html;
    // clang-format on
    for (const TokenOption& t : tokens) {
      // The symbol serves as the option's value, so symbols have to be unique in the list: two
      // equal ones would give two options that cannot be told apart by value.
      r << R"h(<wa-option value=")h"_html << t.Symbol << R"h(">)h"_html;
      tokenAvatar(r, "start"_html, "24px"_html, t);
      // The ETH row reads "ETH - Ethereum" here.
      r << t.Symbol << " - "_html << t.Name << "</wa-option>"_html;
    }
    // clang-format off
    r << R"h(</wa-select>
                     <div class="qr-container">
                       <wa-qr-code value=")h"_html << walletAddress << R"h(" size="180" radius="0.5"></wa-qr-code>
                       <span class="wa-caption-s"
                         style="margin-top: var(--wa-space-m); color: var(--wa-color-neutral-500);">
                         Scan to receive tokens</span>
                     </div>
                     <div class="wa-stack wa-gap-xs">
                       <span class="wa-caption-s">Your Wallet Address</span>
                       <div class="address-display">
                         <span style="flex: 1;">)h"_html << walletAddress << R"h(</span>
                         <wa-copy-button value=")h"_html << walletAddress << R"h("
                           copy-label="Copy address"></wa-copy-button>
                       </div>
                     </div>
                     <wa-callout variant="neutral">
                       <wa-icon slot="icon" name="circle-info"></wa-icon>Only send <strong>
                         TYO</strong> tokens to this address. Sending other assets may result in permanent loss.
                     </wa-callout>
                   </div>
                 </div>
                 <div class="wa-cluster wa-gap-s" style="justify-content: flex-end;">
                   <wa-button variant="neutral" appearance="outlined"
                     onclick="document.getElementById('receive-drawer').open = false">Close</wa-button>
                   <wa-button variant="brand">
                     <wa-icon slot="start" name="share-nodes"></wa-icon>Share Address</wa-button>
                 </div>
               </div>
             </wa-drawer>)h"_html << drawerStyles();
    // clang-format on
  };
}

// Only the options of the select come from the list. The unit beside the amount, the fee and the
// total are literals in TYO, so they do not follow the tokens passed in. Two pairs of names must
// stay equal: the tooltip's "for" and the id of the paste button, and the drawer's id and the one
// in the Cancel button's onclick.
kit::Component SendDrawer(const std::vector<TokenOption>& tokens) {
  return [&tokens](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-drawer label="Send" placement="end" class="drawer-send" style="--size: 420px;" id="send-drawer">
               <div class="drawer-form">
                 <div class="drawer-form-content">
                   <div class="wa-stack wa-gap-l">
                     <wa-select label="From Token" value="TYO" id="send-token-select">)h"_html;
    // clang-format on
    for (const TokenOption& t : tokens) {
      // The preset value="TYO" of the select is compared with this attribute and not with the
      // label, so the bare symbol goes here.
      r << R"h(<wa-option value=")h"_html << t.Symbol << R"h(">)h"_html;
      tokenAvatar(r, "start"_html, "24px"_html, t);
      // Shows the balance where the receive drawer shows the name: the ETH row reads "ETH - 2.847
      // available". The balance is inserted as text, commas included.
      r << t.Symbol << " - "_html << t.Balance << " available</wa-option>"_html;
    }
    // clang-format off
    r << R"h(</wa-select>
                     <wa-input label="Recipient Address" placeholder="teyo1... or ENS name" with-clear>
                       <wa-icon slot="start" name="wallet"></wa-icon>
                       <wa-button appearance="plain" slot="end" id="send-paste-btn">
                         <wa-icon name="paste" label="Paste"></wa-icon>
                       </wa-button>
                     </wa-input>
                     <wa-tooltip for="send-paste-btn">Paste from clipboard</wa-tooltip>
                     <div class="wa-stack wa-gap-xs">
                       <wa-input label="Amount" type="number" placeholder="0.00" id="send-amount">
                         <span slot="end" style="color: var(--wa-color-neutral-500);">TYO</span>
                       </wa-input>
                       <div class="wa-flank">
                         <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">≈ $0.00 USD</span>
                         <wa-button size="s" appearance="plain"
                           style="font-size: var(--wa-font-size-xs);">MAX</wa-button>
                       </div>
                     </div>
                     <wa-textarea label="Memo (Optional)" placeholder="Add a note to this transaction"
                       rows="2"></wa-textarea>
                     <wa-details summary="Gas Settings">
                       <div class="gas-settings">
                         <wa-radio-group label="Transaction Speed" value="standard" orientation="horizontal">
                           <wa-radio value="slow" appearance="button">Slow</wa-radio>
                           <wa-radio value="standard" appearance="button">Standard</wa-radio>
                           <wa-radio value="fast" appearance="button">Fast</wa-radio>
                         </wa-radio-group>
                         <div class="preview-row" style="margin-top: var(--wa-space-m);">
                           <span class="label">Estimated Gas</span>
                           <span>~0.001 TYO ($0.05)</span>
                         </div>
                       </div>
                     </wa-details>
                     <wa-divider></wa-divider>
                     <div class="wa-stack wa-gap-xs">
                       <div class="preview-row">
                         <span class="label">Amount</span>
                         <span>0.00 TYO</span>
                       </div>
                       <div class="preview-row">
                         <span class="label">Network Fee</span>
                         <span>~0.001 TYO</span>
                       </div>
                       <div class="preview-row">
                         <span class="label" style="font-weight: 500;">Total</span>
                         <span style="font-weight: 500;">0.001 TYO</span>
                       </div>
                     </div>
                   </div>
                 </div>
                 <div class="wa-cluster wa-gap-s" style="justify-content: flex-end;">
                   <wa-button variant="neutral" appearance="outlined"
                     onclick="document.getElementById('send-drawer').open = false">Cancel</wa-button>
                   <wa-button variant="brand" id="send-confirm-btn">
                     <wa-icon slot="start" name="paper-plane"></wa-icon>Review Send</wa-button>
                 </div>
               </div>
             </wa-drawer>)h"_html << drawerStyles();
    // clang-format on
  };
}

// The list fills the two dropdown menus and nothing else. The tokens shown on the trigger buttons,
// ETH to pay with and USDC to receive, are literals, as are their balances, the rate and the
// route, so another list changes the choices but not the opening state. The amount to receive is
// readonly, so a user types only into the first field. Both amount fields take their look from
// kAmountStyle, which keeps the two boxes alike.
kit::Component SwapDrawer(const std::vector<TokenOption>& tokens) {
  // Each swapTokenItems call writes straight into the renderer between two literals: the one
  // before it ends after the trigger button, the one after it starts with the closing wa-dropdown
  // tag. Moving a call or a tag would put the items outside their menu. The direction script is
  // written last, so the drawer's elements come before it in the document.
  return [&tokens](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-drawer label="Swap Tokens" placement="end" class="drawer-swap" style="--size: 440px;"
               id="swap-drawer">
               <div class="drawer-form">
                 <div class="drawer-form-content">
                   <div class="wa-stack wa-gap-m">
                     <div class="swap-token-box">
                       <div class="wa-flank" style="margin-bottom: var(--wa-space-s);">
                         <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">You Pay</span>
                         <span class="wa-caption-s"
                           style="color: var(--wa-color-neutral-500);">Balance: 2.847 ETH</span>
                       </div>
                       <div class="wa-flank wa-gap-m">
                         <wa-input type="number" placeholder="0.00" id="swap-from-amount" label="You Pay"
                           class="label-hidden" style=")h"_html << kAmountStyle << R"h("></wa-input>
                         <wa-dropdown>
                           <wa-button slot="trigger" appearance="outlined" size="s" with-caret>
                             <wa-avatar aria-hidden="true" slot="start" initials="E"
                               style="--size: 20px; background: #627eea;"></wa-avatar>ETH</wa-button>)h"_html;
    // clang-format on
    swapTokenItems(r, tokens);
    // clang-format off
    r << R"h(</wa-dropdown>
                       </div>
                       <div class="wa-flank" style="margin-top: var(--wa-space-xs);">
                         <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">≈ $0.00</span>
                         <div class="wa-cluster wa-gap-xs">
                           <wa-button size="s" appearance="plain"
                             style="font-size: var(--wa-font-size-xs);">25%</wa-button>
                           <wa-button size="s" appearance="plain"
                             style="font-size: var(--wa-font-size-xs);">50%</wa-button>
                           <wa-button size="s" appearance="plain"
                             style="font-size: var(--wa-font-size-xs);">MAX</wa-button>
                         </div>
                       </div>
                     </div>
                     <div class="swap-arrow">
                       <wa-button appearance="plain" id="swap-direction-btn">
                         <wa-icon name="arrow-down" label="Swap direction"></wa-icon>
                       </wa-button>
                     </div>
                     <div class="swap-token-box">
                       <div class="wa-flank" style="margin-bottom: var(--wa-space-s);">
                         <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">You Receive</span>
                         <span class="wa-caption-s"
                           style="color: var(--wa-color-neutral-500);">Balance: 1,250.00 USDC</span>
                       </div>
                       <div class="wa-flank wa-gap-m">
                         <wa-input type="number" placeholder="0.00" id="swap-to-amount" readonly label="You Receive"
                           class="label-hidden" style=")h"_html << kAmountStyle << R"h("></wa-input>
                         <wa-dropdown placement="top">
                           <wa-button slot="trigger" appearance="outlined" size="s" with-caret>
                             <wa-avatar aria-hidden="true" slot="start" initials="U"
                               style="--size: 20px; background: #2775ca;"></wa-avatar>USDC</wa-button>)h"_html;
    // clang-format on
    swapTokenItems(r, tokens);
    // clang-format off
    r << R"h(</wa-dropdown>
                       </div>
                       <span class="wa-caption-s"
                         style="color: var(--wa-color-neutral-500); margin-top: var(--wa-space-xs); display: block;">
                         ≈ $0.00</span>
                     </div>
                     <wa-details summary="Swap Settings">
                       <div class="wa-stack wa-gap-m" style="padding-top: var(--wa-space-s);">
                         <span class="wa-caption-s">Slippage Tolerance</span>
                         <wa-radio-group value="0.5" orientation="horizontal" label="Slippage Tolerance"
                           class="label-hidden">
                           <wa-radio value="0.1" appearance="button">0.1%</wa-radio>
                           <wa-radio value="0.5" appearance="button">0.5%</wa-radio>
                           <wa-radio value="1" appearance="button">1%</wa-radio>
                           <wa-radio value="custom" appearance="button">Custom</wa-radio>
                         </wa-radio-group>
                         <wa-input label="Transaction Deadline" type="number" value="30" size="s">
                           <span slot="end">minutes</span>
                         </wa-input>
                       </div>
                     </wa-details>
                     <wa-card style="background: var(--wa-color-surface-alt);">
                       <div class="wa-stack wa-gap-xs">
                         <div class="preview-row">
                           <span class="label">Rate</span>
                           <span>1 ETH = 2,345.00 USDC</span>
                         </div>
                         <div class="preview-row">
                           <span class="label">Price Impact</span>
                           <span style="color: var(--wa-color-success);">&lt; 0.01%</span>
                         </div>
                         <div class="preview-row">
                           <span class="label">Minimum Received</span>
                           <span>0.00 USDC</span>
                         </div>
                         <div class="preview-row">
                           <span class="label">Network Fee</span>
                           <span>~$2.50</span>
                         </div>
                         <div class="preview-row">
                           <span class="label">Route</span>
                           <span class="wa-cluster wa-gap-2xs">ETH <wa-icon name="arrow-right"
                             style="font-size: 10px;"></wa-icon> USDC</span>
                         </div>
                       </div>
                     </wa-card>
                     <wa-callout variant="warning" style="--padding: var(--wa-space-s);">
                       <wa-icon slot="icon" name="triangle-exclamation"></wa-icon>
                       <span class="wa-caption-s">Price updates in real-time. Review carefully before confirming.</span>
                     </wa-callout>
                   </div>
                 </div>
                 <div class="wa-cluster wa-gap-s" style="justify-content: flex-end;">
                   <wa-button variant="neutral" appearance="outlined"
                     onclick="document.getElementById('swap-drawer').open = false">Cancel</wa-button>
                   <wa-button variant="brand" id="swap-confirm-btn">
                     <wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon>Review Swap</wa-button>
                 </div>
               </div>
             </wa-drawer>)h"_html << drawerStyles() << swapDirectionScript();
    // clang-format on
  };
}

// Written by each drawer after its closing tag, so a drawer rendered alone, without AllDrawers,
// still has its styles. The rules are not scoped by the style element: they apply to the whole
// page, so a class name used in this CSS also affects the same class elsewhere.
kit::Component drawerStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::drawers_css << "</style>"_html; };
}

// Takes no arguments and passes none to the script, so nothing from the token list reaches it this
// way. SwapDrawer already writes it; a page with that drawer need not add it again.
kit::Component swapDirectionScript() {
  return [](kit::Renderer& r) { kit::writeScript(r, swapDirectionDef()); };
}

// The function for a page to render next to the drawers, since neither AllDrawers nor a single
// drawer includes this script. It takes no tokens or address, so it has no data to keep alive
// until the render.
kit::Component DrawerTriggers() {
  return [](kit::Renderer& r) { r << drawerTriggerScript(); };
}

// Writes the script itself; DrawerTriggers() only wraps it, so rendering both would write it
// through two calls. The lambda captures nothing and refers to a static definition, so the
// component may be kept and rendered at any later time.
kit::Component drawerTriggerScript() {
  return [](kit::Renderer& r) { kit::writeScript(r, drawerTriggerDef()); };
}

}  // namespace components
