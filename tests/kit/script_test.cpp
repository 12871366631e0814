/*
 * Renders calls of kit::writeScript and compares the markup as text, so definitions, calls and
 * argument encoding are checked in the form a page carries them. Two definitions are shared by the
 * tests through drawDef and otherDef. Each renderToString counts as a response of its own: a
 * definition written in one is written again in the next. Expected text takes its names from
 * globalName(), since their ending depends on the function's source.
 */
#include "kit/script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/json.h"

namespace {

constexpr kit::Html kDrawSource = kit::Html::trusted("function draw(id, data) { return id; }");
constexpr kit::Html kOtherSource = kit::Html::trusted("function other() {}");

// Built on first use and kept until the program ends, so the tests that call it share one
// definition and one global name.
const kit::ScriptDef& drawDef() {
  static const kit::ScriptDef def("draw", kDrawSource);
  return def;
}
const kit::ScriptDef& otherDef() {
  static const kit::ScriptDef def("other", kOtherSource);
  return def;
}

size_t count(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

TEST(ScriptDef, NameIsFormedFromTheComponentAndCannotClash) {
  const std::string& name = drawDef().globalName();
  // A search from the end that may start no later than 0 is a test for the prefix.
  EXPECT_EQ(name.rfind("tarnel_draw_", 0), 0u) << name;
  // Eight characters follow the prefix. The same component name with another body below has to
  // give another name, so a page with both would keep them apart.
  EXPECT_EQ(name.size(), std::string("tarnel_draw_").size() + 8);
  kit::ScriptDef changed("draw", kit::Html::trusted("function draw() { return 2; }"));
  EXPECT_NE(changed.globalName(), name) << "a different body gets a different name";
}

TEST(Script, DefinitionOncePerResponseCallAtEachUse) {
  std::string out = kit::renderToString([](kit::Renderer& r) {
    kit::writeScript(r, drawDef(), {"a", "[1]"});
    kit::writeScript(r, otherDef());
    kit::writeScript(r, drawDef(), {"b", "[2]"});
  });
  const std::string& draw = drawDef().globalName();
  const std::string& other = otherDef().globalName();
  // Three uses give two definitions and three calls: the third use finds draw already defined and
  // adds its call alone.
  EXPECT_EQ(out, "<script>window." + draw + " = " + std::string(kDrawSource.view()) +
                     ";</script><script>" + draw + "(\"a\",\"[1]\")</script>" + "<script>window." +
                     other + " = function other() {};</script><script>" + other +
                     "()</script><script>" + draw + "(\"b\",\"[2]\")</script>");
  // A new response writes the definitions again.
  std::string again = kit::renderToString([](kit::Renderer& r) {
    kit::writeScript(r, drawDef(), {"c", ""});
  });
  EXPECT_EQ(count(again, "window." + draw), 1u);
}

TEST(Script, ArgumentsCannotEndTheScriptElement) {
  std::string out = kit::renderToString([](kit::Renderer& r) {
    kit::writeScript(r, drawDef(), {"\"</script><script>alert(1)//", "\xE2\x80\xA8&"});
  });
  // One closing tag belongs to the definition and one to the call. A third would mean that the
  // argument had ended its element.
  EXPECT_EQ(count(out, "</script>"), 2u) << out;
  EXPECT_NE(out.find(R"x(("\"\u003c/script\u003e\u003cscript\u003ealert(1)//","\u2028\u0026"))x"),
            std::string::npos)
      << out;
}

TEST(Script, NumberAndBoolArguments) {
  std::string out = kit::renderToString([](kit::Renderer& r) {
    kit::writeScript(r, otherDef(), {3200.0, 1, true, 0.5});
  });
  EXPECT_NE(out.find("(3200,1,true,0.5)</script>"), std::string::npos) << out;
}

TEST(Script, DoneContextWritesNothing) {
  ctx::CancelState cancel;
  cancel.cancel();
  ctx::Context c = ctx::Context::background().withCancel(cancel);
  std::string out;
  kit::Renderer r(out, c);
  kit::writeScript(r, drawDef(), {"a"});
  EXPECT_EQ(out, "");
  EXPECT_TRUE(r.failed());
}

// A JSON-text argument is the call that passing its text as a string makes.
TEST(Script, JSONTextArgumentIsTheStringOfItsText) {
  const std::string texts[] = {"</script><script>alert(1)//", "\" onmouseover=\"x", "plain",
                               "\xE2\x80\xA8&", std::string(500, 'a')};
  for (const std::string& t : texts) {
    auto write = [&t](kit::JSONWriter& w) {
      w.syntax(kit::JSONSyntax(R"([{"t":)"));
      w.string(t);
      w.syntax(kit::JSONSyntax("}]"));
      return true;
    };
    // The same JSON built as a value tree: for "plain", both ways make [{"t":"plain"}] before it
    // is quoted as an argument.
    const std::string text = kit::toJSON(kit::Json::array({{{"t", t}}}));
    std::string got = kit::renderToString([&](kit::Renderer& r) {
      kit::writeScript(r, drawDef(), {"id", kit::jsonTextArg(write)});
    });
    std::string want = kit::renderToString([&](kit::Renderer& r) {
      kit::writeScript(r, drawDef(), {"id", std::string_view(text)});
    });
    EXPECT_EQ(got, want) << "text: " << t;
    EXPECT_EQ(count(got, "</script>"), 2u) << got;
  }
}

TEST(Script, JSONTextThatCannotBeEncodedIsTheEmptyString) {
  auto write = [](kit::JSONWriter& w) {
    w.syntax(kit::JSONSyntax("["));
    w.string("dropped");
    // NaN has no JSON form, so this returns false after "[" and the string were already written.
    // The argument must still come out as "", with neither of them in it, and the 1 after it must
    // keep its place.
    return w.number(std::nan(""));
  };
  std::string out = kit::renderToString([&](kit::Renderer& r) {
    kit::writeScript(r, otherDef(), {"a", kit::jsonTextArg(write), 1});
  });
  EXPECT_NE(out.find(otherDef().globalName() + R"(("a","",1)</script>)"), std::string::npos) << out;
}

}  // namespace
