/*
 * Checks the receive, send and swap drawers as rendered HTML, mostly against exact text for a
 * fixed list of four tokens and one address. The single-drawer tests pin the start and end of the
 * output and look for the parts between them. The AllDrawers tests then cover what depends on the
 * drawers together: their order, repeated styles, the script definition, an empty list and hostile
 * values. The last tests look at the scripts and the style sheet themselves and at a cancelled
 * context.
 */
#include "components/drawers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "components/style_rules.h"
#include "components_assets.h"
#include "kit/escape.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "text_search.h"

namespace {

using components::TokenOption;

// The receive tests spell this address out again inside their expected markup, so a change here
// has to be made there too.
constexpr std::string_view kAddress = "teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m";

const std::string& swapName() {
  // The name and the script source must be those that the component uses, since both go into the
  // generated function name. The definition is built once, so the returned reference stays valid.
  static const kit::ScriptDef def("swapDirectionScript",
                                  components::assets::drawers_swap_direction_js);
  return def.globalName();
}
const std::string& triggerName() {
  static const kit::ScriptDef def("drawerTriggerScript", components::assets::drawers_triggers_js);
  return def.globalName();
}

// The exact block that follows each drawer. It is compared as one piece, so an attribute on the
// tag or a change to the sheet's text on its way into the page would make the tests fail.
const std::string kStyle =
    "<style>" + std::string(components::assets::drawers_css.view()) + "</style>";

// One list shared by the tests and handed out as const, so no test can change the data of another.
// It lives until the program ends and so outlasts any component that refers to it.
const std::vector<TokenOption>& sample() {
  static const std::vector<TokenOption> t = components::DefaultTokenOptions();
  return t;
}

TEST(DefaultTokenOptions, FourTokensInOrder) {
  const std::vector<TokenOption> got = components::DefaultTokenOptions();
  // Plain views of literals, listed in the order in which the tokens must come back.
  struct Want {
    std::string_view symbol, name, balance, color, initials;
  } want[] = {
      {"TYO", "Teyo", "8,432.50", "linear-gradient(135deg, #17c2ff, #0090ff)", "T"},
      {"ETH", "Ethereum", "2.847", "#627eea", "E"},
      {"USDC", "USD Coin", "1,250.00", "#2775ca", "U"},
      {"AVAX", "Avalanche", "24.83", "#e84142", "A"},
  };
  // An assertion rather than an expectation: with a wrong size the loop below could read past the
  // end of want.
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Symbol, want[i].symbol) << i;
    EXPECT_EQ(got[i].Name, want[i].name) << i;
    EXPECT_EQ(got[i].Balance, want[i].balance) << i;
    EXPECT_EQ(got[i].Color, want[i].color) << i;
    EXPECT_EQ(got[i].Initials, want[i].initials) << i;
  }
  // A new list at every call.
  std::vector<TokenOption> first = components::DefaultTokenOptions();
  // Changes this copy only. The next call must still give TYO, which would fail if the function
  // handed out a shared list.
  first[0].Symbol = "changed";
  EXPECT_EQ(components::DefaultTokenOptions()[0].Symbol, "TYO");
}

// Together the checks cover the whole option list: the start pins the first two tokens, the next
// check puts AVAX right before the end of the select, and the count at the end allows exactly
// four.
TEST(ReceiveDrawer, FrameOptionsQRAddressAndButtons) {
  const std::string got = kit::renderToString(components::ReceiveDrawer(sample(), kAddress));
  // The colour goes into the style attribute unchanged, even the commas and brackets of the
  // gradient. The hostile values test shows which characters are changed on the way.
  EXPECT_TRUE(got.starts_with(
      R"(<wa-drawer label="Receive" placement="end" class="drawer-receive" style="--size: 400px;" id="receive-drawer">)"
      R"(<div class="drawer-form"><div class="drawer-form-content"><div class="wa-stack wa-gap-l"><wa-select label="Select Token" value="TYO">)"
      R"(<wa-option value="TYO"><wa-avatar aria-hidden="true" slot="start" initials="T" style="--size: 24px; background: linear-gradient(135deg, #17c2ff, #0090ff);"></wa-avatar>TYO - Teyo</wa-option>)"
      R"(<wa-option value="ETH"><wa-avatar aria-hidden="true" slot="start" initials="E" style="--size: 24px; background: #627eea;"></wa-avatar>ETH - Ethereum</wa-option>)"))
      << got;
  EXPECT_TRUE(contains(got, R"(AVAX - Avalanche</wa-option></wa-select>)")) << got;
  // The address is written three times: as the value of the QR code here, and as the visible text
  // and the value of the copy button below. All three must agree, or a reader would scan one
  // address and copy another.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-qr-code value="teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m" size="180" radius="0.5"></wa-qr-code>)"
      R"(<span class="wa-caption-s" style="margin-top: var(--wa-space-m); color: var(--wa-color-neutral-500);">Scan to receive tokens</span>)"))
      << got;
  EXPECT_TRUE(contains(
      got,
      R"(<div class="address-display"><span style="flex: 1;">teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m</span>)"
      R"(<wa-copy-button value="teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m" copy-label="Copy address"></wa-copy-button></div>)"))
      << got;
  EXPECT_TRUE(contains(
      got,
      R"(<wa-callout variant="neutral"><wa-icon slot="icon" name="circle-info"></wa-icon>Only send <strong>TYO</strong> tokens to this address. Sending other assets may result in permanent loss.</wa-callout>)"))
      << got;
  // The Close button finds the drawer by id, so the id in its handler has to match the one on the
  // drawer tag. The style block stands after the closing tag, outside the drawer.
  EXPECT_TRUE(got.ends_with(
      R"(<div class="wa-cluster wa-gap-s" style="justify-content: flex-end;">)"
      R"(<wa-button variant="neutral" appearance="outlined" onclick="document.getElementById('receive-drawer').open = false">Close</wa-button>)"
      R"(<wa-button variant="brand"><wa-icon slot="start" name="share-nodes"></wa-icon>Share Address</wa-button></div></div></wa-drawer>)" +
      kStyle))
      << got;
  // The space after the name limits the count to opening tags.
  EXPECT_EQ(count(got, "<wa-option "), 4u);
}

// The options show the balance where the receive drawer shows the name: "TYO - 8,432.50 available"
// against "TYO - Teyo".
TEST(SendDrawer, SelectInputsGasSummaryAndButtons) {
  const std::string got = kit::renderToString(components::SendDrawer(sample()));
  EXPECT_TRUE(got.starts_with(
      R"(<wa-drawer label="Send" placement="end" class="drawer-send" style="--size: 420px;" id="send-drawer">)"
      R"(<div class="drawer-form"><div class="drawer-form-content"><div class="wa-stack wa-gap-l"><wa-select label="From Token" value="TYO" id="send-token-select">)"
      R"(<wa-option value="TYO"><wa-avatar aria-hidden="true" slot="start" initials="T" style="--size: 24px; background: linear-gradient(135deg, #17c2ff, #0090ff);"></wa-avatar>TYO - 8,432.50 available</wa-option>)"))
      << got;
  // Each entry must be present, but the order of the entries is not checked. Two literals without
  // a comma between them form one entry, as with the recipient input and its tooltip, which must
  // be adjacent because they are searched as one text. The memo entry uses a ~ delimiter because
  // its label ends in a bracket and a quote, which would close a plain raw string.
  for (
      std::string_view want : {
          R"(USDC - 1,250.00 available</wa-option>)",
          R"(<wa-input label="Recipient Address" placeholder="teyo1... or ENS name" with-clear><wa-icon slot="start" name="wallet"></wa-icon><wa-button appearance="plain" slot="end" id="send-paste-btn"><wa-icon name="paste" label="Paste"></wa-icon></wa-button></wa-input>)"
          R"(<wa-tooltip for="send-paste-btn">Paste from clipboard</wa-tooltip>)",
          R"(<wa-input label="Amount" type="number" placeholder="0.00" id="send-amount"><span slot="end" style="color: var(--wa-color-neutral-500);">TYO</span></wa-input>)",
          "≈ $0.00 USD",
          R"~(<wa-textarea label="Memo (Optional)" placeholder="Add a note to this transaction" rows="2"></wa-textarea>)~",
          R"(<wa-details summary="Gas Settings"><div class="gas-settings"><wa-radio-group label="Transaction Speed" value="standard" orientation="horizontal"><wa-radio value="slow" appearance="button">Slow</wa-radio><wa-radio value="standard" appearance="button">Standard</wa-radio><wa-radio value="fast" appearance="button">Fast</wa-radio></wa-radio-group>)",
          R"(<span class="label">Estimated Gas</span><span>~0.001 TYO ($0.05)</span>)",
          R"(<div class="preview-row"><span class="label">Amount</span><span>0.00 TYO</span></div>)",
          R"(<div class="preview-row"><span class="label">Network Fee</span><span>~0.001 TYO</span></div>)",
          R"(<div class="preview-row"><span class="label" style="font-weight: 500;">Total</span><span style="font-weight: 500;">0.001 TYO</span></div>)",
          R"(<wa-button variant="neutral" appearance="outlined" onclick="document.getElementById('send-drawer').open = false">Cancel</wa-button>)",
          R"(<wa-button variant="brand" id="send-confirm-btn"><wa-icon slot="start" name="paper-plane"></wa-icon>Review Send</wa-button></div></div></wa-drawer>)",
      }) {
    // Prints the missing part only; the full output would hide it.
    EXPECT_TRUE(contains(got, want)) << want;
  }
  EXPECT_TRUE(got.ends_with("</wa-drawer>" + kStyle)) << got;
}

// The drawer opens with ETH to pay and USDC to receive, although TYO is the first token in the
// list. The amount to receive is read-only.
TEST(SwapDrawer, BoxesArrowSettingsPreviewAndButtons) {
  const std::string got = kit::renderToString(components::SwapDrawer(sample()));
  EXPECT_TRUE(got.starts_with(
      R"(<wa-drawer label="Swap Tokens" placement="end" class="drawer-swap" style="--size: 440px;" id="swap-drawer">)"
      R"(<div class="drawer-form"><div class="drawer-form-content"><div class="wa-stack wa-gap-m"><div class="swap-token-box">)"))
      << got;
  // The full menu of one dropdown, from the first token to the closing tag. Its avatars are 20px
  // and sit in the icon slot, unlike the 24px ones in the selects of the other drawers.
  const std::string items =
      R"(<wa-dropdown-item><wa-avatar aria-hidden="true" slot="icon" initials="T" style="--size: 20px; background: linear-gradient(135deg, #17c2ff, #0090ff);"></wa-avatar>TYO</wa-dropdown-item>)"
      R"(<wa-dropdown-item><wa-avatar aria-hidden="true" slot="icon" initials="E" style="--size: 20px; background: #627eea;"></wa-avatar>ETH</wa-dropdown-item>)"
      R"(<wa-dropdown-item><wa-avatar aria-hidden="true" slot="icon" initials="U" style="--size: 20px; background: #2775ca;"></wa-avatar>USDC</wa-dropdown-item>)"
      R"(<wa-dropdown-item><wa-avatar aria-hidden="true" slot="icon" initials="A" style="--size: 20px; background: #e84142;"></wa-avatar>AVAX</wa-dropdown-item></wa-dropdown>)";
  // Two copies are expected, one for the token to pay and one for the token to receive, so both
  // menus offer the whole list.
  EXPECT_EQ(count(got, items), 2u) << got;
  // Looks for the fixed texts, the starting pair and the settings. The price impact is searched as
  // &lt; 0.01%, since a bare less-than sign in the text has to be escaped.
  for (
      std::string_view want : {
          R"(>You Pay</span><span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Balance: 2.847 ETH</span>)",
          R"(<wa-input type="number" placeholder="0.00" id="swap-from-amount" label="You Pay" class="label-hidden" style="flex: 1; --wa-input-border-color: transparent; --wa-input-background-color: transparent;"></wa-input>)",
          R"(<wa-button slot="trigger" appearance="outlined" size="s" with-caret><wa-avatar aria-hidden="true" slot="start" initials="E" style="--size: 20px; background: #627eea;"></wa-avatar>ETH</wa-button>)",
          R"(>25%</wa-button>)",
          R"(>50%</wa-button>)",
          R"(<div class="swap-arrow"><wa-button appearance="plain" id="swap-direction-btn"><wa-icon name="arrow-down" label="Swap direction"></wa-icon></wa-button></div>)",
          R"(>Balance: 1,250.00 USDC</span>)",
          R"(id="swap-to-amount" readonly label="You Receive" class="label-hidden" )",
          R"(<wa-button slot="trigger" appearance="outlined" size="s" with-caret><wa-avatar aria-hidden="true" slot="start" initials="U" style="--size: 20px; background: #2775ca;"></wa-avatar>USDC</wa-button>)",
          R"(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500); margin-top: var(--wa-space-xs); display: block;">≈ $0.00</span>)",
          R"(<wa-details summary="Swap Settings"><div class="wa-stack wa-gap-m" style="padding-top: var(--wa-space-s);">)",
          R"(<wa-radio-group value="0.5" orientation="horizontal" label="Slippage Tolerance" class="label-hidden"><wa-radio value="0.1" appearance="button">0.1%</wa-radio><wa-radio value="0.5" appearance="button">0.5%</wa-radio><wa-radio value="1" appearance="button">1%</wa-radio><wa-radio value="custom" appearance="button">Custom</wa-radio></wa-radio-group>)",
          R"(<wa-input label="Transaction Deadline" type="number" value="30" size="s"><span slot="end">minutes</span></wa-input>)",
          R"(<span class="label">Rate</span><span>1 ETH = 2,345.00 USDC</span>)",
          R"(<span class="label">Price Impact</span><span style="color: var(--wa-color-success);">&lt; 0.01%</span>)",
          R"(<span class="label">Minimum Received</span><span>0.00 USDC</span>)",
          R"(<span class="label">Network Fee</span><span>~$2.50</span>)",
          R"(<span class="wa-cluster wa-gap-2xs">ETH <wa-icon name="arrow-right" style="font-size: 10px;"></wa-icon> USDC</span>)",
          R"(<wa-callout variant="warning" style="--padding: var(--wa-space-s);"><wa-icon slot="icon" name="triangle-exclamation"></wa-icon>)",
          R"(Price updates in real-time. Review carefully before confirming.)",
          R"(<wa-button variant="neutral" appearance="outlined" onclick="document.getElementById('swap-drawer').open = false">Cancel</wa-button>)",
          R"(<wa-button variant="brand" id="swap-confirm-btn"><wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon>Review Swap</wa-button></div></div></wa-drawer>)",
      }) {
    EXPECT_TRUE(contains(got, want)) << want;
  }
  // Then its style block and the swap-arrow script.
  EXPECT_TRUE(got.ends_with("</wa-drawer>" + kStyle + "<script>window." + swapName() + " = " +
                            std::string(components::assets::drawers_swap_direction_js.view()) +
                            ";</script><script>" + swapName() + "()</script>"))
      << got;
}

// Shows which parts come from the token list and which do not. With no tokens, the selects and
// menus lose their entries but keep their own elements.
TEST(Drawers, EmptyTokenListLeavesTheFixedPartsStanding) {
  const std::vector<TokenOption> none;
  const std::string got = kit::renderToString(components::AllDrawers(none, kAddress));
  // The select keeps its value of TYO although there is no option to match it.
  EXPECT_TRUE(contains(got, R"(<wa-select label="Select Token" value="TYO"></wa-select>)"));
  EXPECT_TRUE(contains(
      got, R"(<wa-select label="From Token" value="TYO" id="send-token-select"></wa-select>)"));
  // The closing tag of the menu comes right after its trigger button, so no item stands between
  // them.
  EXPECT_TRUE(contains(got, R"(ETH</wa-button></wa-dropdown>)"));
  EXPECT_TRUE(contains(got, R"(USDC</wa-button></wa-dropdown>)"));
  // These balances and the rate are fixed text in the drawer. They look like the sample tokens'
  // values, but the list is empty here.
  EXPECT_TRUE(contains(got, "Balance: 2.847 ETH"));
  EXPECT_TRUE(contains(got, "Balance: 1,250.00 USDC"));
  EXPECT_TRUE(contains(got, "1 ETH = 2,345.00 USDC"));
  // Without a space after the name this also matches a tag that has no attributes.
  EXPECT_EQ(count(got, "<wa-option"), 0u);
  EXPECT_EQ(count(got, "<wa-dropdown-item"), 0u);
}

TEST(Drawers, HostileTokenValuesAreEscapedEverywhere) {
  // The values are in the order symbol, name, balance, colour, initials. Each one tries to leave
  // the place it is written to: a text, an attribute or a style.
  const std::vector<TokenOption> hostile = {{
      R"(<script>alert(1)</script>)",
      R"(" onmouseover="alert(2))",
      R"(1'&2)",
      R"(red;" onclick="x</style>)",
      R"(<b>)",
  }};
  const std::string got =
      kit::renderToString(components::AllDrawers(hostile, R"(x" onmouseover="y<z>)"));
  // The fragments are chosen so that the drawers' own markup does not match them. The Close and
  // Cancel handlers also start with onclick=", but a d follows and not an x; the real style blocks
  // also end with </style>, but no quote comes after it.
  for (std::string_view bad :
       {"<script>alert", "onmouseover=\"", "onclick=\"x", "<b>", "1'&2", "</style>\"", "y<z>"}) {
    EXPECT_FALSE(contains(got, bad)) << bad;
  }
  // The colour is escaped for CSS as well as for HTML. Its quotes become \000022 and its less-than
  // sign \00003C, while the greater-than sign is left to the HTML step and becomes &gt;. Six hex
  // digits are the most that a CSS escape can take, so the x after the second quote cannot be read
  // as part of it.
  EXPECT_TRUE(contains(
      got,
      R"(<wa-option value="&lt;script&gt;alert(1)&lt;/script&gt;"><wa-avatar aria-hidden="true" slot="start" initials="&lt;b&gt;" style="--size: 24px; background: red;\000022 onclick=\000022x\00003C/style&gt;;"></wa-avatar>)"
      R"(&lt;script&gt;alert(1)&lt;/script&gt; - &#34; onmouseover=&#34;alert(2)</wa-option>)"))
      << got;
  // The balance appears in the send drawer only as text. The value 1'&2 turns into 1&#39;&amp;2,
  // which shows a single pass of escaping: a second one would change the ampersand of &#39; too.
  EXPECT_TRUE(contains(
      got, R"(&lt;script&gt;alert(1)&lt;/script&gt; - 1&#39;&amp;2 available</wa-option>)"));
  // The swap menus show the symbol alone, so this covers a third place where it is written.
  EXPECT_TRUE(
      contains(got, R"(></wa-avatar>&lt;script&gt;alert(1)&lt;/script&gt;</wa-dropdown-item>)"));
  EXPECT_EQ(count(got, R"(value="x&#34; onmouseover=&#34;y&lt;z&gt;")"), 2u);  // QR and copy
  // The third use of the address, as visible text in the receive drawer.
  EXPECT_TRUE(contains(got, R"(<span style="flex: 1;">x&#34; onmouseover=&#34;y&lt;z&gt;</span>)"));
}

TEST(Drawers, AllDrawersInOrderStylesThriceSwapScriptOnce) {
  const std::string got = kit::renderToString(components::AllDrawers(sample(), kAddress));
  const size_t receive = got.find(R"(id="receive-drawer")");
  const size_t send = got.find(R"(id="send-drawer")");
  const size_t swap = got.find(R"(id="swap-drawer")");
  // Only the first position needs its own check. std::string::npos is the largest value, so a
  // missing send drawer fails the second comparison, and a missing swap drawer lowers the count of
  // drawers below three.
  ASSERT_NE(receive, std::string::npos);
  EXPECT_LT(receive, send);
  EXPECT_LT(send, swap);
  EXPECT_EQ(count(got, "<wa-drawer "), 3u);
  EXPECT_EQ(count(got, kStyle), 3u);
  // The same number as the count before it, so each style block in the output directly follows a
  // drawer. Styles are repeated with each drawer, while a script definition is written once per
  // response.
  EXPECT_EQ(count(got, "</wa-drawer>" + kStyle), 3u);
  EXPECT_EQ(count(got, "<script>window." + swapName() + " = "), 1u);
  EXPECT_EQ(count(got, "<script>" + swapName() + "()</script>"), 1u);
  // The definition and the call of the swap script are the only script elements, so the trigger
  // script is not part of AllDrawers and a page has to add it separately.
  EXPECT_EQ(count(got, "<script>"), 2u);
  EXPECT_TRUE(got.starts_with(R"(<wa-drawer label="Receive")"));
}

// DrawerTriggers and drawerTriggerScript must render the same text.
TEST(DrawerTriggers, DefinitionOnceThenACallPerUse) {
  const std::string def = "<script>window." + triggerName() + " = " +
                          std::string(components::assets::drawers_triggers_js.view()) +
                          ";</script>";
  const std::string call = "<script>" + triggerName() + "()</script>";
  EXPECT_EQ(kit::renderToString(components::DrawerTriggers()), def + call);
  EXPECT_EQ(kit::renderToString(components::drawerTriggerScript()), def + call);
  // Uses both functions in one response. They share a single definition, so the second one adds
  // only its call.
  kit::Component twice = [](kit::Renderer& r) {
    r << components::DrawerTriggers() << components::drawerTriggerScript();
  };
  EXPECT_EQ(kit::renderToString(twice), def + call + call);
}

// What the scripts do is the browser tests' business; here only that
// neither file can end the script element it is written into.
TEST(DrawerScripts, NeitherEndsItsScriptElement) {
  for (std::string_view source : {components::assets::drawers_swap_direction_js.view(),
                                  components::assets::drawers_triggers_js.view()}) {
    // Left without the closing bracket, because the name followed by a space or a slash ends the
    // element as well.
    EXPECT_EQ(source.find("</script"), std::string_view::npos);
  }
}

TEST(DrawerStyles, OneWholeBlockWithTheSheetsRules) {
  // The helper returns a list of what is missing. Comparing it with an empty list, instead of
  // testing a flag, makes a failure print the rules concerned.
  EXPECT_EQ(style_rules::blockMisses(kit::renderToString(components::drawerStyles()),
                                     components::assets::drawers_css.view()),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: an address that wraps inside
// its box, a code scanners read in either scheme, and a form that scrolls
// rather than push its buttons out of view.
TEST(DrawerStyles, WholeAddressScannableCodeReachableButtons) {
  // The last three fields of a row are a selector, a property and the value it must have. The QR
  // code has plain black and white here instead of the theme variables used elsewhere, which could
  // change with the colour scheme.
  EXPECT_EQ(style_rules::misses(components::assets::drawers_css.view(),
                                {
                                    {"", ".address-display", "word-break", "break-all"},
                                    {"", ".drawer-form-content", "overflow-y", "auto"},
                                    {"", ".qr-container wa-qr-code", "color", "#000"},
                                    {"", ".qr-container wa-qr-code", "background", "#fff"},
                                }),
            std::vector<std::string>{});
}

// The context is cancelled before the first render. Both calls must report an error, and neither
// may leave text in the shared string: no drawer, no style block and no script definition.
TEST(Drawers, StopWhenTheContextIsDone) {
  ctx::CancelState cancel;
  const ctx::Context done = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  std::string out;
  EXPECT_TRUE(kit::render(components::AllDrawers(sample(), kAddress), out, done));
  EXPECT_TRUE(kit::render(components::DrawerTriggers(), out, done));
  EXPECT_EQ(out, "");
}

}  // namespace
