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

using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::render;

std::string styles() { return render(views::authorizeStyles()); }

using approvaltest::approveVals;

std::string activeTabs(const std::string& html) {
  std::string out;
  for (std::string_view panel : {"connect", "sign", "transaction"}) {
    if (contains(html, R"(<wa-tab panel=")" + std::string(panel) + R"(" active>)")) {
      out += std::string(panel) + ";";
    }
  }
  return out;
}

constexpr std::string_view kPost =
    R"(hx-target="#auth-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")";

TEST(AuthorizeStyles, OneBlockWithTheSharedRulesAndTheApprovalRules) {
  const std::string got = styles();
  EXPECT_EQ(count(got, "<style>"), 1u);
  EXPECT_EQ(
      style_rules::misses(
          got,
          {
              {"", ".htmx-indicator", "display", "none"},
              {"", ".htmx-request.htmx-indicator", "display", "flex"},
              {"", "@view-transition", "navigation", "auto"},
              // The view beside a busy spinner dims, as the spinner carries the request class.
              {"", ".htmx-request #auth-content", "opacity", "0.5"},
              {"", "#auth-content:has(~ .htmx-request.htmx-indicator)", "opacity", "0.5"},
              {"", "#auth-content:has(~ .htmx-request.htmx-indicator)", "pointer-events", "none"},
              {"", ".app-logo", "width", "64px"},
              {"", ".tx-preview", "white-space", "pre-wrap"},
              {"", ".tx-detail-row:not(:last-child)", "border-bottom",
               "1px solid var(--wa-color-neutral-200)"},
              {"", ".auth-actions wa-button", "flex", "1"},
              {"", "#auth-content > .wa-stack > wa-icon", "align-self", "center"},
              // A row's last item keeps its width at the row's end, on the row's line.
              {"", "#auth-content .wa-flank", "flex-wrap", "nowrap"},
              {"", "#auth-content .wa-flank > :last-child", "flex", "0 0 auto"},
              {"", "#auth-content .wa-flank wa-avatar", "flex-shrink", "0"},
              {"", ".request-tabs wa-tab::part(tab)", "padding-inline", "var(--wa-space-m)"},
              {"@media (max-width: 400px)", ".request-tabs wa-tab::part(tab)", "padding-inline",
               "var(--wa-space-2xs)"},
              {"@media (max-width: 400px)", ".app-logo", "width", "48px"},
              {"@media (max-width: 400px)", ".raw-data-content", "max-height", "100px"},
              // The message to sign shows whole, words unbroken where they fit.
              {"", ".tx-preview", "max-height", "<none>"},
              {"@media (max-width: 400px)", ".tx-preview", "max-height", "<none>"},
              {"@media (max-height: 600px)", ".tx-preview", "max-height", "<none>"},
              {"", ".tx-preview", "word-break", "<none>"},
              {"", ".tx-preview", "overflow-wrap", "anywhere"},
          }),
      std::vector<std::string>{});
}

TEST(AppIdentityHeader, VerifiedAndUnverifiedWithEscaping) {
  models::AppInfo app{"Uni <swap>", "app.example", R"(cube" onmouseover="x)", true};
  EXPECT_EQ(
      render(views::AppIdentityHeader(app)),
      R"(<div class="app-identity"><div class="app-logo"><wa-icon name="cube&#34; onmouseover=&#34;x" style="font-size: 32px; color: var(--wa-color-primary);"></wa-icon></div><div class="wa-stack wa-gap-2xs wa-align-items-center"><div class="app-name"><span class="wa-heading-l">Uni &lt;swap&gt;</span> <wa-icon name="badge-check" variant="solid" class="verified-badge"></wa-icon></div><span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">app.example</span></div></div>)");
  app.Verified = false;
  EXPECT_FALSE(contains(render(views::AppIdentityHeader(app)), "badge-check"));
}

TEST(WalletSelector, BadgeOnlyWithTextOtherwiseTheChevron) {
  models::WalletInfo wallet{"Main <Wallet>", "teyo1x9f...7k2m", "1,234.56 TYO"};
  const std::string head =
      R"(<div class="wallet-selector"><div class="wa-flank"><div class="wa-cluster wa-gap-s"><wa-avatar initials="T" style="--size: 36px;" aria-hidden="true"></wa-avatar><div class="wa-stack wa-gap-0"><span class="wa-heading-s">Main &lt;Wallet&gt;</span> <span class="wallet-address">teyo1x9f...7k2m</span></div></div>)";
  const std::string chevron =
      head +
      R"(<wa-button appearance="plain" variant="neutral"><wa-icon name="chevron-down" label="Choose wallet"></wa-icon></wa-button></div></div>)";
  EXPECT_EQ(render(views::WalletSelector(wallet, true, "Signing")),
            head + R"(<wa-badge variant="neutral">Signing</wa-badge></div></div>)");
  EXPECT_EQ(render(views::WalletSelector(wallet, true, "")), chevron);
  EXPECT_EQ(render(views::WalletSelector(wallet, false, "Signing")), chevron);
  EXPECT_EQ(render(views::WalletSelector(wallet, true, "<script>")),
            head + R"(<wa-badge variant="neutral">&lt;script&gt;</wa-badge></div></div>)");
  EXPECT_FALSE(contains(chevron, "1,234.56"));
  EXPECT_EQ(
      render(views::WalletSelectorWithBalance(wallet)),
      head +
          R"(<div class="wa-stack wa-gap-0" style="text-align: right;"><span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Balance</span> <span class="wa-heading-s">1,234.56 TYO</span></div></div></div>)");
}

TEST(PermissionItem, VariantJoinsTheIconClass) {
  EXPECT_EQ(
      render(views::PermissionItem("eye", "read", "See <you>", R"(" onmouseover="x)")),
      R"(<div class="permission-item"><div class="permission-icon read"><wa-icon name="eye"></wa-icon></div><div class="wa-stack wa-gap-0"><span class="wa-heading-xs">See &lt;you&gt;</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">&#34; onmouseover=&#34;x</span></div></div>)");
  EXPECT_TRUE(contains(render(views::PermissionItem("i", R"(x" y)", "t", "d")),
                       R"(class="permission-icon x&#34; y")"));
}

TEST(ConnectPanel, WalletWithChevronThreePermissionsAndTheCallout) {
  models::AuthRequest req = models::DefaultAuthRequest("connect");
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
  std::string got = render(views::SignPanel(wallet, "<b>hi</b>\n\nNonce", "0x57"));
  EXPECT_EQ(
      got,
      R"(<div class="wa-stack wa-gap-m">)" +
          render(views::WalletSelector(wallet, true, "Signing")) +
          R"(<div class="wa-stack wa-gap-xs"><span class="wa-heading-s">You're signing this message:</span><div class="tx-preview">&lt;b&gt;hi&lt;/b&gt;)"
          "\n\n"
          R"(Nonce</div></div><wa-callout variant="brand" appearance="filled"><wa-icon slot="icon" name="signature"></wa-icon><div class="wa-stack wa-gap-2xs"><span class="wa-heading-xs">Free to sign</span> <span class="wa-caption-s">No fees. This just proves you own this wallet.</span></div></wa-callout> <div class="raw-data-section"><wa-details summary="Show technical details"><div class="raw-data-content">0x57</div></wa-details></div></div>)");
  std::string noHex = render(views::SignPanel(wallet, "m", ""));
  EXPECT_FALSE(contains(noHex, "Show technical details"));
  EXPECT_FALSE(contains(noHex, "raw-data-section"));
}

TEST(TransactionCard, RowsWithSignsAndTheSymbolTwice) {
  models::TxDetails tx = *models::DefaultAuthRequest("transaction").Transaction;
  EXPECT_EQ(
      render(views::TransactionCard(tx)),
      R"(<wa-card><div class="wa-stack wa-gap-s"><div class="wa-flank"><span class="wa-heading-m">Swap</span> <wa-badge variant="warning">Waiting</wa-badge></div><wa-divider></wa-divider><div class="wa-stack wa-gap-s">)"
      R"(<div class="wa-flank"><div class="wa-cluster wa-gap-s"><wa-avatar initials="E" style="--size: 32px; background: var(--wa-color-neutral-200);" aria-hidden="true"></wa-avatar><div class="wa-stack wa-gap-0"><span class="wa-heading-s">100.00 ETH</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">ETH</span></div></div><span class="wa-caption-s" style="color: var(--wa-color-danger);">-$234,567.00</span></div>)"
      R"(<wa-icon name="arrow-down" style="align-self: center; color: var(--wa-color-neutral-400);"></wa-icon>)"
      R"(<div class="wa-flank"><div class="wa-cluster wa-gap-s"><wa-avatar initials="U" style="--size: 32px; background: var(--wa-color-primary-subtle);" aria-hidden="true"></wa-avatar><div class="wa-stack wa-gap-0"><span class="wa-heading-s">~125,000 USDC</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">USDC</span></div></div><span class="wa-caption-s" style="color: var(--wa-color-success);">+$125,000.00</span></div>)"
      R"(</div></div></wa-card>)");
  tx.FromToken.Initials = R"(" onmouseover="x)";
  tx.ToToken.Symbol = "<script>";
  std::string hostile = render(views::TransactionCard(tx));
  EXPECT_TRUE(contains(hostile, R"(initials="&#34; onmouseover=&#34;x")"));
  EXPECT_EQ(count(hostile, "&lt;script&gt;"), 2u);
  EXPECT_FALSE(contains(hostile, "<script>"));
}

TEST(TransactionDetails, FourRows) {
  models::TxDetails tx = *models::DefaultAuthRequest("").Transaction;
  EXPECT_EQ(
      render(views::TransactionDetails(tx)),
      R"(<div class="wa-stack wa-gap-2xs"><div class="tx-detail-row"><span class="tx-label">Network</span> <span class="tx-value">Teyo Mainnet</span></div><div class="tx-detail-row"><span class="tx-label">Network fee</span> <span class="tx-value">~$0.12</span></div><div class="tx-detail-row"><span class="tx-label">Max fee</span> <span class="tx-value">$0.26</span></div><div class="tx-detail-row"><span class="tx-label">Price change limit</span> <span class="tx-value">0.5%</span></div></div>)");
}

TEST(TransactionPanel, WithAndWithoutATransaction) {
  models::AuthRequest req = models::DefaultAuthRequest("transaction");
  const models::TxDetails& tx = *req.Transaction;
  EXPECT_EQ(
      render(views::TransactionPanel(req.Wallet, req.Transaction)),
      R"(<div class="wa-stack wa-gap-m">)" + render(views::WalletSelectorWithBalance(req.Wallet)) +
          render(views::TransactionCard(tx)) + " " + render(views::TransactionDetails(tx)) +
          R"( <wa-callout variant="warning"><wa-icon slot="icon" name="triangle-exclamation"></wa-icon><div class="wa-stack wa-gap-2xs"><span class="wa-heading-xs">Large amount</span> <span class="wa-caption-s">Please review the details carefully before confirming.</span></div></wa-callout><div class="raw-data-section"><wa-details summary="Show technical details"><div class="wa-stack wa-gap-s"><div class="tx-detail-row"><span class="tx-label">Contract</span> <span class="tx-value">0x7a25...3f8b</span></div><div class="tx-detail-row"><span class="tx-label">Function</span> <span class="tx-value">swapExactTokensForTokens()</span></div><div class="raw-data-content">)" +
          tx.RawData + R"(</div></div></wa-details></div></div>)");
  EXPECT_EQ(render(views::TransactionPanel(req.Wallet, std::nullopt)),
            R"(<div class="wa-stack wa-gap-m">)" +
                render(views::WalletSelectorWithBalance(req.Wallet)) + "</div>");
}

TEST(RequestTypeTabs, AllPanelsForEveryKindAndAtMostOneActiveTab) {
  struct Case {
    std::string_view kind;
    std::string active;
  };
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
    models::AuthRequest req = models::DefaultAuthRequest("connect");
    req.Type = std::string(c.kind);
    std::string got = render(views::RequestTypeTabs(req));
    EXPECT_EQ(activeTabs(got), c.active) << "kind " << c.kind;
    // The group names the same panel, in the release's own attribute.
    const std::string panel = c.active.empty() ? "" : c.active.substr(0, c.active.size() - 1);
    EXPECT_TRUE(contains(
        got, R"(<wa-tab-group class="request-tabs" id="auth-tabs" without-scroll-controls)" +
                 (panel.empty() ? std::string() : R"( active=")" + panel + R"(")") + ">"))
        << "kind " << c.kind;
    EXPECT_EQ(count(got, "<wa-tab-panel name="), 3u) << c.kind;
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
  EXPECT_TRUE(contains(
      render(views::RequestTypeTabs(req)),
      R"(<wa-tab-group class="request-tabs" id="auth-tabs" without-scroll-controls active="sign"><wa-tab panel="connect"><div class="wa-cluster wa-gap-xs"><wa-icon name="link"></wa-icon> <span>Connect</span></div></wa-tab> <wa-tab panel="sign" active><div class="wa-cluster wa-gap-xs"><wa-icon name="pen-nib"></wa-icon> <span>Sign</span></div></wa-tab> <wa-tab panel="transaction"><div class="wa-cluster wa-gap-xs"><wa-icon name="paper-plane"></wa-icon> <span>Transaction</span></div></wa-tab><wa-tab-panel name="connect">)"));
}

TEST(AuthFooterActions, ExactFooterForConnect) {
  EXPECT_EQ(
      render(views::AuthFooterActions("connect")),
      R"(<div class="wa-stack wa-gap-s"><div class="auth-actions"><wa-button variant="neutral" appearance="outlined" id="deny-btn" hx-post="/authorize/deny" )" +
          std::string(kPost) +
          R"(><wa-icon slot="start" name="x"></wa-icon> Cancel</wa-button> <wa-button variant="brand" id="approve-btn" hx-post="/authorize/approve" )" +
          std::string(kPost) +
          R"( hx-vals="{&#34;type&#34;:&#34;connect&#34;}"><wa-icon slot="start" name="check"></wa-icon> Allow</wa-button></div><div style="text-align: center;"><span class="wa-caption-s" style="color: var(--wa-color-neutral-500);"><wa-icon name="lock" style="font-size: 12px;"></wa-icon> Protected by Teyo</span></div></div>)");
}

TEST(AuthFooterActions, LabelByExactKind) {
  struct Case {
    std::string_view kind;
    std::string_view label;
  };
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
    EXPECT_EQ(approveVals(got), c.json) << "kind " << c.kind;
    // The attribute holds no raw quote or markup of the value.
    EXPECT_EQ(count(got, "hx-vals=\"{&#34;type&#34;:"), 1u) << c.kind;
    EXPECT_FALSE(contains(got, "<script")) << c.kind;
    EXPECT_TRUE(kit::Json::accept(approveVals(got))) << c.kind;
  }
}

TEST(AuthorizeContent, StylesHeaderTabsAndFooterInOrder) {
  models::AuthRequest req = models::DefaultAuthRequest("transaction");
  EXPECT_EQ(render(views::AuthorizeContent(req)),
            styles() + render(views::AppIdentityHeader(req.App)) + "<wa-divider></wa-divider>" +
                render(views::RequestTypeTabs(req)) + R"(<footer slot="footer">)" +
                render(views::AuthFooterActions("transaction")) + "</footer>");
}

TEST(AuthorizePage, CardWithContentSpinnerAndThePageScript) {
  models::AuthRequest req = models::DefaultAuthRequest("sign");
  std::string got = render(views::AuthorizePage(req));
  EXPECT_EQ(got.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_TRUE(contains(got, "<title>Authorize - Teyo - Teyo Ovel Wallet</title>"));
  EXPECT_TRUE(contains(
      got, R"(<wa-card><div id="auth-content">)" + render(views::AuthorizeContent(req)) +
               R"(</div><div id="htmx-indicator" class="htmx-indicator">)"
               R"(<wa-spinner></wa-spinner></div>)" +
               render(views::stepMessages(
                   "Couldn't send your answer. Check your connection and try again."_html)) +
               render(views::busyScripts()) + "</wa-card>"));
  EXPECT_EQ(count(got, R"(id="auth-content")"), 1u);
  EXPECT_EQ(count(got, R"(id="htmx-indicator")"), 1u);
  EXPECT_FALSE(contains(got, "stepper"));
  EXPECT_FALSE(contains(got, R"(slot="header")"));
}

TEST(AuthResult, TextsByKind) {
  const std::string close =
      R"html(</span> <wa-button variant="neutral" appearance="outlined" onclick="window.close()">Close</wa-button></div>)html";
  auto success = [&](std::string_view heading, std::string_view caption) {
    return styles() +
           R"(<div class="wa-stack wa-gap-l" style="text-align: center; padding: var(--wa-space-xl) 0;"><wa-icon name="circle-check" variant="solid" style="font-size: 64px; color: var(--wa-color-success);"></wa-icon> <span class="wa-heading-l">)" +
           std::string(heading) +
           R"(</span> <span class="wa-caption-m" style="color: var(--wa-color-neutral-500);">)" +
           std::string(caption) + close;
  };
  struct Case {
    std::string_view kind;
    std::string want;
  };
  const Case cases[] = {
      {"sign", success("Signed", "You can close this window.")},
      {"transaction", success("Sent", "Transaction ID: 0x8f4a2b1c...")},
      {"connect", success("Connected", "You can close this window.")},
      {"", success("Connected", "You can close this window.")},
      {"Sign", success("Connected", "You can close this window.")},
      {"<script>alert(1)</script>", success("Connected", "You can close this window.")},
  };
  for (const Case& c : cases) EXPECT_EQ(render(views::AuthResultSuccess(c.kind)), c.want) << c.kind;
  EXPECT_EQ(
      render(views::AuthResultDenied()),
      styles() +
          R"(<div class="wa-stack wa-gap-l" style="text-align: center; padding: var(--wa-space-xl) 0;"><wa-icon name="circle-x" variant="solid" style="font-size: 64px; color: var(--wa-color-danger);"></wa-icon> <span class="wa-heading-l">Cancelled</span> <span class="wa-caption-m" style="color: var(--wa-color-neutral-500);">No access was granted.)" +
          close);
}

}  // namespace
