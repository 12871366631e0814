/*
 * Checks how route patterns are parsed, ranked against each other and matched to paths and
 * methods. Parsed patterns are turned back into text by describe() so that a table can hold the
 * expected form. The comparison table runs each pair in both directions and derives from the
 * relation whether the pair conflicts. The matching tests take paths both decoded and still
 * percent-escaped, a choice made by the flag passed to pathMatches.
 */
#include "http/pattern.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Writes a parsed pattern in one unambiguous form: "*" stands for no method and "..." for the open
// end that a trailing slash creates. "/app/" therefore reads "* /app/...", and "/" alone reads "*
// /...".
std::string describe(const http::Pattern& p) {
  std::string s = p.method.empty() ? "*" : p.method;
  s += " ";
  for (const auto& seg : p.segments) {
    s += "/";
    // Literal text is printed as stored, which shows that parsing has already decoded it:
    // "caf%C3%A9" comes out with the two bytes C3 A9.
    if (seg.kind == http::Segment::literal) s += seg.text;
    if (seg.kind == http::Segment::wildcard) s += "{" + seg.text + "}";
    if (seg.kind == http::Segment::multi) s += "...";
  }
  return s;
}

// Method and path may be separated by a tab or by several spaces, and neither shows in the result.
TEST(ParsePattern, Accepted) {
  struct Case {
    std::string_view in, want;
  } cases[] = {
      {"/", "* /..."},
      {"GET /", "GET /..."},
      {"/app/", "* /app/..."},
      {"GET /welcome", "GET /welcome"},
      {"POST\t/authorize/approve", "POST /authorize/approve"},
      {"GET  /login/step/{step}", "GET /login/step/{step}"},
      {"GET /a/{x}/b/{y_2}/", "GET /a/{x}/b/{y_2}/..."},
      {"GET /caf%C3%A9", "GET /caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(http::parsePattern(c.in)), c.want) << c.in;
  }
}

// A wildcard must fill its whole segment, so "/x{y}" and "/{x}{y}" fail. Its name cannot start
// with a digit or hold a hyphen, and a name cannot be used twice in one pattern. Unclean paths,
// broken escapes and a host before the path are refused too.
TEST(ParsePattern, Rejected) {
  std::string_view cases[] = {
      "",         "GET",     "GET dashboard", " /x",     "G(T /x",        "/a//b", "/a/./b",
      "/a/..",    "/{}",     "/{x",           "/x{y}",   "/{x}{y}",       "/{1x}", "/{x-y}",
      "/{x}/{x}", "/{x...}", "/{$}",          "/bad%zz", "example.com/x",
  };
  for (std::string_view in : cases) {
    // Caught by hand because the message is examined as well as the type. For the empty pattern
    // the search is for a bare pair of quotes.
    try {
      http::parsePattern(in);
      ADD_FAILURE() << "pattern \"" << in << "\" was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + std::string(in) + "\""), std::string::npos)
          << "the message must name the pattern: " << e.what();
    }
  }
}

TEST(ComparePatterns, TableAndSymmetry) {
  using R = http::Relation;
  // The relation wanted is that of a to b, judged by the requests each one matches. "HEAD /a" is
  // narrower than "GET /a" because GET patterns take HEAD too. "/a/" and "/{x}/b" overlap: both
  // match /a/b, but /a/c fits the first alone and /z/b the second alone. "/a/b/" and "/a/{x}" are
  // disjoint, as the wildcard takes exactly one segment.
  struct Case {
    std::string_view a, b;
    R want;
  } cases[] = {
      {"/a", "/a", R::equivalent},
      {"GET /a", "GET /a", R::equivalent},
      {"GET /a", "/a", R::moreSpecific},
      {"HEAD /a", "GET /a", R::moreSpecific},
      {"GET /a", "POST /a", R::disjoint},
      {"HEAD /a", "POST /a", R::disjoint},
      {"/a", "/b", R::disjoint},
      {"/a", "/{x}", R::moreSpecific},
      {"/{x}", "/{y}", R::equivalent},
      {"/a/b", "/a", R::disjoint},
      {"/a/b", "/a/", R::moreSpecific},
      {"/a/", "/a", R::disjoint},
      {"/a/", "/", R::moreSpecific},
      {"/", "/", R::equivalent},
      {"/{x}", "/", R::moreSpecific},
      {"/{x}/", "/a/", R::moreGeneral},
      {"/a/{x}", "/a/", R::moreSpecific},
      {"/{x}", "/a/", R::disjoint},
      {"/a/{x}", "/{y}/b", R::overlaps},
      {"/a/", "/{x}/b", R::overlaps},
      {"/a/b/", "/a/{x}", R::disjoint},
      {"GET /", "/x", R::overlaps},
      {"GET /x", "/", R::moreSpecific},
      {"GET /", "POST /x", R::disjoint},
      {"GET /welcome/step/{step}", "GET /", R::moreSpecific},
      {"GET /register/capabilities", "GET /register/step/{step}", R::disjoint},
      {"POST /register/verify-code", "GET /", R::disjoint},
      {"/caf%C3%A9", "/caf\xC3\xA9", R::equivalent},
  };
  for (const auto& c : cases) {
    http::Pattern a = http::parsePattern(c.a);
    http::Pattern b = http::parsePattern(c.b);
    R got = http::compare(a, b);
    EXPECT_EQ(got, c.want) << "compare(" << c.a << ", " << c.b << "): got "
                           << http::relationName(got) << ", want " << http::relationName(c.want);
    R back = http::compare(b, a);
    // Compared with the inverse of the actual result, not of the wanted one, so a wrong row and a
    // lack of symmetry are reported separately.
    EXPECT_EQ(back, http::inverse(got))
        << "compare(" << c.b << ", " << c.a << ") must be the inverse: got "
        << http::relationName(back);
    // In these two relations a shared request has no narrower pattern to go to. Disjoint patterns
    // share no request, and in the remaining relations the narrower one wins.
    bool wantConflict = c.want == R::equivalent || c.want == R::overlaps;
    EXPECT_EQ(http::conflicts(a, b), wantConflict) << c.a << " vs " << c.b;
    EXPECT_EQ(http::conflicts(b, a), wantConflict) << c.b << " vs " << c.a;
  }
}

TEST(PatternMatch, PathsAndMethods) {
  struct Case {
    std::string_view pattern, path;
    // A match is exact when the open end of the pattern has nothing left to take: "/app/" is exact
    // on "/app/" but not on "/app/x/y".
    bool match, exact;
  } cases[] = {
      {"/", "/", true, true},
      {"/", "/anything/at/all", true, false},
      {"/app/", "/app", false, false},
      {"/app/", "/app/", true, true},
      {"/app/", "/app/x/y", true, false},
      {"/welcome", "/welcome", true, true},
      {"/welcome", "/welcome/", false, false},
      {"/welcome/step/{step}", "/welcome/step/2", true, true},
      {"/welcome/step/{step}", "/welcome/step/", false, false},
      {"/welcome/step/{step}", "/welcome/step/2/3", false, false},
      {"/{a}/{b}", "/x/y", true, true},
  };
  for (const auto& c : cases) {
    http::Pattern p = http::parsePattern(c.pattern);
    EXPECT_EQ(http::pathMatches(p, c.path, false), c.match) << c.pattern << " on " << c.path;
    // Exactness is asked about matching paths alone.
    if (c.match) {
      EXPECT_EQ(http::exactMatch(p, c.path), c.exact) << c.pattern << " on " << c.path;
    }
  }
  http::Pattern get = http::parsePattern("GET /x");
  // A GET pattern also takes HEAD, but not the reverse, and method names are case-sensitive. A
  // pattern without a method takes any.
  EXPECT_TRUE(http::methodMatches(get, "GET"));
  EXPECT_TRUE(http::methodMatches(get, "HEAD"));
  EXPECT_FALSE(http::methodMatches(get, "POST"));
  EXPECT_FALSE(http::methodMatches(get, "get"));
  EXPECT_TRUE(http::methodMatches(http::parsePattern("/x"), "DELETE"));
  EXPECT_FALSE(http::methodMatches(http::parsePattern("HEAD /x"), "GET"));
}

TEST(PatternMatch, EscapedSegmentsDecodeOneByOne) {
  http::Pattern p = http::parsePattern("/files/{name}/raw");
  http::Request r;
  // Fatal on failure, because values are bound below on the strength of this match.
  ASSERT_TRUE(http::pathMatches(p, "/files/a%2Fb/raw", true));
  http::bindPathValues(p, "/files/a%2Fb/raw", true, r);
  EXPECT_EQ(r.pathValue("name"), "a/b") << "an encoded slash stays inside its segment";
  // The decoded form has four segments where the pattern has three, so a path must be split before
  // it is decoded.
  EXPECT_FALSE(http::pathMatches(p, "/files/a/b/raw", false));
  http::Pattern lit = http::parsePattern("/caf%C3%A9");
  EXPECT_TRUE(http::pathMatches(lit, "/caf%c3%a9", true));
  EXPECT_TRUE(http::pathMatches(lit, "/caf\xC3\xA9", false));
  // One decoded byte, C3, is not the whole two-byte literal.
  EXPECT_FALSE(http::pathMatches(lit, "/caf%C3", true));
}

}  // namespace
