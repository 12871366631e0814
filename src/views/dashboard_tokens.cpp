/*
 * Builds the markup of the token tab: a header, two summary cards, a search box and a table.
 * TokensPanel writes the frame and the column headings, then streams one TokenTableRow for each
 * token between the opening and closing of the table body. Both lambdas hold their models by
 * reference and read them when rendered. The rows depend on the vector, while the figures in the
 * summary cards are fixed text.
 */
#include "components/drawers.h"
#include "views/dashboard.h"
#include "views/dashboard_parts.h"

namespace views {
namespace {

// Starts with a space on purpose: it is streamed straight after the heading's text, so "Asset" and
// the icon would otherwise touch. It follows the four headings that have the sortable class;
// Network and the blank last one go without.
constexpr kit::Html kSortIcon =
    R"h( <wa-icon name="sort" style="font-size: 10px; margin-left: 4px;"></wa-icon>)h"_html;

}  // namespace

// The vector must outlive the component, and its elements must not move while the rows are being
// written, since each row refers to its token in place. Rows come out in the vector's order, as no
// sorting is done here.
kit::Component TokensPanel(const std::vector<models::Token>& tokens) {
  return [&tokens](kit::Renderer& r) {
    dashboard_parts::openPanelHeader(r, "Tokens"_html,
                                     "All crypto assets across Teyo networks"_html);
    // clang-format off
    r << R"h(<div class="wa-cluster wa-gap-s">
               <wa-button variant="neutral" appearance="outlined" size="s">
                 <wa-icon slot="start" name="plus"></wa-icon> Import Token</wa-button> <wa-button
                 variant="brand" size="s">
                 <wa-icon slot="start" name="arrow-right-arrow-left"></wa-icon> Swap</wa-button>
             </div>
           </div>
         </header>
         <div class="wa-grid stats-grid">
           <wa-card class="stat-card">
             <div class="wa-stack wa-gap-xs">
               <span class="wa-caption-xs"
                 style="color: var(--wa-color-neutral-500);">Portfolio Value</span> <span
                 class="wa-heading-2xl">
                 <wa-format-number type="currency" currency="USD" value="12847.32"
                   lang="en-US"></wa-format-number>
               </span> <span class="wa-caption-s change-positive">
                 <wa-icon name="arrow-trend-up"
                   style="font-size: 12px;"></wa-icon> +$302.18 (2.4%) today</span>
             </div>
           </wa-card> <wa-card class="stat-card">
             <div class="wa-stack wa-gap-xs">
               <span class="wa-caption-xs"
                 style="color: var(--wa-color-neutral-500);">Total Assets</span> <span
                 class="wa-heading-2xl">7</span> <span class="wa-caption-s"
                 style="color: var(--wa-color-neutral-500);">across 3 networks</span>
             </div>
           </wa-card>
         </div>
         <wa-card>
           <div class="filter-bar">
             <wa-input placeholder="Search tokens..." size="s" style="width: 200px;"
               label="Search tokens" class="label-hidden">
               <wa-icon slot="start" name="magnifying-glass"></wa-icon>
             </wa-input>
           </div>
           <table class="tokens-table">
             <thead>
               <tr>
                 <th class="sortable">Asset)h"_html << kSortIcon << R"h(</th><th>Network</th><th
                   class="sortable">24h Change)h"_html << kSortIcon << R"h(</th><th
                   class="sortable">Holdings)h"_html << kSortIcon << R"h(</th><th
                   class="sortable">Value)h"_html << kSortIcon << R"h(</th><th></th></tr></thead> <tbody>)h"_html;
    // clang-format on
    for (const models::Token& t : tokens) r << TokenTableRow(t);
    // Closes the table body, the table and the card, all opened before the loop. An empty vector
    // therefore still gives a complete table, with headings and no rows.
    r << "</tbody></table></wa-card>"_html;
  };
}

// Writes six cells in the order of the headings in TokensPanel: asset, network, change, holdings,
// value and actions. Change both together, or values end up under the wrong heading. Each tooltip
// finds its button by id, so the id and the tooltip's target must be built from the same
// kit::IdPart of Symbol; the endings "-send" and "-receive" keep the two buttons of a row apart.
kit::Component TokenTableRow(const models::Token& token) {
  return [&token](kit::Renderer& r) {
    // clang-format off
    r << R"h(<tr>
               <td>
                 <div class="token-cell">
                   <wa-avatar aria-hidden="true" initials=")h"_html << token.Initials << R"h("
                     style="--size: 36px; background: )h"_html << kit::StylePart{token.Color} << R"h(;"></wa-avatar>
                   <div class="wa-stack wa-gap-0">
                     <span class="wa-heading-s">)h"_html << token.Name << R"h(</span> <span class="wa-caption-xs"
                       style="color: var(--wa-color-neutral-500);">)h"_html << token.Symbol << R"h(</span>
                   </div>
                 </div>
               </td>
               <td>
                 <span class="network-badge">
                   <wa-icon name="circle" variant="solid"
                     style="font-size: 6px;"></wa-icon> )h"_html << token.Network << R"h(</span>
               </td>
               <td>)h"_html;
    // Both branches open a span and leave it open, to be closed after the change text. The flag
    // alone picks colour and arrow; the text is not examined, so Positive has to agree with the
    // sign in Change.
    if (token.Positive) {
      r << R"h(<span class="change-positive">
                 <wa-icon name="arrow-up" style="font-size: 10px;"></wa-icon> )h"_html;
    } else {
      r << R"h(<span class="change-negative">
                 <wa-icon name="arrow-down" style="font-size: 10px;"></wa-icon> )h"_html;
    }
    // Ends the span begun in either branch above. In the holdings cell the lone space keeps amount
    // and symbol apart: a Balance of "1.5" and a Symbol of "ETH" read "1.5 ETH". Value is written
    // as it comes, so it must already be formatted.
    r << token.Change << R"h(</span>
               </td>
               <td>)h"_html << token.Balance << " "_html << token.Symbol << R"h(</td>
               <td>
                 <div class="wa-stack wa-gap-0">
                   <span class="wa-heading-s">)h"_html << token.Value << R"h(</span>
                 </div>
               </td>
               <td>
                 <div class="table-actions">
                   <wa-button appearance="plain" id="token-)h"_html << kit::IdPart{token.Symbol} << R"h(-send">
                     <wa-icon name="arrow-up" label="Send"></wa-icon>
                   </wa-button>
                   <wa-tooltip
                     for="token-)h"_html << kit::IdPart{token.Symbol} << R"h(-send">
                     Send</wa-tooltip> <wa-button
                     appearance="plain" id="token-)h"_html << kit::IdPart{token.Symbol} << R"h(-receive">
                     <wa-icon name="arrow-down" label="Receive"></wa-icon>
                   </wa-button>
                   <wa-tooltip
                     for="token-)h"_html << kit::IdPart{token.Symbol} << R"h(-receive">
                     Receive</wa-tooltip> <wa-dropdown>
                     <wa-button appearance="plain" slot="trigger">
                       <wa-icon name="ellipsis-vertical" label="More"></wa-icon>
                     </wa-button> <wa-dropdown-item>
                       <wa-icon slot="icon" name="arrow-right-arrow-left"></wa-icon>Swap</wa-dropdown-item>
                   </wa-dropdown>
                 </div>
               </td>
             </tr>)h"_html;
    // clang-format on
  };
}

}  // namespace views
