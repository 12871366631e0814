// A mux pattern, parsed once at registration, and the specificity relation
// between two patterns that decides precedence and conflicts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/request.h"

namespace http {

struct Segment {
  enum Kind { literal, wildcard, multi };
  Kind kind;
  std::string text;  // literal: the decoded text; wildcard: its name; multi: empty
};

struct Pattern {
  std::string source;  // as registered, for messages
  std::string method;  // empty: every method
  // The path's segments; a trailing "/" is a final multi segment, matching
  // the rest of the path (possibly nothing).
  std::vector<Segment> segments;

  bool isSubtree() const { return !segments.empty() && segments.back().kind == Segment::multi; }
};

// Parses "[METHOD ]/path". Throws std::invalid_argument naming the pattern
// for a missing or malformed method, a path that does not start with "/",
// is not clean (".", "..", "//"), holds a malformed escape, or has a
// malformed or repeated `{name}`.
Pattern parsePattern(std::string_view source);

// How the requests two patterns match relate: the same set, a strict subset
// (more specific), a strict superset (more general), a partial overlap, or
// none in common.
enum class Relation { equivalent, moreSpecific, moreGeneral, overlaps, disjoint };
std::string_view relationName(Relation r);
Relation inverse(Relation r);
// compare(a, b) == inverse(compare(b, a)) for all a, b.
Relation compare(const Pattern& a, const Pattern& b);
// Two patterns conflict when neither is more specific yet some request
// matches both: no order between them could be justified.
inline bool conflicts(const Pattern& a, const Pattern& b) {
  Relation r = compare(a, b);
  return r == Relation::equivalent || r == Relation::overlaps;
}

// Whether the pattern's method serves `method` (a GET pattern also serves HEAD).
bool methodMatches(const Pattern& p, std::string_view method);
// Whether the pattern's path matches `path`. `path` is the escaped form when
// `decode` is set (each segment is then percent-decoded before comparing, so
// an encoded "/" stays inside its segment), else the plain path.
bool pathMatches(const Pattern& p, std::string_view path, bool decode);
// A subtree pattern matches exactly when nothing follows its "/"; any other
// match of a pattern is exact.
bool exactMatch(const Pattern& p, std::string_view path);
// Sets the request's path value of each `{name}` from a matching path.
void bindPathValues(const Pattern& p, std::string_view path, bool decode, Request& r);

}  // namespace http
