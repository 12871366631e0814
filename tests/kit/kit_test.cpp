#include "kit/kit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "count_allocations.h"
#include "kit/escape.h"
#include "kit/json.h"
#include "kit/script.h"

namespace {

// No way to markup from data by name alone: the output buffer is the kit's
// own, and Html has no public constructor. (Html::trusted with a run-time
// value is checked by compiling must_not_compile/escaping.cpp: a
// requires-expression never evaluates its call, so it cannot tell consteval
// from constexpr.)
template <class R>
concept ReachesBuffer = requires(R& r) {
  r.buffer();
};
struct PublicBuffer {
  std::string& buffer();
};
static_assert(ReachesBuffer<PublicBuffer>);
static_assert(!ReachesBuffer<kit::Renderer>);
static_assert(!std::is_constructible_v<kit::Html, std::string_view>);
static_assert(!std::is_constructible_v<kit::Html, const char*>);

kit::Component Item(std::string_view label, bool active) {
  return [=](kit::Renderer& r) {
    r << R"(<li class=")"_html << kit::Classes{"item", {"active", active}} << R"(">)"_html << label
      << "</li>"_html;
  };
}

kit::Component List(const kit::Component& children) {
  return [&children](kit::Renderer& r) { r << "<ul>"_html << children << "</ul>"_html; };
}

TEST(Component, ComposesAndEscapes) {
  std::string out = kit::renderToString(List([](kit::Renderer& r) {
    r << Item("<script>", true) << Item("\" onmouseover=\"x", false) << 42;
  }));
  EXPECT_EQ(out,
            "<ul><li class=\"item active\">&lt;script&gt;</li>"
            "<li class=\"item\">&#34; onmouseover=&#34;x</li>42</ul>");
}

TEST(Component, EmptyRendersNothing) {
  EXPECT_EQ(kit::renderToString(List(kit::Component())), "<ul></ul>");
}

TEST(Component, DoneContextWritesNothingAndReturnsItsError) {
  ctx::CancelState cancel;
  ctx::Context c = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  std::string out;
  std::error_code err = kit::render(Item("x", true), out, c);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, ctx::make_error_code(ctx::Errc::canceled));
}

TEST(Component, ErrorIsStickyAndStopsOutput) {
  std::string out;
  kit::Renderer r(out, ctx::Context::background());
  r << "a"_html;
  r.fail(std::make_error_code(std::errc::io_error));
  r << "b"_html
    << "c" << 1 << Item("x", true);
  EXPECT_EQ(out, "a");
  EXPECT_EQ(r.error(), std::make_error_code(std::errc::io_error));
}

const kit::ScriptDef& chartDef() {
  static const kit::ScriptDef def("chart", kit::Html::trusted("function chart(id, data) {}"));
  return def;
}

// Every way of writing data, plain and hostile, long and short: once the
// buffer has grown, a render allocates nothing.
TEST(Renderer, RenderingIntoAGrownBufferAllocatesNothing) {
  const std::string hostile = "\" onmouseover=\"x'&</script><script>alert(1)</script>";
  const std::string longText(300, 'a');
  const std::string accented = "caf\xC3\xA9 \xE2\x80\xA8";
  const kit::Json vals = {{"type", hostile}, {"n", 1.5}};
  const kit::Component page = [&](kit::Renderer& r) {
    for (const std::string* t : {&hostile, &longText, &accented}) {
      r << "<p class=\""_html << kit::Classes{"a", {*t, true}} << "\" style=\""_html
        << kit::Style{*t} << kit::StylePart{*t} << "\" href=\""_html << kit::URL{*t}
        << "\" hx-vals=\""_html << kit::JSONAttr{vals} << kit::JSONAttrObject{{"k", *t}}
        << kit::JSONAttrString{*t} << "\">"_html << *t << 12345 << "</p>"_html;
      auto json = [t](kit::JSONWriter& w) {
        w.syntax(kit::JSONSyntax(R"([{"t":)"));
        w.string(*t);
        w.syntax(kit::JSONSyntax(R"(,"v":)"));
        bool ok = w.number(0.25);
        w.syntax(kit::JSONSyntax("}]"));
        return ok;
      };
      kit::writeScript(r, chartDef(), {std::string_view(*t), kit::jsonTextArg(json), 2.5});
    }
  };
  std::string out;
  for (int i = 0; i < 3; ++i) {  // the buffer and the per-thread scratch grow
    out.clear();
    kit::render(page, out);
  }
  const std::string first = out;
  tCountAllocations = true;
  long before = gCountedAllocations.load();
  for (int i = 0; i < 20; ++i) {
    out.clear();
    kit::render(page, out);
  }
  long allocations = gCountedAllocations.load() - before;
  tCountAllocations = false;
  EXPECT_EQ(allocations, 0) << "allocations over 20 renders";
  EXPECT_EQ(out, first);
  EXPECT_EQ(out.find("<script>alert"), std::string::npos);
}

}  // namespace

// A literal written as indented markup is sent as the compact text.
TEST(HtmlLiteral, LineBreaksAndTheirIndentationAreDropped) {
  struct Case {
    std::string_view got, want;
  };
  const Case cases[] = {
      {R"(<div>
            <span>a</span> <span>b</span>
          </div>)"_html.view(),
       "<div><span>a</span> <span>b</span></div>"},
      {"one line, spaces kept:  two"_html.view(), "one line, spaces kept:  two"},
      {"tab\tafter\n\t\tindented by tabs"_html.view(), "tab\tafterindented by tabs"},
      {"\n\n  <p>\n\n  </p>\n"_html.view(), "<p></p>"},
      {" lead and\n trail "_html.view(), " lead andtrail "},
      {""_html.view(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Inside a tag a line break keeps the attributes apart: it and its
// indentation become one space, whatever the indentation, and a tag that
// closes goes back to dropping them. A literal after a hole may start in a
// tag or in a quoted value; its first bracket tells which.
TEST(HtmlLiteral, ALineBreakInsideATagIsOneSpace) {
  struct Case {
    std::string_view got, want;
  };
  const Case cases[] = {
      {R"h(<wa-button variant="brand"
                      size="s">
             Send</wa-button>)h"_html.view(),
       R"(<wa-button variant="brand" size="s">Send</wa-button>)"},
      {"<a\n\thref=\"/x\"\n\n   class=\"b\">t</a>\n<b>"_html.view(),
       R"(<a href="/x" class="b">t</a><b>)"},
      {R"h(<p title="a > b"
             id='q"r'>x</p>)h"_html.view(),
       R"(<p title="a > b" id='q"r'>x</p>)"},
      {R"h(" class="hidden"
             style="flex: 1;">
           <span>x</span>)h"_html.view(),
       R"(" class="hidden" style="flex: 1;"><span>x</span>)"},
      {R"h( size="s"
             disabled>
           <span>x</span>)h"_html.view(),
       R"( size="s" disabled><span>x</span>)"},
      {R"h(
           </div>
           <div id=")h"_html.view(),
       R"(</div><div id=")"},
      {R"h(" class="c"
             style="background: )h"_html.view(),
       R"(" class="c" style="background: )"},
      {R"h( class="c"
             style=")h"_html.view(),
       R"( class="c" style=")"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Ids built from data keep only what an id and a selector take as it is.
TEST(IdPart, EveryOtherByteBecomesADash) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"ETH", "ETH"},
      {"0x1a2b3c4d...", "0x1a2b3c4d..."},
      {"key_1-b", "key_1-b"},
      {"Bored Ape #4521", "Bored-Ape--4521"},
      {R"(" onmouseover="x)", "--onmouseover--x"},
      {"<script>", "-script-"},
      {"caf\xc3\xa9", "caf--"},
      {"", ""},
  };
  for (const Case& c : cases) {
    kit::Component id = [&c](kit::Renderer& r) { r << kit::IdPart{c.in}; };
    EXPECT_EQ(kit::renderToString(id), c.want) << "in: " << c.in;
  }
}
