// The request approval view: who asks, one tab per request kind, Cancel and
// approve; and the two results that replace it.
#pragma once

#include <optional>
#include <string_view>

#include "kit/kit.h"
#include "models/auth.h"

namespace views {

// The whole document: `auth-content` with AuthorizeContent, then the spinner
// and the script that keeps the content inert while an answer is on its way.
kit::Component AuthorizePage(const models::AuthRequest& req);
// Styles, identity header, tabs and the footer actions (all inside `auth-content`).
kit::Component AuthorizeContent(const models::AuthRequest& req);
kit::Component AppIdentityHeader(const models::AppInfo& app);
// Three tabs and three panels for every kind; "connect" (or empty), "sign" and
// "transaction" (exact) mark their tab active, any other kind none.
kit::Component RequestTypeTabs(const models::AuthRequest& req);
kit::Component ConnectPanel(const models::WalletInfo& wallet);
kit::Component SignPanel(const models::WalletInfo& wallet, std::string_view message,
                         std::string_view messageHex);
kit::Component TransactionPanel(const models::WalletInfo& wallet,
                                const std::optional<models::TxDetails>& tx);
// The badge shows when `showBadge` and `badgeText` is not empty, else the chevron.
kit::Component WalletSelector(const models::WalletInfo& wallet, bool showBadge,
                              std::string_view badgeText);
kit::Component WalletSelectorWithBalance(const models::WalletInfo& wallet);
kit::Component PermissionItem(std::string_view icon, std::string_view variant,
                              std::string_view title, std::string_view description);
kit::Component TransactionCard(const models::TxDetails& tx);
kit::Component TransactionDetails(const models::TxDetails& tx);
// Cancel and approve; approve posts `{"type": requestType}` from its hx-vals.
kit::Component AuthFooterActions(std::string_view requestType);
kit::Component tabScripts();
kit::Component authorizeStyles();

// The answer to approve: "Signed", "Sent" or "Connected" by exact kind.
kit::Component AuthResultSuccess(std::string_view actionType);
// The answer to Cancel.
kit::Component AuthResultDenied();

}  // namespace views
