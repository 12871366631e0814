/*
 * Checks percent-decoding, path and query escaping, and the parsing of request-targets against
 * tables of exact inputs and outputs. Rows share nothing: each pass of a loop starts with a fresh
 * output text or URL, and its messages name the input, so a failing row can be picked out.
 */
#include "http/url.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentDecode, Table) {
  // `plus` decides whether '+' reads as a space; "%2B" still gives '+' then, as decoded text is
  // not read again. The NUL row spells out its length because a view made from the bare literal
  // would end before the NUL.
  struct Case {
    std::string_view in;
    bool plus;
    bool ok;
    std::string_view want;
  } cases[] = {
      {"plain", false, true, "plain"},
      {"a%20b", false, true, "a b"},
      {"%41%62%2f", false, true, "Ab/"},
      {"a+b", false, true, "a+b"},
      {"a+b", true, true, "a b"},
      {"%2B", true, true, "+"},
      {"%00", false, true, std::string_view("\0", 1)},
      {"%3Cscript%3E", false, true, "<script>"},
      {"%", false, false, ""},
      {"%4", false, false, ""},
      {"%zz", false, false, ""},
      {"ab%g1", false, false, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    bool ok = http::percentDecode(c.in, out, c.plus);
    EXPECT_EQ(ok, c.ok) << c.in;
    // Refused input is checked for the refusal alone; the empty `want` of those rows is never
    // compared.
    if (c.ok) {
      EXPECT_EQ(out, c.want) << "decode " << c.in << ": got " << out;
    }
  }
}

TEST(EscapePath, KeepsPathCharactersAndEscapesTheRest) {
  struct Case {
    std::string_view in, want;
  } cases[] = {
      {"/a/b-c_d.e~f", "/a/b-c_d.e~f"},
      {"/x:y@z!$&'()*+,;=", "/x:y@z!$&'()*+,;="},
      {"/a b", "/a%20b"},
      {"/a?b#c", "/a%3Fb%23c"},
      {"/100%", "/100%25"},
      {"/\\evil.example", "/%5Cevil.example"},
      {"/a\r\nSet-Cookie: x=1", "/a%0D%0ASet-Cookie:%20x=1"},
      {"/\"><script>", "/%22%3E%3Cscript%3E"},
      {"/caf\xc3\xa9", "/caf%C3%A9"},
  };
  for (const auto& c : cases) {
    std::string out;
    http::appendEscapedPath(c.in, out);
    EXPECT_EQ(out, c.want) << "escape " << c.in;
  }
}

TEST(EscapeQuery, EscapesOnlyWhatCannotStandInAHeader) {
  std::string out;
  // '%' passes here, unlike in a path, so "%20" is not escaped a second time, while the raw space
  // becomes "%20".
  http::appendEscapedQuery("a=1&b=%20x\r\n#y z", out);
  EXPECT_EQ(out, "a=1&b=%20x%0D%0A%23y%20z");
}

TEST(ParseTarget, Table) {
  // In these rows rawPath is filled only where decoding changed the path: "/a%2Fb" gives "/a/b",
  // and rawPath alone still shows which '/' was escaped.
  struct Case {
    std::string_view target;
    bool ok;
    std::string_view path, rawPath, rawQuery;
  } cases[] = {
      {"/", true, "/", "", ""},
      {"/dashboard?tab=tokens", true, "/dashboard", "", "tab=tokens"},
      {"/a%20b/c?x", true, "/a b/c", "/a%20b/c", "x"},
      {"/a%2Fb", true, "/a/b", "/a%2Fb", ""},
      {"/?", true, "/", "", ""},
      {"/p?q=1?2", true, "/p", "", "q=1?2"},
      {"http://host.example/x?y=1", true, "/x", "", "y=1"},
      {"HTTP://host.example", true, "/", "", ""},
      {"https://host.example?q", true, "/", "", "q"},
      {"http:///nohost", false, "", "", ""},
      {"dashboard", false, "", "", ""},
      {"", false, "", "", ""},
      {"host.example:443", false, "", "", ""},
      {"/a#frag", false, "", "", ""},
      {"/bad%zz", false, "", "", ""},
      {"/bad%", false, "", "", ""},
  };
  for (const auto& c : cases) {
    http::URL u;
    // Makes a parse that succeeds without setting the path fail below.
    u.path = "stale";
    bool ok = http::parseTarget(c.target, u);
    EXPECT_EQ(ok, c.ok) << c.target;
    if (!c.ok || !ok) continue;
    EXPECT_EQ(u.path, c.path) << c.target;
    EXPECT_EQ(u.rawPath, c.rawPath) << c.target;
    EXPECT_EQ(u.rawQuery, c.rawQuery) << c.target;
  }
}

}  // namespace
