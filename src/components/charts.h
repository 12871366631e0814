// The portfolio and market-cap charts: an empty container plus the scripts
// that draw into it with d3 when the browser runs them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "models/dashboard.h"

namespace components {

// The stacked-area chart of the portfolio's value per series over time.
kit::Component StackedAreaChart(std::string_view id,
                                const std::vector<models::AreaSeriesData>& data);
// The bubble chart of market capitalisation by coin, coloured by sector.
kit::Component BubbleChart(std::string_view id, const std::vector<models::BubbleData>& data);

// The chart data as JSON text, written into `out` (replacing its contents):
// the same text kit::toJSON gives for the list, "" when a value is not a
// finite number. Streams the records, so a render allocates nothing for it.
void writeChartJSON(const std::vector<models::AreaSeriesData>& data, std::string& out);
void writeChartJSON(const std::vector<models::BubbleData>& data, std::string& out);

}  // namespace components
