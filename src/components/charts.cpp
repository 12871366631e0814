/*
 * Renders each chart as an empty div followed by two scripts: the shared one, then the chart's
 * own, which is given the div's id and the records as JSON text. Both record types go through
 * writeRows, which streams row after row into a kit::JSONWriter; writeArea and writeBubbles only
 * choose the keys and fields. writeChartJSON runs the same two writers into a plain string, so a
 * change to the row format reaches the page and that text alike.
 */
#include "components/charts.h"

#include <cstddef>

#include "components_assets.h"
#include "kit/json.h"
#include "kit/script.h"

namespace components {
namespace {

// The definition is built on the first call and shared by later renders; initialisation of a local
// static is thread-safe.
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

constexpr kit::JSONSyntax kOpen("[");
constexpr kit::JSONSyntax kComma(",");
// Starts with the quote that closes the second string; the number then follows bare.
constexpr kit::JSONSyntax kValue("\",\"value\":");
constexpr kit::JSONSyntax kRowEnd("}");
constexpr kit::JSONSyntax kClose("]");

// Writes `[{"<first>":…,"<second>":…,"value":…},…]`, the text kit::toJSON
// gives for the list; false on a value that is not a finite number.
template <class Row, class Key1, class Key2, class First, class Second>
bool writeRows(kit::JSONWriter& w, const std::vector<Row>& rows, const Key1& firstKey,
               const Key2& secondKey, First first, Second second) {
  w.syntax(kOpen);
  // The comma goes before each row but the first: no rows give "[]", three rows give two commas.
  bool firstRow = true;
  for (const Row& row : rows) {
    if (!firstRow) w.syntax(kComma);
    firstRow = false;
    w.syntax(firstKey);
    w.stringContents(first(row));
    w.syntax(secondKey);
    w.stringContents(second(row));
    w.syntax(kValue);
    // Returns in the middle of a row, with the list still open, so the caller must drop what was
    // written; writePlain does it with discard().
    if (!w.number(row.Value)) return false;
    w.syntax(kRowEnd);
  }
  w.syntax(kClose);
  return true;
}

// Each key with the quotes of the strings around it.
constexpr kit::JSONSyntax kDateKey("{\"date\":\"");
// With Date "d", Industry "i" and Value 2 the pieces join to
// {"date":"d","industry":"i","value":2}.
constexpr kit::JSONSyntax kIndustryKey("\",\"industry\":\"");
constexpr kit::JSONSyntax kNameKey("{\"name\":\"");
constexpr kit::JSONSyntax kSectorKey("\",\"sector\":\"");

// The lambdas name std::string_view as their result; with a deduced type each would return the
// field by value, a copy per row if it is a std::string.
bool writeArea(kit::JSONWriter& w, const std::vector<models::AreaSeriesData>& data) {
  return writeRows(
      w, data, kDateKey, kIndustryKey,
      [](const models::AreaSeriesData& d) -> std::string_view { return d.Date; },
      [](const models::AreaSeriesData& d) -> std::string_view { return d.Industry; });
}

bool writeBubbles(kit::JSONWriter& w, const std::vector<models::BubbleData>& data) {
  return writeRows(
      w, data, kNameKey, kSectorKey,
      [](const models::BubbleData& d) -> std::string_view { return d.Name; },
      [](const models::BubbleData& d) -> std::string_view { return d.Sector; });
}

template <class Rows, class Write>
void writePlain(const Rows& data, std::string& out, Write write) {
  out.clear();
  kit::JSONWriter w(out, false);
  if (!write(w, data)) w.discard();
}

}  // namespace

void writeChartJSON(const std::vector<models::AreaSeriesData>& data, std::string& out) {
  writePlain(data, out, writeArea);
}

void writeChartJSON(const std::vector<models::BubbleData>& data, std::string& out) {
  writePlain(data, out, writeBubbles);
}

kit::Component StackedAreaChart(std::string_view id,
                                const std::vector<models::AreaSeriesData>& data) {
  // Holds a reference to the caller's records and a view of the id, so both must live until the
  // component has been rendered.
  return [id, &data](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div id=")h"_html << id << R"h(" class="stacked-area-chart" style="width: 100%;"></div>)h"_html;
    // clang-format on
    kit::writeScript(r, utilsDef());
    // The data goes in as a string of JSON text, written in one pass.
    auto json = [&data](kit::JSONWriter& w) { return writeArea(w, data); };
    kit::writeScript(r, stackedAreaDef(), {id, kit::jsonTextArg(json)});
  };
}

kit::Component BubbleChart(std::string_view id, const std::vector<models::BubbleData>& data) {
  return [id, &data](kit::Renderer& r) {
    r << R"h(<div id=")h"_html << id << R"h(" class="bubble-chart"></div>)h"_html;
    kit::writeScript(r, utilsDef());
    auto json = [&data](kit::JSONWriter& w) { return writeBubbles(w, data); };
    kit::writeScript(r, bubbleDef(), {id, kit::jsonTextArg(json)});
  };
}

}  // namespace components
