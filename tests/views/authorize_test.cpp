/*
 * Renders the views of the authorization screen to strings and checks the markup, from the style
 * block and single parts up to the full page and the result shown after an answer. Tests of the
 * larger views build their expected text by rendering the smaller views again, so they pin how
 * parts are joined, while the wording of a part is mostly pinned in that part's own test. Requests
 * come from models::DefaultAuthRequest, and fields are then overwritten where a test needs another
 * kind or text that must be escaped. No test hands state to another, so they can run in any order.
 */
#include "views/authorize.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "components/style_rules.h"
#include "kit/json.h"
#include "layouts/centered.h"
#include "views/approve_vals.h"
#include "views/step_flow_test_util.h"
#include "views/step_frame.h"
#include "views_assets.h"

namespace {

using ::attrOfTag;
using ::between;
using ::inOrder;
using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::render;

// The expected prefix of AuthorizeContent and of both result views. The results carry the block
// themselves because an answer swapped into #auth-content replaces the one that came with the
// content.
std::string styles() { return render(views::authorizeStyles()); }

using approvaltest::approveVals;

// Names the panels whose tab is marked active, each followed by a semicolon, in the order of the
// loop and not of the markup. Two active tabs would give "connect;sign;" and none gives an empty
// string, so one comparison shows both which tab is active and that no other is.
std::string activeTabs(const std::string& html) {
  std::string out;
  for (std::string_view panel : {"connect", "sign", "transaction"}) {
    // Matches only when `active` directly follows the panel name and ends the tag. An attribute
    // added between or after them would make the tab count as inactive here.
    if (contains(html, R"(<wa-tab panel=")" + std::string(panel) + R"(" active>)")) {
      out += std::string(panel) + ";";
    }
  }
  return out;
}

// The attributes both footer buttons must carry, in this order and spacing. hx-post is left out
// because it differs between the two. The innerHTML swap keeps the #auth-content element, so its
// id is still there as a target afterwards.
constexpr std::string_view kPost =
    R"(hx-target="#auth-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")";

TEST(AuthorizeStyles, OneWholeBlockWithTheSharedRulesAndTheApprovalRules) {
  // Compared with an empty vector instead of asking empty(), so that a failure prints the entries
  // found. The expected sheet is the indicator rules followed directly by the approval rules.
  EXPECT_EQ(
      style_rules::blockMisses(styles(), std::string(views::assets::indicator_css.view()) +
                                             std::string(views::assets::authorize_css.view())),
      std::vector<std::string>{});
}

TEST(AuthorizeStyles, ClassesAndRulesAgree) {
  EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(views::assets::authorize_css.view()),
                                       stepflowtest::authorizePages()),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: the message to sign shown
// whole, amounts in a green that reads, and tabs that stay in view.
TEST(AuthorizeStyles, WholeMessageReadableAmountsReachableTabs) {
  constexpr std::string_view narrow = "@media (max-width: 400px)";
  // max-height is asked about under each media condition as well as outside them, since a cap set
  // for narrow or low screens alone would still cut the message there.
  EXPECT_EQ(
      style_rules::misses(
          views::assets::authorize_css.view(),
          {
              {"", ".tx-preview", "white-space", "pre-wrap"},
              {"", ".tx-preview", "overflow-wrap", "anywhere"},
              {"", ".tx-preview", "max-height", "<none>"},
              {narrow, ".tx-preview", "max-height", "<none>"},
              {"@media (max-height: 600px)", ".tx-preview", "max-height", "<none>"},
              {"", ".tx-preview", "word-break", "<none>"},
              {"", "#auth-content wa-card", "--wa-color-success",
               "var(--wa-color-success-on-quiet)"},
              {narrow, ".request-tabs wa-tab::part(tab)", "padding-inline", "var(--wa-space-2xs)"},
          }),
      std::vector<std::string>{});
}

TEST(AppIdentityHeader, VerifiedAndUnverifiedWithEscaping) {
  // The icon name holds a quote that would end the attribute and start a new one if it were
  // written raw.
  models::AppInfo app{"Uni <swap>", "app.example", R"(cube" onmouseover="x)", true};
  const std::string got = render(views::AppIdentityHeader(app));
  // attrOfTag returns the value still escaped and stops at the first raw quote. An unescaped name
  // would therefore come back as just "cube". The first wa-icon is the logo; the badge comes
  // later.
  EXPECT_EQ(attrOfTag(got, "<wa-icon", "name"), "cube&#34; onmouseover=&#34;x");
  EXPECT_TRUE(
      inOrder(got, {R"(<div class="app-identity"><div class="app-logo"><wa-icon )",
                    R"(<span class="wa-heading-l">Uni &lt;swap&gt;</span>)",
                    R"(<wa-icon name="badge-check" variant="solid" class="verified-badge">)",
                    ">app.example</span>"}))
      << got;
  EXPECT_FALSE(contains(got, "<swap>"));
  // Looks for a raw quote before the word. The escaped form has &#34; there, so it does not match.
  EXPECT_FALSE(contains(got, "\" onmouseover"));
  // The same app is rendered again with only this flag changed: the badge must go while name and
  // domain stay.
  app.Verified = false;
  const std::string unverified = render(views::AppIdentityHeader(app));
  EXPECT_FALSE(contains(unverified, "badge-check"));
  EXPECT_TRUE(inOrder(unverified, {">Uni &lt;swap&gt;</span>", ">app.example</span>"}))
      << unverified;
}

TEST(WalletSelector, BadgeOnlyWithTextOtherwiseTheChevron) {
  models::WalletInfo wallet{"Main <Wallet>", "teyo1x9f...7k2m", "1,234.56 TYO"};
  const std::string chevron =
      R"(<wa-button appearance="plain" variant="neutral"><wa-icon name="chevron-down" label="Choose wallet"></wa-icon></wa-button>)";
  // The identity every form starts with: the initial, then the name over the address.
  const auto expectIdentity = [](const std::string& got) {
    EXPECT_TRUE(got.starts_with(R"(<div class="wallet-selector"><div class="wa-flank">)")) << got;
    // The expected initial is T although the wallet name begins with M, so it is not the first
    // letter of the name.
    EXPECT_EQ(attrOfTag(got, "<wa-avatar", "initials"), "T");
    EXPECT_TRUE(inOrder(got, {">Main &lt;Wallet&gt;</span>",
                              R"(<span class="wallet-address">teyo1x9f...7k2m</span>)"}))
        << got;
    EXPECT_FALSE(contains(got, "<Wallet>"));
  };
  struct Case {
    bool showBadge;
    const char* badge;
    std::string end;  // what closes the selector
  };
  // The badge needs both the flag and a text. The flag with an empty text, and a text without the
  // flag, each fall back to the chevron. The last case shows that the badge text is escaped.
  const Case cases[] = {
      {true, "Signing", R"(<wa-badge variant="neutral">Signing</wa-badge>)"},
      {true, "", chevron},
      {false, "Signing", chevron},
      {true, "<script>", R"(<wa-badge variant="neutral">&lt;script&gt;</wa-badge>)"},
  };
  for (const Case& c : cases) {
    const std::string got = render(views::WalletSelector(wallet, c.showBadge, c.badge));
    // expectIdentity fails at the same lines for each case, so the trace is what tells which case
    // it was.
    SCOPED_TRACE(std::string(c.showBadge ? "badge " : "no badge ") + c.badge);
    expectIdentity(got);
    EXPECT_TRUE(got.ends_with(c.end + "</div></div>")) << got;
    // The sum is 1 when exactly one of the two controls is drawn. The ending checked above would
    // not notice a second one earlier in the selector.
    EXPECT_EQ(count(got, "<wa-badge") + count(got, "chevron-down"), 1u) << got;
    // The plain selector must not show the balance, even though the wallet passed in has one; that
    // is left to WalletSelectorWithBalance.
    EXPECT_FALSE(contains(got, "1,234.56")) << got;
  }
  const std::string withBalance = render(views::WalletSelectorWithBalance(wallet));
  expectIdentity(withBalance);
  EXPECT_TRUE(inOrder(withBalance, {R"(style="text-align: right;")", ">Balance</span>",
                                    R"(<span class="wa-heading-s">1,234.56 TYO</span>)"}))
      << withBalance;
  EXPECT_FALSE(contains(withBalance, "chevron-down"));
  EXPECT_FALSE(contains(withBalance, "<wa-badge"));
}

TEST(PermissionItem, VariantJoinsTheIconClass) {
  const std::string got =
      render(views::PermissionItem("eye", "read", "See <you>", R"(" onmouseover="x)"));
  // The anchor is a class name, not a tag: attrOfTag goes back from its first occurrence to the
  // `<` before it and reads the class attribute of that tag.
  EXPECT_EQ(attrOfTag(got, "permission-icon", "class"), "permission-icon read");
  EXPECT_EQ(attrOfTag(got, "<wa-icon", "name"), "eye");
  EXPECT_TRUE(inOrder(got, {R"(<span class="wa-heading-xs">See &lt;you&gt;</span>)",
                            ">&#34; onmouseover=&#34;x</span>"}))
      << got;
  EXPECT_FALSE(contains(got, "\" onmouseover"));
  // The variant goes into the class attribute as given, apart from escaping. The quote becomes
  // &#34; and cannot close the attribute, while the space stays.
  EXPECT_TRUE(contains(render(views::PermissionItem("i", R"(x" y)", "t", "d")),
                       R"(class="permission-icon x&#34; y")"));
}

TEST(ConnectPanel, WalletWithChevronThreePermissionsAndTheCallout) {
  models::AuthRequest req = models::DefaultAuthRequest("connect");
  // Compares the whole panel, so a permission added, dropped or moved fails here, as does any
  // change to its wording. Only the request to send transactions has the "write" variant; the two
  // that read have "read".
  EXPECT_EQ(
      render(views::ConnectPanel(req.Wallet)),
      R"(<div class="wa-stack wa-gap-m">)" + render(views::WalletSelector(req.Wallet, false, "")) +
          R"(<div class="wa-stack wa-gap-xs"><span class="wa-heading-s">This app wants to:</span>)" +
          render(views::PermissionItem("eye", "read", "See your wallet address",
                                       "Your public address only")) +
          render(views::PermissionItem("coins", "read", "See your balances",
                                       "Token amounts in your wallet")) +
          render(views::PermissionItem("bell", "write", "Ask to send transactions",
                                       "You'll approve each one separately")) +
          R"(</div><wa-callout variant="neutral"><wa-icon slot="icon" name="shield-check"></wa-icon><div class="wa-stack wa-gap-2xs"><span class="wa-heading-xs">This app cannot:</span> <span class="wa-caption-s">Spend your funds without asking you first.</span></div></wa-callout></div>)");
}

TEST(SignPanel, MessageAsTextAndTheDetailsOnlyWithHex) {
  models::WalletInfo wallet{"W", "A", "B"};
  // The blank line in the message has to arrive in the div unchanged, because the sheet's pre-wrap
  // is what makes it visible. The tags have to arrive as text.
  std::string got = render(views::SignPanel(wallet, "<b>hi</b>\n\nNonce", "0x57"));
  EXPECT_TRUE(got.starts_with(R"(<div class="wa-stack wa-gap-m">)" +
                              render(views::WalletSelector(wallet, true, "Signing"))))
      << got;
  // The message is text, line breaks kept; the hex sits in the closed details.
  EXPECT_TRUE(inOrder(
      got, {">You're signing this message:</span>",
            "<div class=\"tx-preview\">&lt;b&gt;hi&lt;/b&gt;\n\nNonce</div>",
            R"(<wa-callout variant="brand" appearance="filled">)", ">Free to sign</span>",
            R"(<div class="raw-data-section"><wa-details summary="Show technical details">)",
            R"(<div class="raw-data-content">0x57</div>)"}))
      << got;
  // The two divs closed here are the raw-data-section and the panel's own stack, so nothing may
  // follow the technical details.
  EXPECT_TRUE(got.ends_with("</wa-details></div></div>")) << got;
  EXPECT_FALSE(contains(got, "<b>"));
  // With an empty hex the wrapper has to go too, not just the details inside it.
  std::string noHex = render(views::SignPanel(wallet, "m", ""));
  EXPECT_FALSE(contains(noHex, "Show technical details"));
  EXPECT_FALSE(contains(noHex, "raw-data-section"));
}

TEST(TransactionCard, RowsWithSignsAndTheSymbolTwice) {
  // Needs the default request to carry a transaction. tx is a separate object, so its fields can
  // be changed further down.
  models::TxDetails tx = *models::DefaultAuthRequest("transaction").Transaction;
  const std::string got = render(views::TransactionCard(tx));
  EXPECT_TRUE(got.starts_with("<wa-card>")) << got;
  EXPECT_TRUE(got.ends_with("</wa-card>")) << got;
  // What leaves is spent (danger, minus); what arrives is gained (success, plus).
  EXPECT_TRUE(inOrder(
      got,
      {R"(<span class="wa-heading-m">Swap</span> <wa-badge variant="warning">Waiting</wa-badge>)",
       R"(initials="E")", ">100.00 ETH</span>", ">ETH</span>",
       R"(<span class="wa-caption-s" style="color: var(--wa-color-danger);">-$234,567.00</span>)",
       R"(<wa-icon name="arrow-down")", R"(initials="U")", ">~125,000 USDC</span>", ">USDC</span>",
       R"(<span class="wa-caption-s" style="color: var(--wa-color-success);">+$125,000.00</span>)"}))
      << got;
  EXPECT_EQ(count(got, "<wa-avatar "), 2u);
  // Initials land in an attribute and the symbol in text, so the two changes cover both places
  // where escaping is needed.
  tx.FromToken.Initials = R"(" onmouseover="x)";
  tx.ToToken.Symbol = "<script>";
  std::string hostile = render(views::TransactionCard(tx));
  EXPECT_TRUE(contains(hostile, R"(initials="&#34; onmouseover=&#34;x")"));
  // The symbol is drawn once after the amount, as in "~125,000 USDC", and once alone as "USDC". A
  // replaced symbol must therefore turn up escaped twice.
  EXPECT_EQ(count(hostile, "&lt;script&gt;"), 2u);
  EXPECT_FALSE(contains(hostile, "<script>"));
}

TEST(TransactionDetails, FourRows) {
  // An empty kind also has to yield a transaction here, as the optional is dereferenced without a
  // check.
  models::TxDetails tx = *models::DefaultAuthRequest("").Transaction;
  const std::string got = render(views::TransactionDetails(tx));
  struct Row {
    const char *label, *value;
  };
  const Row want[] = {{"Network", "Teyo Mainnet"},
                      {"Network fee", "~$0.12"},
                      {"Max fee", "$0.26"},
                      {"Price change limit", "0.5%"}};
  // Each row is cut at the first closing div after it opens. That works because a row holds only
  // spans; a div nested in a row would end it early.
  const std::vector<std::string> rows = between(got, R"(<div class="tx-detail-row">)", "</div>");
  // Has to stop the test on a mismatch: the loop indexes `want` by the number of rows found, and a
  // fifth row would read past its end.
  ASSERT_EQ(rows.size(), std::size(want)) << got;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], std::string(R"(<span class="tx-label">)") + want[i].label +
                           R"(</span> <span class="tx-value">)" + want[i].value + "</span>");
  }
  EXPECT_TRUE(got.starts_with(R"(<div class="wa-stack wa-gap-2xs"><div class="tx-detail-row">)"));
}

TEST(TransactionPanel, WithAndWithoutATransaction) {
  models::AuthRequest req = models::DefaultAuthRequest("transaction");
  const models::TxDetails& tx = *req.Transaction;
  const std::string got = render(views::TransactionPanel(req.Wallet, req.Transaction));
  // The single spaces between the parts belong to the markup the panel writes, so the comparison
  // is exact up to the start of the callout.
  EXPECT_TRUE(got.starts_with(R"(<div class="wa-stack wa-gap-m">)" +
                              render(views::WalletSelectorWithBalance(req.Wallet)) +
                              render(views::TransactionCard(tx)) + " " +
                              render(views::TransactionDetails(tx)) + " <wa-callout "))
      << got;
  EXPECT_EQ(attrOfTag(got, "<wa-callout", "variant"), "warning");
  // The technical details: contract, then function, then the raw call data.
  EXPECT_TRUE(inOrder(
      got,
      {">Large amount</span>", ">Please review the details carefully before confirming.</span>",
       R"(<wa-details summary="Show technical details">)",
       ">Contract</span> <span class=\"tx-value\">0x7a25...3f8b</span>",
       ">Function</span> <span class=\"tx-value\">swapExactTokensForTokens()</span>",
       R"(<div class="raw-data-content">)" + tx.RawData + "</div>"}))
      << got;
  EXPECT_TRUE(got.ends_with("</wa-details></div></div>")) << got;
  // Without a transaction just the wallet with its balance remains: no card, no rows, no warning
  // and no technical details.
  EXPECT_EQ(render(views::TransactionPanel(req.Wallet, std::nullopt)),
            R"(<div class="wa-stack wa-gap-m">)" +
                render(views::WalletSelectorWithBalance(req.Wallet)) + "</div>");
}

TEST(RequestTypeTabs, AllPanelsForEveryKindAndAtMostOneActiveTab) {
  struct Case {
    std::string_view kind;
    std::string active;
  };
  // The kind is matched exactly, with case and spaces counting. Only the empty kind stands in for
  // "connect"; "Sign" and " sign" leave all three tabs inactive.
  const Case cases[] = {
      {"connect", "connect;"},
      {"", "connect;"},
      {"sign", "sign;"},
      {"transaction", "transaction;"},
      {"Sign", ""},
      {"CONNECT", ""},
      {"<script>", ""},
      {" sign", ""},
  };
  for (const Case& c : cases) {
    // Each case starts from the same connect request and changes only Type, so the panels'
    // contents stay equal and the active marks are what varies.
    models::AuthRequest req = models::DefaultAuthRequest("connect");
    req.Type = std::string(c.kind);
    std::string got = render(views::RequestTypeTabs(req));
    EXPECT_EQ(activeTabs(got), c.active) << "kind " << c.kind;
    // The group names the same panel, in the release's own attribute.
    const std::string panel = c.active.empty() ? "" : c.active.substr(0, c.active.size() - 1);
    // The expected panel is the active list without its last semicolon: "sign;" becomes "sign" and
    // gives active="sign" on the group. For an unknown kind the attribute must be absent, not
    // empty.
    EXPECT_TRUE(contains(
        got, R"(<wa-tab-group class="request-tabs" id="auth-tabs" without-scroll-controls)" +
                 (panel.empty() ? std::string() : R"( active=")" + panel + R"(")") + ">"))
        << "kind " << c.kind;
    EXPECT_EQ(count(got, "<wa-tab-panel name="), 3u) << c.kind;
    // All three panels are filled whatever the kind, so switching tabs needs no further request
    // for their content. The tab scripts must follow the group directly.
    EXPECT_TRUE(
        contains(got, R"(<wa-tab-panel name="connect">)" + render(views::ConnectPanel(req.Wallet)) +
                          R"(</wa-tab-panel> <wa-tab-panel name="sign">)" +
                          render(views::SignPanel(req.Wallet, req.Message, req.MessageHex)) +
                          R"(</wa-tab-panel> <wa-tab-panel name="transaction">)" +
                          render(views::TransactionPanel(req.Wallet, req.Transaction)) +
                          "</wa-tab-panel></wa-tab-group>" + render(views::tabScripts())))
        << c.kind;
  }
}

TEST(RequestTypeTabs, TabsWithIconsAndLabels) {
  models::AuthRequest req = models::DefaultAuthRequest("sign");
  // One unbroken literal from the group's opening tag to the first panel, so nothing can slip in
  // between the tabs. The active tab has a bare `active`, while the group names the panel as a
  // value.
  EXPECT_TRUE(contains(
      render(views::RequestTypeTabs(req)),
      R"(<wa-tab-group class="request-tabs" id="auth-tabs" without-scroll-controls active="sign"><wa-tab panel="connect"><div class="wa-cluster wa-gap-xs"><wa-icon name="link"></wa-icon> <span>Connect</span></div></wa-tab> <wa-tab panel="sign" active><div class="wa-cluster wa-gap-xs"><wa-icon name="pen-nib"></wa-icon> <span>Sign</span></div></wa-tab> <wa-tab panel="transaction"><div class="wa-cluster wa-gap-xs"><wa-icon name="paper-plane"></wa-icon> <span>Transaction</span></div></wa-tab><wa-tab-panel name="connect">)"));
}

TEST(AuthFooterActions, CancelThenApproveBothAnsweringIntoTheContent) {
  const std::string got = render(views::AuthFooterActions("connect"));
  EXPECT_TRUE(inOrder(got, {R"(<div class="auth-actions">)",
                            R"(<wa-button variant="neutral" appearance="outlined" id="deny-btn" )",
                            R"(<wa-icon slot="start" name="x"></wa-icon> Cancel</wa-button>)",
                            R"(<wa-button variant="brand" id="approve-btn" )",
                            R"(<wa-icon slot="start" name="check"></wa-icon> Allow</wa-button>)",
                            R"(<wa-icon name="lock" )", " Protected by Teyo</span>"}))
      << got;
  EXPECT_EQ(attrOfTag(got, R"(id="deny-btn")", "hx-post"), "/authorize/deny");
  EXPECT_EQ(attrOfTag(got, R"(id="approve-btn")", "hx-post"), "/authorize/approve");
  // Both answers replace the content the same way; only the approval says what it approves.
  EXPECT_EQ(count(got, kPost), 2u) << got;
  // nullopt means the attribute is absent; an empty hx-vals would come back as an empty string and
  // fail.
  EXPECT_EQ(attrOfTag(got, R"(id="deny-btn")", "hx-vals"), std::nullopt);
  EXPECT_EQ(attrOfTag(got, R"(id="approve-btn")", "hx-vals"), "{&#34;type&#34;:&#34;connect&#34;}");
}

TEST(AuthFooterActions, LabelByExactKind) {
  struct Case {
    std::string_view kind;
    std::string_view label;
  };
  // A kind that is not matched exactly still gets a label, "Allow", whereas RequestTypeTabs marks
  // no tab for it.
  for (const Case& c : {Case{"sign", "Sign"}, Case{"transaction", "Confirm"},
                        Case{"connect", "Allow"}, Case{"", "Allow"}, Case{"Sign", "Allow"},
                        Case{"Transaction", "Allow"}, Case{"<b>", "Allow"}}) {
    std::string got = render(views::AuthFooterActions(c.kind));
    EXPECT_TRUE(contains(got, R"(<wa-icon slot="start" name="check"></wa-icon> )" +
                                  std::string(c.label) + "</wa-button>"))
        << c.kind;
  }
}

TEST(AuthFooterActions, RequestValueIsAlwaysEncodedJSON) {
  struct Case {
    std::string_view kind;
    std::string_view json;
  };
  const Case cases[] = {
      {"connect", R"({"type":"connect"})"},
      {"", R"({"type":""})"},
      {"\"", R"({"type":"\""})"},
      {"\\", R"({"type":"\\"})"},
      {"</script>", R"({"type":"\u003c/script\u003e"})"},
      {"\xE2\x80\xA8", R"({"type":"\u2028"})"},
      {"\xFF", "{\"type\":\"\xEF\xBF\xBD\"}"},
      {"js:alert(1)", R"j({"type":"js:alert(1)"})j"},
      {R"(" onmouseover="x)", R"({"type":"\" onmouseover=\"x"})"},
      {"a&b'c", R"({"type":"a\u0026b'c"})"},
  };
  for (const Case& c : cases) {
    std::string got = render(views::AuthFooterActions(c.kind));
    // Two layers are involved: the kind is encoded as JSON, then the JSON is escaped for the
    // attribute. A kind of one quote gives {"type":"\""}, which stands in the markup as
    // {&#34;type&#34;:&#34;\&#34;&#34;}. approveVals undoes the outer layer only.
    EXPECT_EQ(approveVals(got), c.json) << "kind " << c.kind;
    // The attribute holds no raw quote or markup of the value.
    EXPECT_EQ(count(got, "hx-vals=\"{&#34;type&#34;:"), 1u) << c.kind;
    EXPECT_FALSE(contains(got, "<script")) << c.kind;
    EXPECT_TRUE(kit::Json::accept(approveVals(got))) << c.kind;
  }
}

TEST(AuthorizeContent, StylesHeaderTabsAndFooterInOrder) {
  models::AuthRequest req = models::DefaultAuthRequest("transaction");
  // The footer is given the request's type, so its label and posted value agree with the tab that
  // is active.
  EXPECT_EQ(render(views::AuthorizeContent(req)),
            styles() + render(views::AppIdentityHeader(req.App)) + "<wa-divider></wa-divider>" +
                render(views::RequestTypeTabs(req)) + R"(<footer slot="footer">)" +
                render(views::AuthFooterActions("transaction")) + "</footer>");
}

TEST(AuthorizePage, CardWithContentSpinnerAndThePageScript) {
  models::AuthRequest req = models::DefaultAuthRequest("sign");
  std::string got = render(views::AuthorizePage(req));
  // Starting rfind at position 0 lets it match only at the very beginning, so this is a prefix
  // test.
  EXPECT_EQ(got.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_TRUE(contains(got, "<title>Authorize - Teyo - Teyo Ovel Wallet</title>"));
  // The spinner, the messages and the busy scripts sit beside #auth-content and not in it, so they
  // survive when an answer replaces its contents.
  EXPECT_TRUE(contains(
      got, R"(<wa-card><div id="auth-content">)" + render(views::AuthorizeContent(req)) +
               R"(</div><div id="htmx-indicator" class="htmx-indicator">)"
               R"(<wa-spinner></wa-spinner></div>)" +
               render(views::stepMessages(
                   "Couldn't send your answer. Check your connection and try again."_html)) +
               render(views::busyScripts()) + "</wa-card>"));
  // The buttons refer to both elements by id, so each id may occur just once on the page.
  EXPECT_EQ(count(got, R"(id="auth-content")"), 1u);
  EXPECT_EQ(count(got, R"(id="htmx-indicator")"), 1u);
  EXPECT_FALSE(contains(got, "stepper"));
  EXPECT_FALSE(contains(got, R"(slot="header")"));
}

TEST(AuthResult, TextsByKind) {
  struct Case {
    std::string_view kind;
    std::string_view heading, caption;
  };
  const Case cases[] = {
      {"sign", "Signed", "You can close this window."},
      {"transaction", "Sent", "Transaction ID: 0x8f4a2b1c..."},
      {"connect", "Connected", "You can close this window."},
      {"", "Connected", "You can close this window."},
      {"Sign", "Connected", "You can close this window."},
      {"<script>alert(1)</script>", "Connected", "You can close this window."},
  };
  // The html delimiter is needed because the onclick value contains a closing parenthesis followed
  // by a quote, which would end a plain raw string.
  const std::string close =
      R"html(<wa-button variant="neutral" appearance="outlined" onclick="window.close()">Close</wa-button></div>)html";
  // Shared by the success and denied results, which differ in icon, colour and texts but have the
  // same style block in front and the same Close button at the end.
  const auto expectResult = [&](const std::string& got, std::string_view icon,
                                std::string_view color, std::string_view heading,
                                std::string_view caption) {
    EXPECT_TRUE(got.starts_with(styles())) << got;
    EXPECT_TRUE(got.ends_with(close)) << got;
    EXPECT_EQ(attrOfTag(got, "<wa-icon", "name"), icon);
    EXPECT_TRUE(contains(got, "color: var(--wa-color-" + std::string(color) + ");")) << got;
    EXPECT_TRUE(inOrder(got, {R"(<span class="wa-heading-l">)" + std::string(heading) + "</span>",
                              ">" + std::string(caption) + "</span>", close}))
        << got;
    // The kind only selects among fixed texts, so a kind made of markup must leave no trace in the
    // result.
    EXPECT_FALSE(contains(got, "<script>alert"));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    expectResult(render(views::AuthResultSuccess(c.kind)), "circle-check", "success", c.heading,
                 c.caption);
  }
  // Takes no kind: a refusal reads the same whatever was asked for.
  expectResult(render(views::AuthResultDenied()), "circle-x", "danger", "Cancelled",
               "No access was granted.");
}

}  // namespace
