// The dashboard's Transactions tab.
#pragma once

#include <vector>

#include "kit/kit.h"
#include "models/dashboard.h"

namespace views {

// The transaction history: styles, header, totals and one card holding the
// filter bar, the day groups and the pagination. The tab shows fixed sample
// history, so `txs` is accepted and not read.
kit::Component TransactionsPanel(const std::vector<models::Transaction>& txs);

}  // namespace views
