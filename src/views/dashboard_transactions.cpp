#include "views/dashboard_transactions.h"

#include "components/transactions.h"
#include "views/dashboard_parts.h"

namespace views {

kit::Component TransactionsPanel(const std::vector<models::Transaction>& txs) {
  // The tab shows the fixed sample history whatever the dashboard holds.
  (void)txs;
  return [](kit::Renderer& r) {
    // Fixed sample records: built once, not on every render.
    static const components::TxStats stats = components::DefaultTxStats();
    static const components::TxFilter filter = components::DefaultTxFilter();
    static const std::vector<components::TxDateGroup> groups = components::DefaultTxGroups();
    r << components::TxStyles();
    dashboard_parts::openPanelHeader(r, "Transactions"_html,
                                     "Activity history across all connected accounts"_html);
    // clang-format off
    r << R"h(<wa-button variant="neutral" appearance="outlined" size="s">
               <wa-icon slot="start" name="arrow-down-to-line"></wa-icon> Export</wa-button>
           </div>
         </header>)h"_html;
    // clang-format on
    r << components::TxStatsGrid(stats) << "<wa-card>"_html << components::TxFilterBar(filter);
    for (const components::TxDateGroup& g : groups) r << components::TxDateGroupComponent(g);
    // The total is a fixed figure, not counted from the nine sample rows.
    r << components::TxPagination(1, 82, 10) << "</wa-card>"_html;
  };
}

}  // namespace views
