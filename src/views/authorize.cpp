#include "views/authorize.h"

#include "kit/json.h"
#include "layouts/centered.h"
#include "views/step_frame.h"
#include "views_assets.h"

namespace views {

namespace {

// Avatar, name and address: the part both wallet selectors share.
void writeWalletIdentity(kit::Renderer& r, const models::WalletInfo& wallet) {
  r << R"(
      <div class="wa-cluster wa-gap-s">
        <wa-avatar initials="T" style="--size: 36px;" aria-hidden="true"></wa-avatar>
        <div class="wa-stack wa-gap-0">
          <span class="wa-heading-s">)"_html
    << wallet.Name << R"(</span> <span class="wallet-address">)"_html << wallet.Address
    << R"(</span>
        </div>
      </div>)"_html;
}

void writeDetailRow(kit::Renderer& r, kit::Html label, std::string_view value) {
  r << R"(
      <div class="tx-detail-row">
        <span class="tx-label">)"_html
    << label << R"(</span> <span class="tx-value">)"_html << value << R"(</span>
      </div>)"_html;
}

// One side of the swap: what is paid (sent) or what is received.
void writeTokenRow(kit::Renderer& r, const models::TokenAmount& token, bool received) {
  r << R"(
      <div class="wa-flank">
        <div class="wa-cluster wa-gap-s">
          <wa-avatar initials=")"_html
    << token.Initials
    << (received
            ? R"(" style="--size: 32px; background: var(--wa-color-primary-subtle);" aria-hidden="true"></wa-avatar>
                     <div class="wa-stack wa-gap-0">
                       <span class="wa-heading-s">~)"_html
            : R"(" style="--size: 32px; background: var(--wa-color-neutral-200);" aria-hidden="true"></wa-avatar>
                     <div class="wa-stack wa-gap-0">
                       <span class="wa-heading-s">)"_html)
    << token.Amount << " "_html << token.Symbol
    << R"(</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">)"_html
    << token.Symbol
    << (received ? R"(</span>
                     </div>
                   </div>
                   <span class="wa-caption-s" style="color: var(--wa-color-success);">+)"_html
                 : R"(</span>
                     </div>
                   </div>
                   <span class="wa-caption-s" style="color: var(--wa-color-danger);">-)"_html)
    << token.USD << R"(</span>
      </div>)"_html;
}

void writeResult(kit::Renderer& r, bool approved, kit::Html heading, kit::Html caption) {
  r << authorizeStyles() << R"(
      <div class="wa-stack wa-gap-l" style="text-align: center; padding: var(--wa-space-xl) 0;">)"_html
    << (approved ? R"(
        <wa-icon name="circle-check" variant="solid")"
                   R"( style="font-size: 64px; color: var(--wa-color-success);"></wa-icon>)"_html
                 : R"(
        <wa-icon name="circle-x" variant="solid")"
                   R"( style="font-size: 64px; color: var(--wa-color-danger);"></wa-icon>)"_html)
    << R"( <span class="wa-heading-l">)"_html << heading
    << R"(</span> <span class="wa-caption-m" style="color: var(--wa-color-neutral-500);">)"_html
    << caption
    << R"html(</span> <wa-button variant="neutral" appearance="outlined" onclick="window.close()">)html"
       R"html(Close</wa-button>
      </div>)html"_html;
}

}  // namespace

kit::Component authorizeStyles() {
  return [](kit::Renderer& r) {
    r << "<style>"_html << assets::indicator_css << assets::authorize_css << "</style>"_html;
  };
}

// An inline script with a closure of its own, like the step scripts.
kit::Component tabScripts() { return stepScript(assets::authorize_tabs_js); }

kit::Component AppIdentityHeader(const models::AppInfo& app) {
  return [&app](kit::Renderer& r) {
    r << R"(
        <div class="app-identity">
          <div class="app-logo">
            <wa-icon name=")"_html
      << app.LogoIcon << R"(" style="font-size: 32px; color: var(--wa-color-primary);"></wa-icon>
          </div>
          <div class="wa-stack wa-gap-2xs wa-align-items-center">
            <div class="app-name">
              <span class="wa-heading-l">)"_html
      << app.Name << "</span> "_html;
    if (app.Verified) {
      r << R"(<wa-icon name="badge-check" variant="solid" class="verified-badge"></wa-icon>)"_html;
    }
    r << R"(
            </div>
            <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">)"_html
      << app.Domain << R"(</span>
          </div>
        </div>)"_html;
  };
}

kit::Component WalletSelector(const models::WalletInfo& wallet, bool showBadge,
                              std::string_view badgeText) {
  return [&wallet, showBadge, badgeText](kit::Renderer& r) {
    r << R"(
        <div class="wallet-selector">
          <div class="wa-flank">)"_html;
    writeWalletIdentity(r, wallet);
    if (showBadge && !badgeText.empty()) {
      r << R"(<wa-badge variant="neutral">)"_html << badgeText << "</wa-badge>"_html;
    } else {
      r << R"(
            <wa-button appearance="plain" variant="neutral">
              <wa-icon name="chevron-down" label="Choose wallet"></wa-icon>
            </wa-button>)"_html;
    }
    r << R"(
          </div>
        </div>)"_html;
  };
}

kit::Component WalletSelectorWithBalance(const models::WalletInfo& wallet) {
  return [&wallet](kit::Renderer& r) {
    r << R"(
        <div class="wallet-selector">
          <div class="wa-flank">)"_html;
    writeWalletIdentity(r, wallet);
    r << R"(
            <div class="wa-stack wa-gap-0" style="text-align: right;">
              <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Balance</span>)"
         R"( <span class="wa-heading-s">)"_html
      << wallet.Balance << R"(</span>
            </div>
          </div>
        </div>)"_html;
  };
}

kit::Component PermissionItem(std::string_view icon, std::string_view variant,
                              std::string_view title, std::string_view description) {
  return [icon, variant, title, description](kit::Renderer& r) {
    r << R"(
        <div class="permission-item">
          <div class=")"_html
      << kit::Classes{"permission-icon", variant} << R"(">
            <wa-icon name=")"_html
      << icon << R"("></wa-icon>
          </div>
          <div class="wa-stack wa-gap-0">
            <span class="wa-heading-xs">)"_html
      << title
      << R"(</span> <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">)"_html
      << description << R"(</span>
          </div>
        </div>)"_html;
  };
}

kit::Component ConnectPanel(const models::WalletInfo& wallet) {
  return [&wallet](kit::Renderer& r) {
    r << R"(<div class="wa-stack wa-gap-m">)"_html << WalletSelector(wallet, false, "") << R"(
          <div class="wa-stack wa-gap-xs">
            <span class="wa-heading-s">This app wants to:</span>)"_html
      << PermissionItem("eye", "read", "See your wallet address", "Your public address only")
      << PermissionItem("coins", "read", "See your balances", "Token amounts in your wallet")
      << PermissionItem("bell", "write", "Ask to send transactions",
                        "You'll approve each one separately")
      << R"(
          </div>
          <wa-callout variant="neutral">
            <wa-icon slot="icon" name="shield-check"></wa-icon>
            <div class="wa-stack wa-gap-2xs">
              <span class="wa-heading-xs">This app cannot:</span>)"
         R"( <span class="wa-caption-s">Spend your funds without asking you first.</span>
            </div>
          </wa-callout>
        </div>)"_html;
  };
}

kit::Component SignPanel(const models::WalletInfo& wallet, std::string_view message,
                         std::string_view messageHex) {
  return [&wallet, message, messageHex](kit::Renderer& r) {
    r << R"(<div class="wa-stack wa-gap-m">)"_html << WalletSelector(wallet, true, "Signing") << R"(
          <div class="wa-stack wa-gap-xs">
            <span class="wa-heading-s">You're signing this message:</span>
            <div class="tx-preview">)"_html
      << message
      << R"(</div>
          </div>
          <wa-callout variant="brand" appearance="filled">
            <wa-icon slot="icon" name="signature"></wa-icon>
            <div class="wa-stack wa-gap-2xs">
              <span class="wa-heading-xs">Free to sign</span>)"
         R"( <span class="wa-caption-s">No fees. This just proves you own this wallet.</span>
            </div>
          </wa-callout> )"_html;
    if (!messageHex.empty()) {
      r << R"(
          <div class="raw-data-section">
            <wa-details summary="Show technical details">
              <div class="raw-data-content">)"_html
        << messageHex << R"(</div>
            </wa-details>
          </div>)"_html;
    }
    r << "</div>"_html;
  };
}

kit::Component TransactionCard(const models::TxDetails& tx) {
  return [&tx](kit::Renderer& r) {
    r << R"(
        <wa-card>
          <div class="wa-stack wa-gap-s">
            <div class="wa-flank">
              <span class="wa-heading-m">)"_html
      << tx.Type << R"(</span> <wa-badge variant="warning">Waiting</wa-badge>
            </div>
            <wa-divider></wa-divider>
            <div class="wa-stack wa-gap-s">)"_html;
    writeTokenRow(r, tx.FromToken, false);
    r << R"(
              <wa-icon name="arrow-down")"
         R"( style="align-self: center; color: var(--wa-color-neutral-400);"></wa-icon>)"_html;
    writeTokenRow(r, tx.ToToken, true);
    r << R"(
            </div>
          </div>
        </wa-card>)"_html;
  };
}

kit::Component TransactionDetails(const models::TxDetails& tx) {
  return [&tx](kit::Renderer& r) {
    r << R"(<div class="wa-stack wa-gap-2xs">)"_html;
    writeDetailRow(r, "Network"_html, tx.Network);
    writeDetailRow(r, "Network fee"_html, tx.NetworkFee);
    writeDetailRow(r, "Max fee"_html, tx.MaxFee);
    writeDetailRow(r, "Price change limit"_html, tx.Slippage);
    r << "</div>"_html;
  };
}

kit::Component TransactionPanel(const models::WalletInfo& wallet,
                                const std::optional<models::TxDetails>& tx) {
  return [&wallet, &tx](kit::Renderer& r) {
    r << R"(<div class="wa-stack wa-gap-m">)"_html << WalletSelectorWithBalance(wallet);
    if (tx) {
      r << TransactionCard(*tx) << " "_html << TransactionDetails(*tx)
        << R"( <wa-callout variant="warning">
            <wa-icon slot="icon" name="triangle-exclamation"></wa-icon>
            <div class="wa-stack wa-gap-2xs">
              <span class="wa-heading-xs">Large amount</span>)"
           R"( <span class="wa-caption-s">Please review the details carefully before confirming.</span>
            </div>
          </wa-callout>
          <div class="raw-data-section">
            <wa-details summary="Show technical details">
              <div class="wa-stack wa-gap-s">)"_html;
      writeDetailRow(r, "Contract"_html, tx->Contract);
      writeDetailRow(r, "Function"_html, tx->Function);
      r << R"(
                <div class="raw-data-content">)"_html
        << tx->RawData << R"(</div>
              </div>
            </wa-details>
          </div>)"_html;
    }
    r << "</div>"_html;
  };
}

kit::Component RequestTypeTabs(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    const std::string& kind = req.Type;
    bool connect = kind == "connect" || kind.empty();
    // The release names the shown panel on the group; the tab's own flag is
    // the state it keeps itself.
    kit::Html shown = connect                 ? R"( active="connect")"_html
                      : kind == "sign"        ? R"( active="sign")"_html
                      : kind == "transaction" ? R"( active="transaction")"_html
                                              : ""_html;
    r << R"(
        <wa-tab-group class="request-tabs" id="auth-tabs" without-scroll-controls)"_html
      << shown << R"(>
          <wa-tab panel="connect")"_html
      << (connect ? " active"_html : ""_html) << R"(>
            <div class="wa-cluster wa-gap-xs"><wa-icon name="link"></wa-icon> <span>Connect</span></div>
          </wa-tab> <wa-tab panel="sign")"_html
      << (kind == "sign" ? " active"_html : ""_html) << R"(>
            <div class="wa-cluster wa-gap-xs"><wa-icon name="pen-nib"></wa-icon> <span>Sign</span></div>
          </wa-tab> <wa-tab panel="transaction")"_html
      << (kind == "transaction" ? " active"_html : ""_html) << R"(>
            <div class="wa-cluster wa-gap-xs"><wa-icon name="paper-plane"></wa-icon> <span>Transaction</span></div>
          </wa-tab>
          <wa-tab-panel name="connect">)"_html
      << ConnectPanel(req.Wallet) << R"(</wa-tab-panel> <wa-tab-panel name="sign">)"_html
      << SignPanel(req.Wallet, req.Message, req.MessageHex)
      << R"(</wa-tab-panel> <wa-tab-panel name="transaction">)"_html
      << TransactionPanel(req.Wallet, req.Transaction) << R"(</wa-tab-panel>
        </wa-tab-group>)"_html
      << tabScripts();
  };
}

kit::Component AuthFooterActions(std::string_view requestType) {
  return [requestType](kit::Renderer& r) {
    // The kind is written by the JSON encoder, never spliced in: htmx would run
    // an hx-vals text that begins with "js:" as script.
    kit::Html label = requestType == "sign"          ? "Sign"_html
                      : requestType == "transaction" ? "Confirm"_html
                                                     : "Allow"_html;
    r << R"(
        <div class="wa-stack wa-gap-s">
          <div class="auth-actions">
            <wa-button variant="neutral" appearance="outlined" id="deny-btn" hx-post="/authorize/deny")"
         R"( hx-target="#auth-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator">
              <wa-icon slot="start" name="x"></wa-icon> Cancel
            </wa-button> <wa-button variant="brand" id="approve-btn" hx-post="/authorize/approve")"
         R"( hx-target="#auth-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")"
         R"( hx-vals=")"_html
      << kit::JSONAttrObject{{"type", requestType}} << R"(">
              <wa-icon slot="start" name="check"></wa-icon> )"_html
      << label
      << R"(</wa-button>
          </div>
          <div style="text-align: center;">
            <span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">)"
         R"(<wa-icon name="lock" style="font-size: 12px;"></wa-icon> Protected by Teyo</span>
          </div>
        </div>)"_html;
  };
}

kit::Component AuthorizeContent(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    r << authorizeStyles() << AppIdentityHeader(req.App) << "<wa-divider></wa-divider>"_html
      << RequestTypeTabs(req) << R"(<footer slot="footer">)"_html << AuthFooterActions(req.Type)
      << "</footer>"_html;
  };
}

namespace {

kit::Component authorizeBody(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    r << R"(<div id="auth-content">)"_html << AuthorizeContent(req) << R"(
        </div>
        <div id="htmx-indicator" class="htmx-indicator"><wa-spinner></wa-spinner></div>)"_html
      << stepMessages("Couldn't send your answer. Check your connection and try again."_html)
      << busyScripts();
  };
}

}  // namespace

kit::Component AuthorizePage(const models::AuthRequest& req) {
  return [&req](kit::Renderer& r) {
    r << layouts::CenteredCard("Authorize - Teyo", authorizeBody(req));
  };
}

kit::Component AuthResultSuccess(std::string_view actionType) {
  return [actionType](kit::Renderer& r) {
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
    writeResult(r, false, "Cancelled"_html, "No access was granted."_html);
  };
}

}  // namespace views
