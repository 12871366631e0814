/*
 * Pins down the kit's JSON text for numbers, strings, whole values and HTML attributes. The later
 * tests build on the earlier ones: once the encoder's output is fixed by tables, it serves as the
 * reference for the attribute forms that skip the Json value and for the writer that produces the
 * text in one pass. Failures are checked for what they leave behind as well as for what they
 * return.
 */
#include "kit/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/kit.h"

namespace {

std::string num(double v) {
  std::string out;
  // A refused number is reported here, and the caller then gets whatever text there is to compare.
  EXPECT_TRUE(kit::writeJSONNumber(v, out)) << v;
  return out;
}

TEST(JSONNumber, ShortestExactFormWithExponentOnlyAtTheEnds) {
  struct Case {
    double in;
    std::string_view want;
  };
  // The rows sit on both sides of the switch to an exponent: 0.000001 is written out and 0.0000001
  // is "1e-7"; 123456789012345680000 is written out and 1e21 is "1e+21". Negative zero loses its
  // sign, and the largest and smallest positive doubles mark the ends of the range.
  const Case cases[] = {
      {3200, "3200"},
      {0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {-42.25, "-42.25"},
      {0.000001, "0.000001"},
      {0.0000001, "1e-7"},
      {1.5e-10, "1.5e-10"},
      {123456789012345680000.0, "123456789012345680000"},
      {1e21, "1e+21"},
      {1.25e22, "1.25e+22"},
      {-1e21, "-1e+21"},
      {45000, "45000"},
      {0.30000000000000004, "0.30000000000000004"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
  };
  for (const Case& c : cases) EXPECT_EQ(num(c.in), c.want);
}

TEST(JSONNumber, NotFiniteFails) {
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    std::string out = "x";
    EXPECT_FALSE(kit::writeJSONNumber(v, out));
    // The text must be as it was, so a caller can carry on with it after a refusal.
    EXPECT_EQ(out, "x");
  }
}

TEST(JSONString, HTMLSafeEscapes) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"</script><!--", R"("\u003c/script\u003e\u003c!--")"},
      {"a&b", R"("a\u0026b")"},
      {"q\"b\\s", R"("q\"b\\s")"},
      {"l\nr\rt\t", R"("l\nr\rt\t")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"\xE2\x82\xAC", "\"\xE2\x82\xAC\""},  // other multi-byte text passes
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
      {"js:alert(1)", R"x("js:alert(1)")x"},
  };
  for (const Case& c : cases) {
    std::string out;
    kit::writeJSONString(c.in, out);
    EXPECT_EQ(out, c.want) << "in: " << c.in;
  }
}

// The bulk scan must find an escapable byte at any offset of a long run.
TEST(JSONString, LongRunsEscapeAtEveryOffset) {
  const std::pair<std::string_view, std::string_view> specials[] = {
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"<", "\\u003c"},
      {">", "\\u003e"},
      {"&", "\\u0026"},
      {"\n", "\\n"},
      {"\x01", "\\u0001"},
      {"\xE2\x80\xA8", "\\u2028"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"}};
  for (size_t len : {15, 16, 17, 33}) {
    for (size_t at = 0; at < len; ++at) {
      for (const auto& [in, esc] : specials) {
        // `len` counts only the plain bytes around the special one: `at` of them before it and the
        // rest after, so at least one byte always follows it.
        std::string text = std::string(at, 'x') + std::string(in) + std::string(len - at, 'y');
        std::string want =
            "\"" + std::string(at, 'x') + std::string(esc) + std::string(len - at, 'y') + "\"";
        std::string out;
        kit::writeJSONString(text, out);
        EXPECT_EQ(out, want) << "len " << len << " at " << at;
      }
    }
  }
}

TEST(JSON, KeysInInsertionOrderAndNoSpaces) {
  // The keys go in as z, a, m, an order that sorting would change.
  kit::Json j = kit::Json::object();
  j["z"] = 1;
  j["a"] = "x";
  j["m"] = kit::Json::array({1.5, true, nullptr});
  std::string out;
  ASSERT_TRUE(kit::writeJSON(j, out));
  EXPECT_EQ(out, R"({"z":1,"a":"x","m":[1.5,true,null]})");
}

TEST(JSON, EmptyAndNullLists) {
  EXPECT_EQ(kit::toJSON(std::vector<int>{}), "[]");
  EXPECT_EQ(kit::toJSON(nullptr), "null");
}

TEST(JSON, NonFiniteNumberMakesTheWholeTextEmpty) {
  // toJSON has no other way to report failure here than an empty text, which no JSON value is
  // written as; writeJSON returns false instead and leaves its output alone.
  EXPECT_EQ(kit::toJSON(std::vector<double>{1, std::nan("")}), "");
  std::string out = "keep";
  EXPECT_FALSE(kit::writeJSON(kit::Json::array({1, std::numeric_limits<double>::infinity()}), out));
  EXPECT_EQ(out, "keep");
}

TEST(JSON, InvalidUTF8NeverThrows) {
  // C3 opens a two-byte sequence that '(' cannot continue, so only C3 is replaced and '(' is kept.
  EXPECT_EQ(kit::toJSON(std::string("\xC3(")), "\"\xEF\xBF\xBD(\"");
}

TEST(JSONAttr, IsJSONThenAttributeEscaped) {
  std::string type = "\"><b>'";
  std::string out = kit::renderToString([&type](kit::Renderer& r) {
    kit::Json j = {{"type", type}};
    r << R"(<b hx-vals=")"_html << kit::JSONAttr{j} << R"(">)"_html;
  });
  EXPECT_EQ(out, R"(<b hx-vals="{&#34;type&#34;:&#34;\&#34;\u003e\u003cb\u003e&#39;&#34;}">)");
}

TEST(JSONAttr, TextAndObjectFormsWriteWhatTheJsonValueWrites) {
  const std::string texts[] = {
      "",
      "plain",
      "\"><b>'",
      "\" onmouseover=\"x",
      "</script><script>alert(1)</script>",
      "js:alert(1)",
      "caf\xC3\xA9 \xE2\x80\xA8 bad\xFF",
      "tab\there\\",
      // One byte that only HTML escaping changes, at the start, alone and
      // past the first sixteen bytes.
      "it's",
      "&",
      "security.new_device",
      "a-text-longer-than-16-bytes'",
      "a-text-longer-than-32-bytes-still>",
      "del\x7F",
  };
  for (const std::string& t : texts) {
    std::string want, got;
    kit::Json str = t;
    kit::Json obj = {{"type", t}, {"key", "k"}};
    // Puts the text in the key's place, since keys need the same escaping as values.
    kit::Json keyed = {{t, "v"}};
    want = kit::renderToString([&](kit::Renderer& r) {
      r << kit::JSONAttr{str} << "|" << kit::JSONAttr{obj} << "|" << kit::JSONAttr{keyed};
    });
    got = kit::renderToString([&](kit::Renderer& r) {
      // These forms take the text directly, with no Json value in between, and must still match it
      // byte for byte.
      r << kit::JSONAttrString{t} << "|" << kit::JSONAttrObject{{"type", t}, {"key", "k"}} << "|"
        << kit::JSONAttrObject{{t, "v"}};
    });
    EXPECT_EQ(got, want) << "text: " << t;
  }
  EXPECT_EQ(kit::renderToString([](kit::Renderer& r) {
              r << R"(<b hx-vals=")"_html << kit::JSONAttrObject{{"type", "\"><b>'"}}
                << R"(" onclick="f()"_html << kit::JSONAttrString{"'); alert(1); ('"}
                << R"x()">)x"_html;
            }),
            R"(<b hx-vals="{&#34;type&#34;:&#34;\&#34;\u003e\u003cb\u003e&#39;&#34;}")"
            R"x( onclick="f(&#34;&#39;); alert(1); (&#39;&#34;)">)x");
  EXPECT_EQ(kit::renderToString([](kit::Renderer& r) { r << kit::JSONAttrObject{}; }), "{}");
}

TEST(JSONSyntax, PlainAndQuotedForms) {
  // The quoted form is the same piece as it has to look inside a JSON string, with a backslash
  // before each quote. Being constexpr, both forms are available at compile time.
  constexpr kit::JSONSyntax key(R"(,{"date":")");
  EXPECT_EQ(key.plainText(), R"(,{"date":")");
  EXPECT_EQ(key.quotedText(), R"(,{\"date\":\")");
  constexpr kit::JSONSyntax empty("");
  EXPECT_EQ(empty.plainText(), "");
  EXPECT_EQ(empty.quotedText(), "");
}

// The writer's text, in both forms, against the encoder: plain JSON, and the
// contents of the JSON string holding that JSON.
TEST(JSONWriter, WritesWhatTheEncoderWritesInOnePass) {
  const std::string texts[] = {
      "",
      "2024-12-25",
      "x",
      "</script><!--",
      "\" onmouseover=\"x&'y",
      "q\"b\\s\n\x01",
      "a\xE2\x80\xA8"
      "b\xE2\x80\xA9",
      "caf\xC3\xA9",
      "bad\xFF",
      std::string(300, 'z'),  // longer than the writer's buffer
      std::string(40, '"'),
  };
  const double numbers[] = {0, -0.0, 3200, -2.5, 0.1, 1e21, 1e-7, 123456789012345.5, 1e15};
  for (const std::string& t : texts) {
    for (double n : numbers) {
      kit::Json j = {{"name", t}, {"value", n}, {"tail", t}};
      std::string plain;
      ASSERT_TRUE(kit::writeJSON(j, plain));
      std::string quoted;
      kit::writeJSONString(plain, quoted);
      // Takes off the outer quotes, since the writer's in-string form gives the contents only.
      // writeJSONString always adds both, so the length is at least 2.
      quoted = quoted.substr(1, quoted.size() - 2);

      for (bool inString : {false, true}) {
        std::string out = "<kept>";
        {
          // The writer buffers, so it lives in its own block and `out` is read only after it is
          // gone.
          kit::JSONWriter w(out, inString);
          w.syntax(kit::JSONSyntax(R"({"name":)"));
          w.string(t);
          w.syntax(kit::JSONSyntax(R"(,"value":)"));
          EXPECT_TRUE(w.number(n));
          w.syntax(kit::JSONSyntax(R"(,"tail":")"));
          // Unlike string(), this writes no quotes of its own: the piece before ends with the
          // opening quote and the piece after starts with the closing one.
          w.stringContents(t);
          w.syntax(kit::JSONSyntax(R"("})"));
        }
        EXPECT_EQ(out, "<kept>" + (inString ? quoted : plain))
            << "text: " << t << " number: " << n << " in string: " << inString;
      }
    }
  }
}

TEST(JSONWriter, DiscardDropsEverythingSinceItWasMade) {
  const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double v : bad) {
    std::string out = "<kept>";
    {
      kit::JSONWriter w(out, true);
      w.syntax(kit::JSONSyntax("["));
      // A hundred strings of 22 characters overrun the buffer, so part of the text has already
      // left it when the number is refused.
      for (int i = 0; i < 100; ++i) w.string("spills past the buffer");
      EXPECT_FALSE(w.number(v));
      // Has to take back that part too, but not the "<kept>" that was there before the writer.
      w.discard();
    }
    EXPECT_EQ(out, "<kept>");
  }
}

}  // namespace
