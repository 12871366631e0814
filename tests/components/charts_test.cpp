/*
 * Checks the two chart components at two levels: the JSON text that writeChartJSON makes from the
 * data, and the whole HTML that a chart renders to. The expected HTML is put together from the
 * same script assets and generated function names that the page uses, so a changed script body
 * does not break these tests. The JSON is compared both with literal text and with kit::toJSON.
 * Further tests cover several charts in one response, hostile input and a cancelled context.
 */
#include "components/charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "components_assets.h"
#include "kit/json.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "models/dashboard.h"
#include "text_search.h"

namespace {

using components::BubbleChart;
using components::StackedAreaChart;
using components::writeChartJSON;
using models::AreaSeriesData;
using models::BubbleData;

// The kit names a browser function after its component and a hash of its
// body, so the same definition here gives the names the page uses.
const std::string& utilsName() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. Both arguments must match those of the component, because the name depends on both.
  static const kit::ScriptDef def("initTalixCharts", components::assets::charts_utils_js);
  return def.globalName();
}
const std::string& stackedName() {
  static const kit::ScriptDef def("initStackedAreaChart",
                                  components::assets::charts_stacked_area_js);
  return def.globalName();
}
const std::string& bubbleName() {
  static const kit::ScriptDef def("initBubbleChart", components::assets::charts_bubble_js);
  return def.globalName();
}

// Gives the element that defines a browser function. The source goes in unescaped, which works
// only while it holds no closing script tag; ChartScripts checks that.
std::string definition(const std::string& name, kit::Html source) {
  return "<script>window." + name + " = " + std::string(source.view()) + ";</script>";
}

std::string json(const std::vector<AreaSeriesData>& d) {
  // Starting from old text shows that the writer replaces what is in the string instead of adding
  // to it, and that it also clears the string when it refuses a value.
  std::string out = "stale";
  writeChartJSON(d, out);
  return out;
}
std::string json(const std::vector<BubbleData>& d) {
  std::string out = "stale";
  writeChartJSON(d, out);
  return out;
}

// Renders several components into one response.
template <class... C>
std::string renderAll(const C&... c) {
  // The fold streams the components in argument order through one renderer. That makes them one
  // response, the scope in which a script definition is written once; separate kit::render calls
  // would repeat it.
  std::string out;
  kit::Component all = [&c...](kit::Renderer& r) { (r << ... << c); };
  kit::render(all, out);
  return out;
}

// Searching backwards from position 0 can match only at the start of the text, so a result of 0
// means that the output begins with these rows.
TEST(ChartJSON, SamplePortfolioPointsInFieldOrderWithWholeNumbers) {
  const std::string got = json(models::DefaultPortfolioChartData());
  EXPECT_EQ(got.rfind(R"([{"date":"2024-12-25","industry":"ETH","value":3200},)"
                      R"({"date":"2024-12-25","industry":"TYO","value":2100},)"
                      R"({"date":"2024-12-25","industry":"USDC","value":1200},)"
                      R"({"date":"2024-12-25","industry":"AVAX","value":500},)"
                      R"({"date":"2024-12-26","industry":"ETH","value":3350},)",
                      0),
            0u)
      << got;
  EXPECT_TRUE(got.ends_with(R"({"date":"2025-01-01","industry":"AVAX","value":600}])")) << got;
  // Four symbols a day over the eight days from 25 December to 1 January give 32 rows.
  EXPECT_EQ(count(got, R"({"date":)"), 32u);
  // A search of the whole text is enough here, because no date or symbol in this data holds a dot
  // or a space. It would not suit the bubble data, where "Layer 1" has a space.
  EXPECT_EQ(got.find('.'), std::string::npos) << "whole values carry no fraction: " << got;
  EXPECT_EQ(got.find(' '), std::string::npos) << got;
}

// The rows keep the order of the list and are not sorted by value: SOL with 12000 comes after TYO
// with 8500.
TEST(ChartJSON, SampleMarketCapRows) {
  EXPECT_EQ(json(models::DefaultMarketCapBubbleData()),
            R"([{"name":"BTC","sector":"Layer 1","value":45000},)"
            R"({"name":"ETH","sector":"Layer 1","value":28000},)"
            R"({"name":"TYO","sector":"Layer 1","value":8500},)"
            R"({"name":"SOL","sector":"Layer 1","value":12000},)"
            R"({"name":"AVAX","sector":"Layer 1","value":6000},)"
            R"({"name":"USDC","sector":"Stablecoin","value":15000},)"
            R"({"name":"USDT","sector":"Stablecoin","value":18000},)"
            R"({"name":"UNI","sector":"DeFi","value":4500},)"
            R"({"name":"AAVE","sector":"DeFi","value":3200},)"
            R"({"name":"LINK","sector":"Oracle","value":5800}])");
}

// The streamed writer must give exactly the text of the standard encoder.
TEST(ChartJSON, MatchesTheKitEncoderForEveryKindOfValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // One list of rows and its exact JSON. Writing the text out, besides comparing with kit::toJSON,
  // catches a mistake that both encoders share.
  struct Case {
    std::string name;
    std::vector<AreaSeriesData> area;
    // Empty means that the list cannot be encoded. It cannot be mistaken for an empty list, which
    // gives "[]".
    std::string want;
  };
  // The numbers stand on both sides of each change of format. 1e20 is written with all its digits
  // and 1e21 as 1e+21; 0.000001 stays plain and 1e-7 takes an exponent, as in JavaScript.
  // 999999999999999 and 1e15 are neighbouring whole numbers that must look alike,
  // 123456789012345.5 must keep its half, and negative zero loses its sign.
  const Case cases[] = {
      {"empty", {}, "[]"},
      {"fraction",
       {{"2024-12-25", "ETH", 0.1}},
       R"([{"date":"2024-12-25","industry":"ETH","value":0.1}])"},
      {"negative", {{"d", "s", -2.5}}, R"([{"date":"d","industry":"s","value":-2.5}])"},
      {"negative zero", {{"d", "s", -0.0}}, R"([{"date":"d","industry":"s","value":0}])"},
      {"large", {{"d", "s", 1e21}}, R"([{"date":"d","industry":"s","value":1e+21}])"},
      {"below 1e21",
       {{"d", "s", 1e20}},
       R"([{"date":"d","industry":"s","value":100000000000000000000}])"},
      {"tiny", {{"d", "s", 1e-7}}, R"([{"date":"d","industry":"s","value":1e-7}])"},
      {"small", {{"d", "s", 0.000001}}, R"([{"date":"d","industry":"s","value":0.000001}])"},
      {"hostile",
       {{"</script><script>alert(1)</script>", R"(" onmouseover="x&'y)", 1}},
       R"([{"date":"\u003c/script\u003e\u003cscript\u003ealert(1)\u003c/script\u003e",)"
       R"("industry":"\" onmouseover=\"x\u0026'y","value":1}])"},
      {"separators and controls",
       {{"a\u2028b\u2029c", "tab\there\nnl\\", 7}},
       R"([{"date":"a\u2028b\u2029c","industry":"tab\there\nnl\\","value":7}])"},
      {"invalid UTF-8",
       {{"\xff", "ok", 1}},
       "[{\"date\":\"\xEF\xBF\xBD\",\"industry\":\"ok\",\"value\":1}]"},
      {"largest plain whole",
       {{"d", "s", 999999999999999}},
       R"([{"date":"d","industry":"s","value":999999999999999}])"},
      {"negative whole",
       {{"d", "s", -999999999999999}},
       R"([{"date":"d","industry":"s","value":-999999999999999}])"},
      {"1e15", {{"d", "s", 1e15}}, R"([{"date":"d","industry":"s","value":1000000000000000}])"},
      {"2 to the 53",
       {{"d", "s", 9007199254740992.0}},
       R"([{"date":"d","industry":"s","value":9007199254740992}])"},
      {"half",
       {{"d", "s", 123456789012345.5}},
       R"([{"date":"d","industry":"s","value":123456789012345.5}])"},
      {"DEL and non-ASCII",
       {{"a\x7F", "caf\xC3\xA9", 2}},
       "[{\"date\":\"a\x7F\",\"industry\":\"caf\xC3\xA9\",\"value\":2}]"},
      {"not a number", {{"d", "s", 1}, {"d", "s", nan}}, ""},
      {"infinite", {{"d", "s", inf}}, ""},
      {"minus infinite", {{"d", "s", -inf}}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json(c.area), c.want) << c.name;
    EXPECT_EQ(json(c.area), kit::toJSON(c.area)) << c.name;
  }
  // The first row is valid and the second is not, so an empty result shows that rows already
  // written are dropped as well.
  const std::vector<BubbleData> bubbles = {{"<b>", "&", 1000.5}, {"x", "y", nan}};
  EXPECT_EQ(json(bubbles), "");
  EXPECT_EQ(json(bubbles), kit::toJSON(bubbles));
  const std::vector<BubbleData> one = {{"<b>", "\"&\"", 1000.5}};
  EXPECT_EQ(json(one), R"([{"name":"\u003cb\u003e","sector":"\"\u0026\"","value":1000.5}])");
  EXPECT_EQ(json(one), kit::toJSON(one));
  EXPECT_EQ(json(models::DefaultPortfolioChartData()),
            kit::toJSON(models::DefaultPortfolioChartData()));
  EXPECT_EQ(json(models::DefaultMarketCapBubbleData()),
            kit::toJSON(models::DefaultMarketCapBubbleData()));
}

// Inline scripts run as soon as the parser reaches them, so the container has to come first and
// the utilities have to be set up before the drawing call. The JSON travels as a string argument
// and is therefore quoted a second time: {"date" turns into {\"date\".
TEST(StackedAreaChart, ContainerThenUtilitiesThenDrawing) {
  const std::vector<AreaSeriesData> data = {{"2024-12-25", "ETH", 3200}};
  EXPECT_EQ(
      kit::renderToString(StackedAreaChart("portfolio-chart", data)),
      R"(<div id="portfolio-chart" class="stacked-area-chart" style="width: 100%;"></div>)" +
          definition(utilsName(), components::assets::charts_utils_js) + "<script>" + utilsName() +
          "()</script>" + definition(stackedName(), components::assets::charts_stacked_area_js) +
          "<script>" + stackedName() +
          R"(("portfolio-chart","[{\"date\":\"2024-12-25\",\"industry\":\"ETH\",\"value\":3200}]")</script>)");
}

// Same order as the stacked chart, but the container has no style attribute, so an exact
// comparison fails if one is added.
TEST(BubbleChart, ContainerWithoutStyleThenUtilitiesThenDrawing) {
  const std::vector<BubbleData> data = {{"BTC", "Layer 1", 45000}};
  EXPECT_EQ(
      kit::renderToString(BubbleChart("market-cap-bubble", data)),
      R"(<div id="market-cap-bubble" class="bubble-chart"></div>)" +
          definition(utilsName(), components::assets::charts_utils_js) + "<script>" + utilsName() +
          "()</script>" + definition(bubbleName(), components::assets::charts_bubble_js) +
          "<script>" + bubbleName() +
          R"(("market-cap-bubble","[{\"name\":\"BTC\",\"sector\":\"Layer 1\",\"value\":45000}]")</script>)");
}

// An empty list must reach the drawing function as "[]", which sets it apart from the empty text
// passed for data that cannot be encoded.
TEST(Charts, EmptyListDrawsFromAnEmptyArray) {
  const std::string got = kit::renderToString(StackedAreaChart("c", {}));
  EXPECT_NE(got.find("<script>" + stackedName() + R"(("c","[]")</script>)"), std::string::npos)
      << got;
  const std::string bubbles = kit::renderToString(BubbleChart("b", {}));
  EXPECT_NE(bubbles.find("<script>" + bubbleName() + R"(("b","[]")</script>)"), std::string::npos)
      << bubbles;
}

// The failed encoding does not stop the render: the container and the call are still written, and
// only the data argument is empty.
TEST(Charts, ValueThatIsNotANumberGivesTheDrawingAnEmptyText) {
  const std::vector<AreaSeriesData> data = {{"d", "s", std::nan("")}};
  const std::string got = kit::renderToString(StackedAreaChart("c", data));
  EXPECT_NE(got.find("<script>" + stackedName() + R"(("c","")</script>)"), std::string::npos)
      << got;
  EXPECT_TRUE(got.starts_with(R"(<div id="c" class="stacked-area-chart")")) << got;
}

TEST(Charts, DefinitionsOncePerResponseCallsAtEveryUse) {
  const std::vector<AreaSeriesData> area = models::DefaultPortfolioChartData();
  const std::vector<BubbleData> bubbles = models::DefaultMarketCapBubbleData();
  // A definition starts with window. after the tag and a call starts with the name itself, so
  // neither search text can match the other kind of element. The drawing calls are cut off at the
  // bracket to match whatever the id is.
  const std::string utilsDef = "<script>window." + utilsName() + " = ";
  const std::string utilsCall = "<script>" + utilsName() + "()</script>";
  const std::string stackedDef = "<script>window." + stackedName() + " = ";
  const std::string stackedCall = "<script>" + stackedName() + "(";
  const std::string bubbleDef = "<script>window." + bubbleName() + " = ";
  const std::string bubbleCall = "<script>" + bubbleName() + "(";

  const std::string twoStacked =
      renderAll(StackedAreaChart("one", area), StackedAreaChart("two", area));
  EXPECT_EQ(count(twoStacked, utilsDef), 1u);
  EXPECT_EQ(count(twoStacked, utilsCall), 2u);
  EXPECT_EQ(count(twoStacked, stackedDef), 1u);
  EXPECT_EQ(count(twoStacked, stackedCall), 2u);
  EXPECT_NE(twoStacked.find(stackedCall + R"("one",)"), std::string::npos);
  EXPECT_NE(twoStacked.find(stackedCall + R"("two",)"), std::string::npos);
  // A page without a bubble chart does not carry the bubble script.
  EXPECT_EQ(count(twoStacked, bubbleDef), 0u);

  const std::string twoBubbles = renderAll(BubbleChart("a", bubbles), BubbleChart("b", bubbles));
  EXPECT_EQ(count(twoBubbles, utilsDef), 1u);
  EXPECT_EQ(count(twoBubbles, utilsCall), 2u);
  EXPECT_EQ(count(twoBubbles, bubbleDef), 1u);
  EXPECT_EQ(count(twoBubbles, bubbleCall), 2u);

  // The two kinds of chart share the utilities, so those are defined once and called twice, while
  // each drawing function has its own definition and call.
  const std::string oneOfEach = renderAll(StackedAreaChart("s", area), BubbleChart("b", bubbles));
  EXPECT_EQ(count(oneOfEach, utilsDef), 1u);
  EXPECT_EQ(count(oneOfEach, utilsCall), 2u);
  EXPECT_EQ(count(oneOfEach, stackedDef), 1u);
  EXPECT_EQ(count(oneOfEach, stackedCall), 1u);
  EXPECT_EQ(count(oneOfEach, bubbleDef), 1u);
  EXPECT_EQ(count(oneOfEach, bubbleCall), 1u);
  // In order: container, utilities definition and call, drawing definition and call.
  const size_t second = oneOfEach.find(R"(<div id="b")");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(oneOfEach.find(utilsDef), oneOfEach.find(stackedDef));
  EXPECT_LT(oneOfEach.find(stackedCall), second);
  // The position of the container plus its length must be where the utilities call starts. Nothing
  // stands between them, so the second chart did not repeat the definition.
  EXPECT_EQ(oneOfEach.find(utilsCall, second),
            second + std::string(R"(<div id="b" class="bubble-chart"></div>)").size());

  // Each response is rendered afresh: a second response carries the definitions again.
  const std::string again = kit::renderToString(StackedAreaChart("one", area));
  EXPECT_EQ(count(again, utilsDef), 1u);
  EXPECT_EQ(count(again, stackedDef), 1u);
}

TEST(Charts, HostileIdIsEscapedInTheContainerAndEncodedInTheCall) {
  const std::string id = R"(x"><script>alert(1)</script><p a='&)";
  const std::vector<AreaSeriesData> area = {{"</script>", "<!--", 1}};
  const std::vector<BubbleData> bubbles = {{"</script><script>", "</SCRIPT>", 1}};
  for (const std::string& got : {kit::renderToString(StackedAreaChart(id, area)),
                                 kit::renderToString(BubbleChart(id, bubbles))}) {
    EXPECT_TRUE(got.starts_with(
        R"(<div id="x&#34;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;p a=&#39;&amp;" class=")"))
        << got;
    // The pattern runs from the opening bracket of the call to the quote that opens the second
    // argument, so it covers the id as a whole argument.
    EXPECT_NE(
        got.find(R"(("x\"\u003e\u003cscript\u003ealert(1)\u003c/script\u003e\u003cp a='\u0026",")"),
        std::string::npos)
        << got;
    // Four script elements, and no argument ends one early or opens a comment.
    EXPECT_EQ(count(got, "<script>"), 4u) << got;
    EXPECT_EQ(count(got, "</script>"), 4u) << got;
    // HTML ignores the case of tag names, so this spelling would end the element too.
    EXPECT_EQ(count(got, "</SCRIPT>"), 0u) << got;
    EXPECT_EQ(count(got, "<!--"), 0u) << got;
  }
}

// The context is cancelled before rendering starts, so even the container must be absent. The
// second render reuses the same string, which must still be empty after it.
TEST(Charts, StopAtOnceWhenTheContextIsDone) {
  ctx::CancelState cancel;
  const ctx::Context done = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  const std::vector<AreaSeriesData> area = models::DefaultPortfolioChartData();
  std::string out;
  EXPECT_EQ(kit::render(StackedAreaChart("c", area), out, done),
            ctx::make_error_code(ctx::Errc::canceled));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(kit::render(BubbleChart("c", {}), out, done));
  EXPECT_EQ(out, "");
}

// What the scripts draw is the browser tests' business; here only that no
// file can end the script element it is written into.
TEST(ChartScripts, NoneEndsItsScriptElement) {
  for (std::string_view source : {components::assets::charts_utils_js.view(),
                                  components::assets::charts_stacked_area_js.view(),
                                  components::assets::charts_bubble_js.view()}) {
    // The search text has no closing bracket, because a space or a slash after the name also ends
    // a script element.
    EXPECT_EQ(source.find("</script"), std::string_view::npos);
  }
}

}  // namespace
