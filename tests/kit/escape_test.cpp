/*
 * Holds the HTML, style, URL and UTF-8 rules of the kit to exact outputs, both called directly and
 * streamed through a Renderer. Tables pin down the chosen cases; for the scans, loops move one
 * byte through texts of many lengths and compare with two byte-by-byte models written here. The
 * style model feeds its result to the HTML model when the text is meant for an attribute, the same
 * order of steps the renderer's output has to show.
 */
#include "kit/escape.h"

#include <gtest/gtest.h>

#include "kit/kit.h"

namespace {

// The rules one byte at a time, as plainly as they can be written: what the
// bulk scans must agree with.
std::string naiveEscape(std::string_view in) {
  std::string out;
  for (char c : in) {
    // Each input byte is looked at once and the output is never read again, so the '&' of an
    // entity just written is not escaped in its turn.
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&#34;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The style rule for ASCII input, character by character (no trimming).
std::string naiveStylePart(std::string_view in, bool forAttribute) {
  std::string out;
  for (char ch : in) {
    // Plain char may be signed: 0xFF would then be -1, pass for a control character and index kHex
    // with a negative number.
    unsigned char c = static_cast<unsigned char>(ch);
    // NUL is taken before the other control characters because it becomes U+FFFD and not an
    // escape.
    if (c == 0) {
      out += "\xEF\xBF\xBD";
    } else if (c < 0x20 || c == 0x7F || c == '<' || c == '"' || c == '\\') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Four zeros and two digits make six, the most a CSS escape can have, so a hex digit that
      // follows is not drawn into it: "a<b" becomes "a\00003Cb", where the last 'b' is still text.
      out += "\\0000";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c >= 0x80) {
      out += "\xEF\xBF\xBD";  // a lone high byte is never valid UTF-8
    } else {
      out += ch;
    }
  }
  // The style rule has to come first. It has already turned '<' and '"' into backslash escapes, so
  // only '&', '\'' and '>' are left to become entities; the other way round, '"' would end up as
  // "&#34;" instead of "\000022".
  return forAttribute ? naiveEscape(out) : out;
}

TEST(EscapeHTML, EachSpecialCharacterAndRunsBetween) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"&'<>\"", "&amp;&#39;&lt;&gt;&#34;"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\" onmouseover=\"x", "&#34; onmouseover=&#34;x"},
      {"a&&b", "a&amp;&amp;b"},
      {"caf\xC3\xA9 \xE2\x80\xA8", "caf\xC3\xA9 \xE2\x80\xA8"},
      {std::string_view("nul\0byte", 8), std::string_view("nul\0byte", 8)},
  };
  // The view's length keeps the NUL row whole: all eight bytes must come back, the NUL among them.
  for (const Case& c : cases) EXPECT_EQ(kit::escapeHTML(c.in), c.want) << "in: " << c.in;
}

// Text streamed into a renderer, which checks short texts itself.
std::string rendered(std::string_view in) {
  return kit::renderToString([in](kit::Renderer& r) { r << in; });
}

// The bulk scan must find a special byte at any offset, in short texts
// (read in one step) and long runs alike, escaped directly or streamed.
TEST(EscapeHTML, LongRunsMatchByteByByteEscaping) {
  const std::string specials = "&'<>\"";
  // The lengths lie on and beside 4, 8, 16 and 32, so a special byte also falls in the first and
  // last place of a block and in a remainder after it.
  for (size_t len : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 64}) {
    for (size_t at = 0; at < len; ++at) {
      for (char c : specials) {
        std::string in(len, 'x');
        in[at] = c;
        // The last byte is replaced only when the special one is not there itself. HTML escaping
        // does not check UTF-8, so this lone lead byte has to come out as it went in.
        if (at + 1 < len) in[len - 1] = '\xC3';  // a high byte is never special
        EXPECT_EQ(kit::escapeHTML(in), naiveEscape(in)) << "len " << len << " at " << at;
        EXPECT_EQ(rendered(in), naiveEscape(in)) << "streamed, len " << len << " at " << at;
      }
    }
  }
}

// Bytes that sit next to the specials (and NUL, which fills no lane) never
// count as special, whatever the length.
TEST(EscapeHTML, NeighboursOfSpecialsPassAtEveryLength) {
  // Fifteen bytes from the literal and a NUL added apart make sixteen.
  const std::string near = std::string("%()=;?@[]{}\x01\x7F\x80\xFF", 15) + std::string(1, '\0');
  for (size_t len = 0; len <= 40; ++len) {
    std::string in;
    // Goes round the sixteen bytes, so the NUL first appears at length 16, at offset 15, and
    // length 40 holds two full rounds and half of a third.
    for (size_t i = 0; i < len; ++i) in += near[i % near.size()];
    EXPECT_EQ(kit::escapeHTML(in), in) << "len " << len;
    EXPECT_EQ(rendered(in), in) << "streamed, len " << len;
  }
}

TEST(EscapeHTMLInPlace, EscapesOnlyFromTheMark) {
  struct Case {
    std::string_view before, text, want;
  };
  const Case cases[] = {
      {"", "", ""},
      {"<kept>", "plain", "<kept>plain"},
      {"<kept>", R"({"type":"x"})", "<kept>{&#34;type&#34;:&#34;x&#34;}"},
      {"a\"", "\" onmouseover=\"x'&<>", "a\"&#34; onmouseover=&#34;x&#39;&amp;&lt;&gt;"},
      {"", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"", "&&&&&&&&&&&&&&&&&&&&",
       std::string_view("&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;"
                        "&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;")},
  };
  for (const Case& c : cases) {
    std::string out = std::string(c.before) + std::string(c.text);
    // The mark is a byte offset into `out`. What lies before it stays even when it is special, as
    // the quote in "a\"" does, so markup already written is not escaped again.
    kit::escapeHTMLInPlace(out, c.before.size());
    EXPECT_EQ(out, c.want) << "text: " << c.text;
  }
  // Any length and position agree with escaping into a new text.
  for (size_t len : {1, 7, 16, 17, 40}) {
    for (size_t at = 0; at < len; ++at) {
      std::string text(len, 'y');
      // Picks the special byte by offset, so at 7 it is index 2, '<'. The remainder is at most 4
      // and never reaches the literal's closing NUL.
      text[at] = "&'<>\""[at % 5];
      std::string out = "<p>" + text;
      // 3 is the length of "<p>", whose own brackets must survive.
      kit::escapeHTMLInPlace(out, 3);
      EXPECT_EQ(out, "<p>" + naiveEscape(text)) << "len " << len << " at " << at;
    }
  }
}

TEST(SanitizeStyle, EscapesTrimsAndTerminates) {
  struct Case {
    std::string_view in, want;
  };
  // Outer spaces go and a ';' is added unless the value ends in one, so blank input gives a lone
  // ';'. The function applies the style rule only: '>' stays as it is in "</style><script>", since
  // entities belong to the later attribute step.
  const Case cases[] = {
      {"background: #627eea", "background: #627eea;"},
      {"  --size: 24px;  ", "--size: 24px;"},
      {"", ";"},
      {"   ", ";"},
      {"a<b", "a\\00003Cb;"},
      {"a\"b", "a\\000022b;"},
      {"a\\b", "a\\00005Cb;"},
      {"x\ny", "x\\00000Ay;"},
      {"x\x1fy", "x\\00001Fy;"},
      {"x\x7Fy", "x\\00007Fy;"},
      {"x\xC2\x85y", "x\\000085y;"},  // U+0085
      {"x\xC2\xA0y", "x\xC2\xA0y;"},  // U+00A0 passes
      {"x\xE2\x80\xA8y\xE2\x80\xA9", "x\\002028y\\002029;"},
      {std::string_view("x\0y", 3), "x\xEF\xBF\xBDy;"},
      {"x\xFFy", "x\xEF\xBF\xBDy;"},  // a stray byte never passes through
      {"</style><script>", "\\00003C/style>\\00003Cscript>;"},
      {"color: red;", "color: red;"},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::sanitizeStyle(c.in), c.want) << "in: " << c.in;
}

TEST(SanitizeStyle, RendererAlsoEscapesForTheAttribute) {
  std::string out = kit::renderToString([](kit::Renderer& r) {
    // The inner quotes become "\000022" before HTML escaping, which then finds only '\'' and '&'
    // to change; the `_html` literals around the value are written as they stand.
    r << R"(<i style=")"_html << kit::Style{"background: url('x') & \"y\""} << R"(">)"_html;
  });
  EXPECT_EQ(out, "<i style=\"background: url(&#39;x&#39;) &amp; \\000022y\\000022;\">");
  // An entity's own ';' is not the value's terminator.
  std::string gt =
      kit::renderToString([](kit::Renderer& r) { r << kit::Style{"a>b"} << kit::Style{"a&"}; });
  EXPECT_EQ(gt, "a&gt;b;a&amp;;");
}

// The one-step scan of short values and the bulk scan of long ones find a
// byte the rule changes at any offset.
TEST(SanitizeStyle, EveryOffsetOfEveryLengthMatchesTheRuleByteByByte) {
  // Bytes the style rule itself rewrites: eight from the literal, and NUL.
  const std::string changed = std::string("<\"\\\n\x1F\x7F\x80\xFF", 8) + std::string(1, '\0');
  // Bytes the style rule lets through and only the attribute step changes. They must come out
  // untouched from sanitizeStyle and as entities from sanitizeStylePartTo.
  const std::string entities = "&'>";
  for (size_t len : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33}) {
    for (size_t at = 0; at < len; ++at) {
      for (char c : changed + entities) {
        std::string in(len, 'x');
        in[at] = c;
        // The 'a' in front and the ';' behind leave nothing to trim and no terminator to add,
        // which the model does not do. The neighbours of the moving byte are all ASCII, so 0x80
        // and 0xFF stand alone and the model may replace them without decoding UTF-8.
        EXPECT_EQ(kit::sanitizeStyle("a" + in + ";"), "a" + naiveStylePart(in, false) + ";")
            << "len " << len << " at " << at << " byte " << int(static_cast<unsigned char>(c));
        std::string part;
        kit::sanitizeStylePartTo(in, part);
        EXPECT_EQ(part, naiveStylePart(in, true))
            << "len " << len << " at " << at << " byte " << int(static_cast<unsigned char>(c));
      }
    }
  }
}

TEST(SanitizeStylePart, NoTrimNoTerminatorEscapedForTheAttribute) {
  struct Case {
    std::string_view in, want;
  };
  // These values land inside a larger declaration, so spaces at the ends stay and no ';' is added.
  // A ';' within the value passes too, as in "red; x".
  const Case cases[] = {
      {"", ""},
      {"#627eea", "#627eea"},
      {"  linear-gradient(135deg, #17c2ff, #0090ff)  ",
       "  linear-gradient(135deg, #17c2ff, #0090ff)  "},
      {"red; x", "red; x"},
      {"url('x') & y>z", "url(&#39;x&#39;) &amp; y&gt;z"},
      {"red\"><script>alert(1)</script>",
       "red\\000022&gt;\\00003Cscript&gt;alert(1)\\00003C/script&gt;"},
      {"\" onmouseover=\"x", "\\000022 onmouseover=\\000022x"},
      {"a\\b\nc", "a\\00005Cb\\00000Ac"},
      {"caf\xC3\xA9 \xE2\x80\xA8", "caf\xC3\xA9 \\002028"},
      {"ps\xE2\x80\xA9", "ps\\002029"},
      {std::string_view("n\0l", 3), "n\xEF\xBF\xBDl"},
      {"x\xFF", "x\xEF\xBF\xBD"},
      {"tab\there", "tab\\000009here"},
      {"del\x7F", "del\\00007F"},
      {"c1\xC2\x85", "c1\\000085"},
      {"</style><script>", "\\00003C/style&gt;\\00003Cscript&gt;"},
      {R"(url(\"x\"))", R"(url(\00005C\000022x\00005C\000022))"},
  };
  for (const Case& c : cases) {
    // Text already in `out` shows that the function appends and escapes nothing but its own input.
    std::string out = "<kept>";
    kit::sanitizeStylePartTo(c.in, out);
    EXPECT_EQ(out, "<kept>" + std::string(c.want)) << "in: " << c.in;
    // Between a literal prefix and ';' it reads as the rule on the whole value.
    std::string fenced = kit::sanitizeStyle("a" + std::string(c.in) + ";");
    // sanitizeStyle leaves out the attribute step, so it is done here before comparing. 'a' and
    // ';' pass through both steps unchanged.
    EXPECT_EQ(kit::escapeHTML(fenced), "a" + std::string(c.want) + ";") << "in: " << c.in;
    // And so it does streamed into a Renderer between two literals.
    const kit::Component streamed = [&c](kit::Renderer& r) {
      // The value brings no terminator of its own; the closing ';' has to come from the literal
      // after it.
      r << "--size: 24px; background: "_html << kit::StylePart{c.in} << ";"_html;
    };
    EXPECT_EQ(kit::renderToString(streamed),
              "--size: 24px; background: " + std::string(c.want) + ";")
        << "in: " << c.in;
  }
  std::string rendered = kit::renderToString([](kit::Renderer& r) {
    r << R"(<i style="background: )"_html << kit::StylePart{"red\" onclick=\"x"} << R"(;">)"_html;
  });
  // The quote inside the value turns into "\000022", so the attribute ends only at the literal's
  // quote and " onclick=" stays part of the style text.
  EXPECT_EQ(rendered, R"(<i style="background: red\000022 onclick=\000022x;">)");
}

TEST(SanitizeURL, OnlyKnownSchemesPass) {
  struct Case {
    std::string_view in, want;
  };
  const Case cases[] = {
      {"/dashboard?tab=overview", "/dashboard?tab=overview"},
      {"https://example.com/a", "https://example.com/a"},
      {"HTTP://example.com", "HTTP://example.com"},
      {"mailto:a@example.com", "mailto:a@example.com"},
      {"tel:+1", "tel:+1"},
      {"ftp://x", "ftp://x"},
      {"FtPs://x", "FtPs://x"},
      {"javascript:alert(1)", kit::kInvalidURL},
      {"JavaScript:alert(1)", kit::kInvalidURL},
      {"data:text/html,x", kit::kInvalidURL},
      {"vbscript:x", kit::kInvalidURL},
      {":nothing", kit::kInvalidURL},
      {"/path/with:colon", "/path/with:colon"},  // a '/' before the ':' is a path
      {"relative", "relative"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::sanitizeURL(c.in), c.want) << "in: " << c.in;
}

TEST(SanitizeURL, RendererEscapesWhatPasses) {
  std::string out = kit::renderToString(
      [](kit::Renderer& r) { r << kit::URL{"/x?a=1&b=\"2\""} << " " << kit::URL{"javascript:x"}; });
  // A refused URL is replaced whole, with nothing of it left in the output. One that passes still
  // has its '&' and quotes escaped, as the scheme check does not do that.
  EXPECT_EQ(out, "/x?a=1&amp;b=&#34;2&#34; about:invalid#blocked");
}

TEST(ToValidUTF8, ReplacesEachBadSequence) {
  struct Case {
    std::string_view in, want;
  };
  // The count of U+FFFD matters: the overlong '/' (C0 AF) gives two and the surrogate D800 (ED A0
  // 80) three, one for each byte, while the cut-off C3 gives one.
  const Case cases[] = {
      {"ok \xE2\x82\xAC", "ok \xE2\x82\xAC"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"a\xC3", "a\xEF\xBF\xBD"},                                // truncated
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::toValidUTF8(c.in), c.want);
}

TEST(Classes, OrderDedupAndLastSettingWins) {
  auto render = [](const kit::Classes& c) {
    // Each call has its own text and renderer, so no name carries over from one expectation to the
    // next.
    std::string out;
    kit::Renderer r(out, ctx::Context::background());
    r << c;
    return out;
  };
  EXPECT_EQ(render({"a", "b", "c"}), "a b c");
  // A bare name counts as switched on; a pair carries its own switch.
  EXPECT_EQ(render({"a", {"b", false}, "c"}), "a c");
  EXPECT_EQ(render({"a", {"b", true}}), "a b");
  EXPECT_EQ(render({"a", "b", "a"}), "a b") << "each name once, in order of first mention";
  EXPECT_EQ(render({"a", {"a", false}}), "") << "a later setting wins";
  // "a" is first mentioned switched off and later switched on, so it is written, and ahead of "b".
  EXPECT_EQ(render({{"a", false}, "b", {"a", true}}), "a b")
      << "position is the first mention, value the last";
  // An empty name adds neither a name nor a separating space.
  EXPECT_EQ(render({"", "x"}), "x");
  EXPECT_EQ(render({"\"><script>"}), "&#34;&gt;&lt;script&gt;");
  EXPECT_EQ(render({}), "");
}

TEST(Renderer, NumbersAndText) {
  std::string out = kit::renderToString([](kit::Renderer& r) {
    // The smallest int64_t is written as a subtraction because 9223372036854775808 does not fit a
    // signed 64-bit literal before the minus is applied.
    r << 0 << " " << -5 << " " << int64_t{-9223372036854775807 - 1} << " " << 18446744073709551615u
      << " " << std::string("<s>") << " "
      << "c&d";
  });
  EXPECT_EQ(out, "0 -5 -9223372036854775808 18446744073709551615 &lt;s&gt; c&amp;d");
}

TEST(Renderer, UnsafeRawIsTheOnlyUnescapedData) {
  std::string out =
      kit::renderToString([](kit::Renderer& r) { r << kit::UnsafeRaw{"<b>"} << "<b>"; });
  EXPECT_EQ(out, "<b>&lt;b&gt;");
}

}  // namespace
