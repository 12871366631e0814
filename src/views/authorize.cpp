/*
 * Renders the approval dialog as nested kit components: the page wraps a body, the body wraps the
 * swappable content, and that content writes styles, app header, tabs and footer buttons from one
 * AuthRequest. Builders that take a model return a closure holding a reference to it, so nothing
 * is written until the renderer runs the closure, and the request has to stay alive until then.
 * The footer buttons post an answer through htmx, and the response takes the place of everything
 * inside auth-content. Markup is split over writes that leave tags open for later ones, so their
 * order is the structure of the page.
 */
#include "views/authorize.h"

#include "kit/json.h"
#include "layouts/centered.h"
#include "views/step_frame.h"
#include "views_assets.h"

namespace views {

namespace {

// Avatar, name and address: the part both wallet selectors share.
void writeWalletIdentity(kit::Renderer& r, const models::WalletInfo& wallet) {
  // clang-format off
  r << R"h(<div class="wa-cluster wa-gap-s">
             <wa-avatar initials="T" style="--size: 36px;" aria-hidden="true"></wa-avatar>
             <div class="wa-stack wa-gap-0">
               <span class="wa-heading-s">)h"_html << wallet.Name << R"h(</span> <span
                 class="wallet-address">)h"_html << wallet.Address << R"h(</span>
             </div>
           </div>)h"_html;
  // clang-format on
}

// The label is kit::Html and so takes an _html literal, while the value is a plain text view;
// request data belong in the second slot.
void writeDetailRow(kit::Renderer& r, kit::Html label, std::string_view value) {
  // clang-format off
  r << R"h(<div class="tx-detail-row">
             <span class="tx-label">)h"_html << label << R"h(</span> <span
               class="tx-value">)h"_html << value << R"h(</span>
           </div>)h"_html;
  // clang-format on
}

// One side of the swap: what is paid (sent) or what is received.
void writeTokenRow(kit::Renderer& r, const models::TokenAmount& token, bool received) {
  // clang-format off
  r << R"h(<div class="wa-flank">
             <div class="wa-cluster wa-gap-s">
               <wa-avatar initials=")h"_html << token.Initials;
  // The avatar tag is still inside its initials attribute here, so each branch has to begin with
  // the closing quote. The branches differ in the background tint and in the "~" before a received
  // amount: "100" of "ABC" reads "100 ABC" when paid and "~100 ABC" when received.
  if (received) {
    r << R"h(" style="--size: 32px; background: var(--wa-color-primary-subtle);" aria-hidden="true"></wa-avatar>
               <div class="wa-stack wa-gap-0">
                 <span class="wa-heading-s">~)h"_html;
  } else {
    r << R"h(" style="--size: 32px; background: var(--wa-color-neutral-200);" aria-hidden="true"></wa-avatar>
               <div class="wa-stack wa-gap-0">
                 <span class="wa-heading-s">)h"_html;
  }
  r << token.Amount << " "_html << token.Symbol << R"h(</span> <span class="wa-caption-s"
                   style="color: var(--wa-color-neutral-500);">)h"_html << token.Symbol << R"h(</span>
               </div>
             </div>)h"_html;
  // The sign comes from the side of the swap, not from the data, so USD has to arrive unsigned:
  // "$250" becomes "-$250" in the danger colour when paid and "+$250" in the success colour when
  // received.
  if (received) {
    r << R"h(<span class="wa-caption-s" style="color: var(--wa-color-success);">+)h"_html;
  } else {
    r << R"h(<span class="wa-caption-s" style="color: var(--wa-color-danger);">-)h"_html;
  }
  r << token.USD << R"h(</span>
           </div>)h"_html;
  // clang-format on
}

// Begins with the styles again because the answer replaces everything inside auth-content,
// including the style block that AuthorizeContent wrote there; without them the result would lose
// the view's own rules.
void writeResult(kit::Renderer& r, bool approved, kit::Html heading, kit::Html caption) {
  // clang-format off
  r << authorizeStyles()
    << R"h(<div class="wa-stack wa-gap-l" style="text-align: center; padding: var(--wa-space-xl) 0;">)h"_html;
  // Both branches end inside an open heading span, which the shared tail after them fills and
  // closes. A new branch has to leave it open as well.
  if (approved) {
    r << R"h(<wa-icon name="circle-check" variant="solid"
               style="font-size: 64px; color: var(--wa-color-success);"></wa-icon> <span class="wa-heading-l">)h"_html;
  } else {
    r << R"h(<wa-icon name="circle-x" variant="solid"
               style="font-size: 64px; color: var(--wa-color-danger);"></wa-icon> <span class="wa-heading-l">)h"_html;
  }
  r << heading << R"h(</span> <span class="wa-caption-m"
               style="color: var(--wa-color-neutral-500);">)h"_html << caption << R"h(</span> <wa-button
               variant="neutral" appearance="outlined" onclick="window.close()">Close</wa-button>
           </div>)h"_html;
  // clang-format on
}

}  // namespace

// Order matters in the joined sheet: where selectors are equally specific, the later authorize
// rules win over the indicator rules.
kit::Component authorizeStyles() {
  return [](kit::Renderer& r) {
    r << "<style>"_html << assets::indicator_css << assets::authorize_css << "</style>"_html;
  };
}

// An inline script with a closure of its own, like the step scripts.
kit::Component tabScripts() { return stepScript(assets::authorize_tabs_js); }

kit::Component AppIdentityHeader(const models::AppInfo& app) {
  // Holds only a reference to the app, so the closure has to be rendered while the request it
  // belongs to is alive.
  return [&app](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="app-identity">
               <div class="app-logo">
                 <wa-icon name=")h"_html << app.LogoIcon << R"h("
                   style="font-size: 32px; color: var(--wa-color-primary);"></wa-icon>
               </div>
               <div class="wa-stack wa-gap-2xs wa-align-items-center">
                 <div class="app-name">
                   <span class="wa-heading-l">)h"_html << app.Name << "</span> "_html;
    // There is no else: an unverified app gets the same header without the badge, and the tags
    // left open above are closed afterwards in either case.
    if (app.Verified) {
      r << R"h(<wa-icon name="badge-check" variant="solid" class="verified-badge"></wa-icon>)h"_html;
    }
    r << R"h(</div>
             <span class="wa-caption-s"
               style="color: var(--wa-color-neutral-500);">)h"_html << app.Domain << R"h(</span>
           </div>
         </div>)h"_html;
    // clang-format on
  };
}

kit::Component WalletSelector(const models::WalletInfo& wallet, bool showBadge,
                              std::string_view badgeText) {
  // The wallet is held by reference and the badge text as a view, so both have to outlive the
  // render. The panels that use this render it in the statement that builds it and pass literals
  // for the text.
  return [&wallet, showBadge, badgeText](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wallet-selector">
               <div class="wa-flank">)h"_html;
    writeWalletIdentity(r, wallet);
    // SignPanel passes true and "Signing" and gets the badge; ConnectPanel passes false and gets
    // the chevron button. True with an empty text also falls to the chevron, which avoids a blank
    // badge.
    if (showBadge && !badgeText.empty()) {
      r << R"h(<wa-badge variant="neutral">)h"_html << badgeText << "</wa-badge>"_html;
    } else {
      r << R"h(<wa-button appearance="plain" variant="neutral">
                 <wa-icon name="chevron-down" label="Choose wallet"></wa-icon>
               </wa-button>)h"_html;
    }
    r << R"h(</div>
           </div>)h"_html;
    // clang-format on
  };
}

// Same frame and identity block as WalletSelector, but the right side holds the balance, so this
// form has neither badge nor chevron. The balance is written as it comes, with no unit added.
kit::Component WalletSelectorWithBalance(const models::WalletInfo& wallet) {
  return [&wallet](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wallet-selector">
               <div class="wa-flank">)h"_html;
    writeWalletIdentity(r, wallet);
    r << R"h(<div class="wa-stack wa-gap-0" style="text-align: right;">
               <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Balance</span> <span
                 class="wa-heading-s">)h"_html << wallet.Balance << R"h(</span>
             </div>
           </div>
         </div>)h"_html;
    // clang-format on
  };
}

// The variant becomes a second CSS class beside permission-icon, not a component attribute, so a
// new value needs a matching style rule to look different. ConnectPanel uses "read" and "write".
kit::Component PermissionItem(std::string_view icon, std::string_view variant,
                              std::string_view title, std::string_view description) {
  // Four views are the most a component's captures hold, so these are copied; a fifth text would
  // call for references to the caller's views, as in the longer dashboard rows.
  return [icon, variant, title, description](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="permission-item">
               <div class=")h"_html << kit::Classes{"permission-icon", variant} << R"h(">
                 <wa-icon name=")h"_html << icon << R"h("></wa-icon>
               </div>
               <div class="wa-stack wa-gap-0">
                 <span class="wa-heading-xs">)h"_html << title << R"h(</span> <span class="wa-caption-s"
                   style="color: var(--wa-color-neutral-500);">)h"_html << description << R"h(</span>
               </div>
             </div>)h"_html;
    // clang-format on
  };
}

// The permission list is fixed text, so it is the same for every app; only the wallet comes from
// the request. Each nested component is a temporary rendered within one output chain, which keeps
// what it refers to valid.
kit::Component ConnectPanel(const models::WalletInfo& wallet) {
  return [&wallet](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-m">)h"_html << WalletSelector(wallet, false, "")
      << R"h(<div class="wa-stack wa-gap-xs">
               <span class="wa-heading-s">This app wants to:</span>)h"_html
      << PermissionItem("eye", "read", "See your wallet address", "Your public address only")
      << PermissionItem("coins", "read", "See your balances", "Token amounts in your wallet")
      << PermissionItem("bell", "write", "Ask to send transactions", "You'll approve each one separately")
      << R"h(</div>
             <wa-callout variant="neutral">
               <wa-icon slot="icon" name="shield-check"></wa-icon>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">This app cannot:</span> <span
                   class="wa-caption-s">Spend your funds without asking you first.</span>
               </div>
             </wa-callout>
           </div>)h"_html;
    // clang-format on
  };
}

// The message and its hex form come in separately and neither is derived from the other, so the
// caller has to fill both from one message.
kit::Component SignPanel(const models::WalletInfo& wallet, std::string_view message,
                         std::string_view messageHex) {
  return [&wallet, message, messageHex](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-m">)h"_html << WalletSelector(wallet, true, "Signing")
      << R"h(<div class="wa-stack wa-gap-xs">
               <span class="wa-heading-s">You're signing this message:</span>
               <div class="tx-preview">)h"_html << message << R"h(</div>
             </div>
             <wa-callout variant="brand" appearance="filled">
               <wa-icon slot="icon" name="signature"></wa-icon>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">Free to sign</span> <span
                   class="wa-caption-s">No fees. This just proves you own this wallet.</span>
               </div>
             </wa-callout> )h"_html;
    // Drops the whole collapsible section, not only its content, so a request without hex leaves
    // no empty details box. The outer stack is closed after this in both cases.
    if (!messageHex.empty()) {
      r << R"h(<div class="raw-data-section">
                 <wa-details summary="Show technical details">
                   <div class="raw-data-content">)h"_html << messageHex << R"h(</div>
                 </wa-details>
               </div>)h"_html;
    }
    // clang-format on
    r << "</div>"_html;
  };
}

// The paid token goes first, then the arrow, then the received one. The bool given to
// writeTokenRow sets sign, tint and "~", so swapping the two rows without their flags would show a
// payment as income.
kit::Component TransactionCard(const models::TxDetails& tx) {
  return [&tx](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-card>
               <div class="wa-stack wa-gap-s">
                 <div class="wa-flank">
                   <span class="wa-heading-m">)h"_html << tx.Type << R"h(</span> <wa-badge
                     variant="warning">Waiting</wa-badge>
                 </div>
                 <wa-divider></wa-divider>
                 <div class="wa-stack wa-gap-s">)h"_html;
    writeTokenRow(r, tx.FromToken, false);
    r << R"h(<wa-icon name="arrow-down"
               style="align-self: center; color: var(--wa-color-neutral-400);"></wa-icon>)h"_html;
    writeTokenRow(r, tx.ToToken, true);
    r << R"h(</div>
           </div>
         </wa-card>)h"_html;
    // clang-format on
  };
}

// Rows are written even when a value is empty, so a missing fee leaves its label with a blank
// beside it. Fees and limit are ready-made texts; no arithmetic happens here.
kit::Component TransactionDetails(const models::TxDetails& tx) {
  return [&tx](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-2xs">)h"_html;
    // clang-format on
    writeDetailRow(r, "Network"_html, tx.Network);
    writeDetailRow(r, "Network fee"_html, tx.NetworkFee);
    writeDetailRow(r, "Max fee"_html, tx.MaxFee);
    writeDetailRow(r, "Price change limit"_html, tx.Slippage);
    r << "</div>"_html;
  };
}

kit::Component TransactionPanel(const models::WalletInfo& wallet,
                                const std::optional<models::TxDetails>& tx) {
  // Refers to the caller's optional itself, not to a copy. Passing a bare TxDetails would build a
  // temporary optional, which lasts only to the end of the calling expression, so the render has
  // to happen within it.
  return [&wallet, &tx](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-m">)h"_html << WalletSelectorWithBalance(wallet);
    // Reached for every request, since RequestTypeTabs writes all three panels whatever the kind.
    // When the request holds no transaction, the test leaves just the wallet with its balance; the
    // optional is dereferenced only inside this branch.
    if (tx) {
      r << TransactionCard(*tx) << " "_html << TransactionDetails(*tx)
        << R"h( <wa-callout variant="warning">
                  <wa-icon slot="icon" name="triangle-exclamation"></wa-icon>
                  <div class="wa-stack wa-gap-2xs">
                    <span class="wa-heading-xs">Large amount</span> <span
                      class="wa-caption-s">Please review the details carefully before confirming.</span>
                  </div>
                </wa-callout>
                <div class="raw-data-section">
                  <wa-details summary="Show technical details">
                    <div class="wa-stack wa-gap-s">)h"_html;
      // These two rows sit inside the collapsible section, apart from the network and fee rows
      // that stay in view.
      writeDetailRow(r, "Contract"_html, tx->Contract);
      writeDetailRow(r, "Function"_html, tx->Function);
      r << R"h(<div class="raw-data-content">)h"_html << tx->RawData << R"h(</div>
             </div>
           </wa-details>
         </div>)h"_html;
    }
    r << "</div>"_html;
    // clang-format on
  };
}

// The tab script is written after the closing group tag, so the tabs are already in the document
// when it runs during page load.
kit::Component RequestTypeTabs(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    const std::string& kind = req.Type;
    // An empty type counts as connect here, and the footer label and the success text treat it the
    // same way. Comparisons are case-sensitive, so "Sign" is an unknown kind.
    bool connect = kind == "connect" || kind.empty();
    // The release names the shown panel on the group; the tab's own flag is
    // the state it keeps itself.
    kit::Html shown = connect                 ? R"h( active="connect")h"_html
                      : kind == "sign"        ? R"h( active="sign")h"_html
                      : kind == "transaction" ? R"h( active="transaction")h"_html
                                              : ""_html;
    // The leading space belongs to the returned text, as it is written right behind a quoted
    // attribute. For "sign" the group names the sign panel and the sign tab gets the flag; for an
    // unknown kind both stay off, while all three panels are still written.
    auto active = [](bool on) { return on ? " active"_html : ""_html; };
    // clang-format off
    r << R"h(<wa-tab-group class="request-tabs" id="auth-tabs" without-scroll-controls)h"_html << shown << R"h(>
               <wa-tab panel="connect")h"_html << active(connect) << R"h(>
                 <div class="wa-cluster wa-gap-xs">
                   <wa-icon name="link"></wa-icon> <span>Connect</span>
                 </div>
               </wa-tab> <wa-tab panel="sign")h"_html << active(kind == "sign") << R"h(>
                 <div class="wa-cluster wa-gap-xs">
                   <wa-icon name="pen-nib"></wa-icon> <span>Sign</span>
                 </div>
               </wa-tab> <wa-tab panel="transaction")h"_html << active(kind == "transaction") << R"h(>
                 <div class="wa-cluster wa-gap-xs">
                   <wa-icon name="paper-plane"></wa-icon> <span>Transaction</span>
                 </div>
               </wa-tab>
               <wa-tab-panel name="connect">)h"_html << ConnectPanel(req.Wallet)
      << R"h(</wa-tab-panel> <wa-tab-panel name="sign">)h"_html << SignPanel(req.Wallet, req.Message, req.MessageHex)
      << R"h(</wa-tab-panel> <wa-tab-panel name="transaction">)h"_html << TransactionPanel(req.Wallet, req.Transaction)
      << R"h(</wa-tab-panel></wa-tab-group>)h"_html << tabScripts();
    // clang-format on
  };
}

// Only the label falls back: an empty or unknown kind reads "Allow", yet approve still posts the
// kind unchanged, so the receiver sees just what the request held. Both buttons aim at the same
// element, so either answer replaces the whole dialog.
kit::Component AuthFooterActions(std::string_view requestType) {
  return [requestType](kit::Renderer& r) {
    // The kind is written by the JSON encoder, never spliced in: htmx would run
    // an hx-vals text that begins with "js:" as script.
    kit::Html label = requestType == "sign"          ? "Sign"_html
                      : requestType == "transaction" ? "Confirm"_html
                                                     : "Allow"_html;
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-s">
               <div class="auth-actions">
                 <wa-button variant="neutral" appearance="outlined" id="deny-btn" hx-post="/authorize/deny"
                   hx-target="#auth-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">
                   <wa-icon slot="start" name="x"></wa-icon> Cancel
                 </wa-button> <wa-button variant="brand" id="approve-btn" hx-post="/authorize/approve"
                   hx-target="#auth-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator"
                   hx-vals=")h"_html << kit::JSONAttrObject{{"type", requestType}} << R"h(">
                   <wa-icon slot="start" name="check"></wa-icon> )h"_html << label << R"h(</wa-button>
               </div>
               <div style="text-align: center;">
                 <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">
                   <wa-icon name="lock" style="font-size: 12px;"></wa-icon> Protected by Teyo</span>
               </div>
             </div>)h"_html;
    // clang-format on
  };
}

// This is the part an answer replaces, so the footer buttons disappear with it and no button for a
// second answer remains once a result is shown.
kit::Component AuthorizeContent(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    // clang-format off
    r << authorizeStyles() << AppIdentityHeader(req.App) << "<wa-divider></wa-divider>"_html << RequestTypeTabs(req)
      << R"h(<footer slot="footer">)h"_html << AuthFooterActions(req.Type) << "</footer>"_html;
    // clang-format on
  };
}

namespace {

// The spinner, messages and busy script are siblings of auth-content, not children. Both buttons
// find the spinner by its id, and an inner swap leaves it in place; moved inside, it would vanish
// with the first result.
kit::Component authorizeBody(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div id="auth-content">)h"_html << AuthorizeContent(req) << R"h(</div>
             <div id="htmx-indicator" class="htmx-indicator"><wa-spinner></wa-spinner></div>)h"_html
      << stepMessages("Couldn't send your answer. Check your connection and try again."_html) << busyScripts();
    // clang-format on
  };
}

}  // namespace

kit::Component AuthorizePage(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    // Layout and body are built in the statement that renders them, which keeps the temporary body
    // component alive for as long as the layout needs it.
    r << layouts::CenteredCard("Authorize - Teyo", authorizeBody(req));
  };
}

kit::Component AuthResultSuccess(std::string_view actionType) {
  return [actionType](kit::Renderer& r) {
    // Exact match, like the tabs and the footer: "sign" and "transaction" have texts of their own,
    // and anything else, the empty kind included, ends as "Connected".
    if (actionType == "sign") {
      writeResult(r, true, "Signed"_html, "You can close this window."_html);
    } else if (actionType == "transaction") {
      writeResult(r, true, "Sent"_html, "Transaction ID: 0x8f4a2b1c..."_html);
    } else {
      writeResult(r, true, "Connected"_html, "You can close this window."_html);
    }
  };
}

kit::Component AuthResultDenied() {
  return [](kit::Renderer& r) {
    // A refusal reads the same for every kind, so the component takes no argument. False picks the
    // cross icon in the danger colour.
    writeResult(r, false, "Cancelled"_html, "No access was granted."_html);
  };
}

}  // namespace views
