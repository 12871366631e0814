#include "components/charts.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "components_assets.h"
#include "kit/json.h"
#include "kit/script.h"

namespace components {
namespace {

const kit::ScriptDef& utilsDef() {
  static const kit::ScriptDef def("initTalixCharts", assets::charts_utils_js);
  return def;
}
const kit::ScriptDef& stackedAreaDef() {
  static const kit::ScriptDef def("initStackedAreaChart", assets::charts_stacked_area_js);
  return def;
}
const kit::ScriptDef& bubbleDef() {
  static const kit::ScriptDef def("initBubbleChart", assets::charts_bubble_js);
  return def;
}

// The keys of one record's JSON object, in field order.
struct Keys {
  std::string_view first, second;
};

// The common cases, written directly; anything else goes to the kit's
// encoder, so the text is always exactly what kit::toJSON gives.
void writeString(std::string_view s, std::string& out) {
  for (unsigned char c : s) {
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&') {
      kit::writeJSONString(s, out);
      return;
    }
  }
  out.push_back('"');
  out.append(s);
  out.push_back('"');
}

bool writeNumber(double v, std::string& out) {
  // Whole numbers well inside the exact range print as plain integers.
  if (v > -1e15 && v < 1e15 && v == std::trunc(v)) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(v));
    out.append(buf, res.ptr);
    return true;
  }
  return kit::writeJSONNumber(v, out);
}

// Writes `[{"<first>":…,"<second>":…,"value":…},…]`; on a value that is not a
// finite number the whole text is dropped, as kit::toJSON does.
template <class Row, class First, class Second>
void writeRows(const std::vector<Row>& rows, Keys keys, First first, Second second,
               std::string& out) {
  out.clear();
  out.push_back('[');
  bool firstRow = true;
  for (const Row& row : rows) {
    if (!firstRow) out.push_back(',');
    firstRow = false;
    out.append("{\"").append(keys.first).append("\":");
    writeString(first(row), out);
    out.append(",\"").append(keys.second).append("\":");
    writeString(second(row), out);
    out.append(",\"value\":");
    if (!writeNumber(row.Value, out)) {
      out.clear();
      return;
    }
    out.push_back('}');
  }
  out.push_back(']');
}

// The chart data is JSON-encoded once more as a script argument, so it needs
// a text of its own; one buffer per thread keeps renders free of allocations.
std::string& scratch() {
  thread_local std::string buf;
  return buf;
}

}  // namespace

void writeChartJSON(const std::vector<models::AreaSeriesData>& data, std::string& out) {
  writeRows(
      data, {"date", "industry"},
      [](const models::AreaSeriesData& d) -> std::string_view { return d.Date; },
      [](const models::AreaSeriesData& d) -> std::string_view { return d.Industry; }, out);
}

void writeChartJSON(const std::vector<models::BubbleData>& data, std::string& out) {
  writeRows(
      data, {"name", "sector"},
      [](const models::BubbleData& d) -> std::string_view { return d.Name; },
      [](const models::BubbleData& d) -> std::string_view { return d.Sector; }, out);
}

kit::Component StackedAreaChart(std::string_view id,
                                const std::vector<models::AreaSeriesData>& data) {
  return [id, &data](kit::Renderer& r) {
    r << R"(<div id=")"_html << id
      << R"(" class="stacked-area-chart" style="width: 100%;"></div>)"_html;
    kit::writeScript(r, utilsDef());
    std::string& json = scratch();
    writeChartJSON(data, json);
    kit::writeScript(r, stackedAreaDef(), {id, std::string_view(json)});
  };
}

kit::Component BubbleChart(std::string_view id, const std::vector<models::BubbleData>& data) {
  return [id, &data](kit::Renderer& r) {
    r << R"(<div id=")"_html << id << R"(" class="bubble-chart"></div>)"_html;
    kit::writeScript(r, utilsDef());
    std::string& json = scratch();
    writeChartJSON(data, json);
    kit::writeScript(r, bubbleDef(), {id, std::string_view(json)});
  };
}

}  // namespace components
