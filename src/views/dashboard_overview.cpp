/*
 * Builds the markup of the dashboard's first view: balance figures, a portfolio chart, token and
 * transaction lists, and a card of accounts. OverviewPanel drives the rest, turning each token
 * into a TokenRow and each transaction into a TransactionTableRow, then adding
 * ConnectedAccountsCard below them. The first three draw on the caller's dashboard data, which
 * their lambdas hold by reference until they are rendered. The accounts come instead from a
 * constant table in this file, passed field by field to AccountCard.
 */
#include "components/charts.h"
#include "components/drawers.h"
#include "views/dashboard.h"
#include "views/dashboard_parts.h"

namespace views {
namespace {

// One row of kAccounts. The text fields are views that own nothing, so they need text that
// outlives the row, such as literals. color holds a CSS value alone, without a property name or
// semicolon, because AccountCard writes those around it.
struct Account {
  std::string_view initials, name, address, color;
  bool active;
};
// Tiles appear in the order given here. Only the row marked active gets the "Active" badge; the
// other two get an options button in its place. The table lasts for the whole run, and AccountCard
// relies on that when it keeps references to these fields.
constexpr Account kAccounts[] = {
    {"M", "Main Wallet", "teyo1x9f...7k2m", "var(--wa-color-primary)", true},
    {"T", "Trading", "teyo1k4m...9p3q", "var(--wa-color-neutral-400)", false},
    {"S", "Savings", "teyo1r7t...2w8x", "var(--wa-color-neutral-400)", false},
};

// An account tile's box: streamed on its own, as it is longer than a line.
constexpr kit::Html kAccountTileStyle =
    R"h(padding: var(--wa-space-s); background: var(--wa-color-surface-alt); border-radius: var(--wa-radius-m);)h"_html;

}  // namespace

// The lambda keeps a reference to data, so the DashboardData must outlive the component.
// TotalBalance goes into the value attribute of a number formatter, which adds the dollar sign and
// separators itself, so it must be a plain number such as 1234.5. Change24h is shown just as it
// comes and must bring its own sign and unit.
kit::Component OverviewPanel(const models::DashboardData& data) {
  return [&data](kit::Renderer& r) {
    // Has to come first: it opens the header and the row that the next literal fills with buttons
    // and closes. The buttons only name a drawer in data-drawer-open ("receive", "send" or
    // "swap"); no code here opens one.
    dashboard_parts::openPanelHeader(r, "Overview"_html, "All assets across all networks"_html);
    // clang-format off
    r << R"h(<div class="quick-actions">
               <wa-button variant="neutral" appearance="outlined" size="s" data-drawer-open="receive">
                 <wa-icon slot="start" name="arrow-down"></wa-icon> Receive</wa-button> <wa-button
                 variant="neutral" appearance="outlined" size="s" data-drawer-open="send">
                 <wa-icon slot="start" name="arrow-up"></wa-icon> Send</wa-button> <wa-button variant="brand"
                 size="s" data-drawer-open="swap">
                 <wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon> Swap</wa-button>
             </div>
           </div>
         </header>
         <div class="wa-grid stats-grid">
           <wa-card class="stat-card">
             <div class="wa-flank">
               <wa-avatar shape="rounded" style="background: var(--wa-color-primary-subtle);">
                 <wa-icon slot="icon" name="wallet" style="color: var(--wa-color-primary);"></wa-icon>
               </wa-avatar>
               <div class="wa-stack wa-gap-3xs">
                 <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">Total Balance</span>
                 <span class="wa-cluster wa-gap-xs">
                   <span class="wa-heading-2xl">
                     <wa-format-number type="currency" currency="USD"
                       value=")h"_html << data.TotalBalance << R"h(" lang="en-US">
                     </wa-format-number>
                   </span> <wa-badge variant="success" pill>
                     <wa-icon name="arrow-trend-up"></wa-icon> +2.4%</wa-badge>
                 </span>
               </div>
             </div>
           </wa-card>
           <wa-card class="stat-card">
             <div class="wa-flank">
               <wa-avatar shape="rounded" style="background: var(--wa-color-success-subtle);">
                 <wa-icon slot="icon" name="chart-line" style="color: var(--wa-color-success);"></wa-icon>
               </wa-avatar>
               <div class="wa-stack wa-gap-3xs">
                 <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">24h Change</span>
                 <span class="wa-heading-2xl"
                   style="color: var(--wa-color-success);">)h"_html << data.Change24h << R"h(</span>
               </div>
             </div>
           </wa-card>
         </div>
         <!-- Portfolio Performance Chart -->
         <wa-card style="margin-bottom: var(--wa-space-l);">
           <div slot="header" class="wa-flank">
             <span class="wa-heading-m">Portfolio Performance</span> <span class="wa-caption-xs"
               style="color: var(--wa-color-neutral-500);">Asset allocation over time</span> <wa-radio-group
               value="1w" orientation="horizontal" label="Time range" class="label-hidden">
               <wa-radio value="1d" appearance="button">1D</wa-radio>
               <wa-radio value="1w" appearance="button">1W</wa-radio>
               <wa-radio value="1m" appearance="button">1M</wa-radio>
               <wa-radio value="1y" appearance="button">1Y</wa-radio>
             </wa-radio-group>
           </div>)h"_html << components::StackedAreaChart("portfolio-chart", data.PortfolioChart) << R"h(</wa-card>
         <div class="wa-grid" style="--min-column-size: 360px; gap: var(--wa-space-l);">
           <wa-card>
             <div slot="header" class="wa-flank">
               <span class="wa-heading-m">Token Balances</span> <wa-button appearance="plain" size="s">
                 <wa-icon slot="start" name="plus"></wa-icon> Add Token</wa-button>
             </div>)h"_html;
    // clang-format on
    for (const models::Token& t : data.Tokens) r << TokenRow(t);
    // clang-format off
    r << R"h(</wa-card>
             <wa-card>
               <div slot="header" class="wa-flank">
                 <span class="wa-heading-m">Recent Transactions</span> <wa-button appearance="plain"
                   size="s">View All</wa-button>
               </div>
               <table class="tx-table">
                 <thead>
                   <tr>
                     <th>Type</th>
                     <th>Asset</th>
                     <th>Amount</th>
                     <th>Date</th>
                     <th></th>
                   </tr>
                 </thead>
                 <tbody>)h"_html;
    // clang-format on
    for (const models::Transaction& tx : data.Transactions) r << TransactionTableRow(tx);
    // Ends the table, its card and the two-card grid in that order, the reverse of how they were
    // opened. The accounts card is streamed after the grid is closed, so it stands below both
    // lists and not as a third cell.
    r << "</tbody></table></wa-card></div>"_html << ConnectedAccountsCard();
  };
}

// The lambda refers to the token itself. OverviewPanel loops by reference, so this is the element
// in data.Tokens and not a copy that would end with the loop step. Color lands inside a style
// attribute and so goes through kit::StylePart; the text around it supplies "background: " and the
// semicolon, which leaves the token to give a bare CSS value.
kit::Component TokenRow(const models::Token& token) {
  return [&token](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="token-row">
               <div class="token-info">
                 <wa-avatar aria-hidden="true" initials=")h"_html << token.Initials << R"h("
                   style="--size: 40px; background: )h"_html << kit::StylePart{token.Color} << R"h(;"></wa-avatar>
                 <div class="wa-stack wa-gap-0">
                   <span class="wa-heading-s">)h"_html << token.Name << R"h(</span>
                   <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500);">)h"_html << token.Symbol << R"h(</span>
                 </div>
               </div>
               <div class="token-balance">
                 <div class="wa-stack wa-gap-0" style="align-items: flex-end;">
                   <span class="wa-heading-s">)h"_html << token.Balance << R"h(</span>
                   <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500);">)h"_html << token.Value << R"h(</span>
                 </div>
               </div>
               <div class="token-actions">
                 <wa-dropdown>
                   <wa-button appearance="plain" slot="trigger">
                     <wa-icon name="ellipsis-vertical" label="Actions"></wa-icon>
                   </wa-button>
                   <wa-dropdown-item>
                     <wa-icon slot="icon" name="arrow-up"></wa-icon>Send</wa-dropdown-item>
                   <wa-dropdown-item>
                     <wa-icon slot="icon" name="arrow-down"></wa-icon>Receive</wa-dropdown-item>
                   <wa-dropdown-item>
                     <wa-icon slot="icon" name="arrow-right-arrow-left"></wa-icon>Swap</wa-dropdown-item>
                 </wa-dropdown>
               </div>
             </div>)h"_html;
    // clang-format on
  };
}

// Returns a whole declaration, with property name and semicolon, so the caller can use it as the
// full style attribute. The views refer to literals and never expire. The colour follows the flag
// alone, not the transaction's type, so a swap can be shown in either colour.
std::string_view txAmountStyle(bool positive) {
  return positive ? "color: var(--wa-color-success);" : "color: var(--wa-color-danger);";
}

// Writes five cells to match the five headings in OverviewPanel, the last of which is blank and
// stands over the copy button. A column added or removed in one place must be changed in the other
// too. tx is held by reference and must live until the row is rendered.
kit::Component TransactionTableRow(const models::Transaction& tx) {
  return [&tx](kit::Renderer& r) {
    // Swap is the fallback, not a tested case: an empty Type, or a word other than "receive" and
    // "send", keeps this label. The type is still added as a class of its own, so "receive" gives
    // the span both tx-type and receive. The label is a kit::Html because it carries an icon as
    // well as text.
    kit::Html icon = R"h(<wa-icon name="arrow-right-arrow-left"></wa-icon> Swap)h"_html;
    if (tx.Type == "receive") {
      icon = R"h(<wa-icon name="arrow-down"></wa-icon> Receive)h"_html;
    } else if (tx.Type == "send") {
      icon = R"h(<wa-icon name="arrow-up"></wa-icon> Send)h"_html;
    }
    // Both texts are clean and end with ";", so this is the kit's style rule.
    const kit::StylePart amountStyle{txAmountStyle(tx.Positive)};
    // clang-format off
    r << R"h(<tr>
               <td>
                 <span class=")h"_html << kit::Classes{"tx-type", std::string_view(tx.Type)}
                   << R"h(">)h"_html << icon << R"h(</span>
               </td>
               <td>)h"_html << tx.Asset << R"h(</td>
               <td>
                 <div class="wa-stack wa-gap-0">
                   <span style=")h"_html << amountStyle << R"h(">)h"_html << tx.Amount << R"h(</span>
                   <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500);">)h"_html << tx.USD << R"h(</span>
                 </div>
               </td>
               <td>
                 <div class="wa-stack wa-gap-0">
                   <span>)h"_html << tx.Date << R"h(</span>
                   <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500);">)h"_html << tx.Time << R"h(</span>
                 </div>
               </td>
               <td>
                 <wa-copy-button value=")h"_html << tx.Hash << R"h(" copy-label="Copy hash"></wa-copy-button>
               </td>
             </tr>)h"_html;
    // clang-format on
  };
}

// Captures nothing, as its rows come from a constant table, so the component can be kept and
// rendered at any time.
kit::Component ConnectedAccountsCard() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-card style="margin-top: var(--wa-space-xl);">
               <div slot="header" class="wa-flank">
                 <span class="wa-heading-m">Connected Accounts</span> <wa-button appearance="plain" size="s">
                   <wa-icon slot="start" name="plus"></wa-icon> Create</wa-button>
               </div>
               <div class="wa-grid" style="--min-column-size: 280px;">)h"_html;
    // clang-format on
    for (const Account& a : kAccounts) {
      // Passes the fields of the table entry itself. Because a is a reference, what AccountCard
      // keeps points into kAccounts and not at something local to the loop.
      r << AccountCard(a.initials, a.name, a.address, a.color, a.active);
    }
    r << "</div></wa-card>"_html;
  };
}

// The four texts are taken by reference and held that way, so the string_view objects must outlive
// the component, not just the characters they point at. A temporary view, such as one made from a
// literal in the call, lasts only to the end of that full expression.
kit::Component AccountCard(const std::string_view& initials, const std::string_view& name,
                           const std::string_view& address, const std::string_view& color,
                           bool active) {
  // Capturing a reference parameter by reference binds to the caller's object, so the four views
  // remain usable after AccountCard returns. active is an ordinary parameter that ends with the
  // call, so it must be copied.
  return [&initials, &name, &address, &color, active](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-flank" style=")h"_html << kAccountTileStyle << R"h(">
               <div class="wa-cluster wa-gap-s">
                 <wa-avatar aria-hidden="true" initials=")h"_html << initials << R"h("
                   style="--size: 40px; background: )h"_html << kit::StylePart{color} << R"h(;"></wa-avatar>
                 <div class="wa-stack wa-gap-0">
                   <span class="wa-heading-s">)h"_html << name << R"h(</span>
                   <span class="address-mono">)h"_html << address << R"h(</span>
                 </div>
               </div>)h"_html;
    // clang-format on
    if (active) {
      // Exactly one of the two branches writes, which gives the outer row its second child beside
      // the avatar and text.
      r << R"h(<wa-badge variant="success" pill>Active</wa-badge>)h"_html;
    } else {
      // clang-format off
      r << R"h(<wa-button appearance="plain">
                 <wa-icon name="ellipsis-vertical" label="Options"></wa-icon>
               </wa-button>)h"_html;
      // clang-format on
    }
    // Closes the outer row, which was left open so that the badge or button falls inside it.
    r << "</div>"_html;
  };
}

}  // namespace views
