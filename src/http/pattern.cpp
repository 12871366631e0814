/*
 * Parses mux patterns into segments, decides how two patterns relate, and matches request paths
 * against them. Pattern and path text are split by the same walker, so a trailing slash gives a
 * final empty segment in both. Comparing two patterns folds the relation of their methods and that
 * of each segment pair into one result. Binding path values and testing for an exact match both
 * take for granted that the path has already matched, with the same decode flag where there is
 * one.
 */
#include "http/pattern.h"

#include <algorithm>
#include <stdexcept>

#include "http/url.h"

namespace http {
namespace {

bool isTokenChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isNameChar(char c, bool first) {
  if (c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return !first && c >= '0' && c <= '9';
}

[[noreturn]] void reject(std::string_view source, std::string_view why) {
  std::string msg = "pattern \"";
  msg.append(source).append("\": ").append(why);
  throw std::invalid_argument(msg);
}

int unhex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the percent-decoding of `escaped` equals `text`, without building it.
bool decodedEquals(std::string_view escaped, std::string_view text) {
  // t counts decoded bytes while i runs over the escaped text, so for "a%2Fb" against "a/b" i
  // visits 0, 1 and 4 while t visits 0, 1 and 2.
  size_t t = 0;
  for (size_t i = 0; i < escaped.size(); ++i, ++t) {
    char c = escaped[i];
    if (c == '%') {
      // The "%" and two digits must all be there: "%4" at the end leaves 2 characters and matches
      // nothing.
      if (escaped.size() - i < 3) return false;
      int hi = unhex(escaped[i + 1]), lo = unhex(escaped[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi << 4 | lo);
      i += 2;
    }
    if (t >= text.size() || text[t] != c) return false;
  }
  // The loop catches a text that is too short; this catches one with bytes left over.
  return t == text.size();
}

// Kinds are tested from widest to narrowest, so the last line sees two literals. Their text is
// already decoded, which makes "/a" and "/%61" equivalent.
Relation compareSegments(const Segment& a, const Segment& b) {
  if (a.kind == Segment::multi && b.kind == Segment::multi) return Relation::equivalent;
  if (a.kind == Segment::multi) return Relation::moreGeneral;
  if (b.kind == Segment::multi) return Relation::moreSpecific;
  if (a.kind == Segment::wildcard && b.kind == Segment::wildcard) return Relation::equivalent;
  if (a.kind == Segment::wildcard) return Relation::moreGeneral;
  if (b.kind == Segment::wildcard) return Relation::moreSpecific;
  return a.text == b.text ? Relation::equivalent : Relation::disjoint;
}

// The relation of two sets given the relations of two independent parts of
// them (method and path, or successive segments).
Relation combine(Relation r1, Relation r2) {
  // Opposite relations meet as an overlap: "/a/{x}" against "/{x}/b" is more specific in the first
  // segment and more general in the second, and both match "/a/b".
  switch (r1) {
    case Relation::equivalent:
      return r2;
    case Relation::disjoint:
      return Relation::disjoint;
    case Relation::overlaps:
      // Once the sets overlap only partly, no later part can make one contain the other; a
      // disjoint part can still separate them.
      return r2 == Relation::disjoint ? Relation::disjoint : Relation::overlaps;
    case Relation::moreSpecific:
    case Relation::moreGeneral:
      if (r2 == Relation::equivalent) return r1;
      if (r2 == inverse(r1)) return Relation::overlaps;
      // What remains is r1 again, overlaps or disjoint, and each of these decides the result.
      return r2;
  }
  return Relation::disjoint;
}

// Must agree with methodMatches: GET counts as more general than HEAD because a GET pattern serves
// both. Equality comes first, so two patterns without a method are equivalent.
Relation compareMethods(const Pattern& a, const Pattern& b) {
  if (a.method == b.method) return Relation::equivalent;
  if (a.method.empty()) return Relation::moreGeneral;
  if (b.method.empty()) return Relation::moreSpecific;
  if (a.method == "GET" && b.method == "HEAD") return Relation::moreGeneral;
  if (a.method == "HEAD" && b.method == "GET") return Relation::moreSpecific;
  return Relation::disjoint;
}

Relation comparePaths(const Pattern& a, const Pattern& b) {
  const auto& sa = a.segments;
  const auto& sb = b.segments;
  // Without a subtree, a pattern matches only paths with exactly its own number of segments.
  if (sa.size() != sb.size() && !a.isSubtree() && !b.isSubtree()) return Relation::disjoint;
  Relation rel = Relation::equivalent;
  size_t n = std::min(sa.size(), sb.size());
  for (size_t i = 0; i < n; ++i) {
    rel = combine(rel, compareSegments(sa[i], sb[i]));
    if (rel == Relation::disjoint) return rel;
  }
  if (sa.size() == sb.size()) return rel;
  // The shorter one must end in a subtree to reach the longer one's segments.
  if (sa.size() < sb.size() && a.isSubtree()) return combine(rel, Relation::moreGeneral);
  // Mirror of the case above. For "/a/b/c" against "/a/", "a" is equal, "b" is more specific than
  // the multi segment, and the extra "c" keeps it so.
  if (sb.size() < sa.size() && b.isSubtree()) return combine(rel, Relation::moreSpecific);
  // The shorter pattern is no subtree here, as with "/a" against "/a/": the first does not match
  // "/a/" and the second does not match "/a".
  return Relation::disjoint;
}

// Walks the "/"-separated segments of a path that starts with "/".
class SegmentWalker {
 public:
  // Starts after the leading slash, so "/" still yields one empty segment and "/a/" yields "a" and
  // then an empty one. For an empty path more() is false at once, and next() must not be called,
  // since position 1 lies past its end.
  explicit SegmentWalker(std::string_view path) : path_(path), pos_(1), more_(!path.empty()) {}
  bool more() const { return more_; }
  size_t pos() const { return pos_; }
  std::string_view next() {
    size_t end = path_.find('/', pos_);
    std::string_view s = path_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    if (end == std::string_view::npos) {
      more_ = false;
    } else {
      pos_ = end + 1;
    }
    return s;
  }

 private:
  std::string_view path_;
  size_t pos_;
  bool more_;
};

}  // namespace

std::string_view relationName(Relation r) {
  switch (r) {
    case Relation::equivalent:
      return "equivalent";
    case Relation::moreSpecific:
      return "more specific";
    case Relation::moreGeneral:
      return "more general";
    case Relation::overlaps:
      return "overlaps";
    case Relation::disjoint:
      return "disjoint";
  }
  return "?";
}

Relation inverse(Relation r) {
  if (r == Relation::moreSpecific) return Relation::moreGeneral;
  if (r == Relation::moreGeneral) return Relation::moreSpecific;
  return r;
}

// Method and path weigh equally: "GET /a/{x}" against "/a/b" has the narrower method but the wider
// path, so the two overlap and count as a conflict.
Relation compare(const Pattern& a, const Pattern& b) {
  Relation m = compareMethods(a, b);
  if (m == Relation::disjoint) return m;
  return combine(m, comparePaths(a, b));
}

// For example, "GET /a/{id}/" gives the method GET and the segments literal "a", wildcard "id" and
// multi.
Pattern parsePattern(std::string_view source) {
  Pattern p;
  p.source.assign(source);
  std::string_view rest = source;
  // The first blank ends the method, so "/a b" is rejected as a bad method: "/" is no token
  // character.
  size_t space = rest.find_first_of(" \t");
  if (space != std::string_view::npos) {
    std::string_view method = rest.substr(0, space);
    if (method.empty()) reject(source, "a method must come before the space");
    if (!std::all_of(method.begin(), method.end(), isTokenChar)) reject(source, "bad method");
    p.method.assign(method);
    rest.remove_prefix(space);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  }
  if (rest.empty() || rest.front() != '/') reject(source, "the path must start with \"/\"");

  SegmentWalker walk(rest);
  std::vector<std::string_view> names;
  while (walk.more()) {
    std::string_view s = walk.next();
    if (s.empty()) {
      // An empty segment is valid only at the very end, where it stands for the subtree; "/a//b"
      // still has more to walk and fails.
      if (walk.more()) reject(source, "empty path segment");
      p.segments.push_back({Segment::multi, {}});
      break;
    }
    if (s == "." || s == "..") reject(source, "\".\" and \"..\" segments are not allowed");
    if (s.front() == '{') {
      // Three characters are the least for a named wildcard, which rules out "{}"; "{a}b" fails on
      // its last character.
      if (s.size() < 3 || s.back() != '}') reject(source, "bad wildcard segment");
      std::string_view name = s.substr(1, s.size() - 2);
      for (size_t i = 0; i < name.size(); ++i) {
        if (!isNameChar(name[i], i == 0)) reject(source, "bad wildcard name");
      }
      // A repeated name would make the second value overwrite the first in setPathValue.
      if (std::find(names.begin(), names.end(), name) != names.end()) {
        reject(source, "duplicate wildcard name");
      }
      names.push_back(name);
      p.segments.push_back({Segment::wildcard, std::string(name)});
      continue;
    }
    // Braces are looked for before decoding, so a literal brace can still be written as "%7B".
    if (s.find_first_of("{}") != std::string_view::npos) {
      reject(source, "a wildcard must be a whole segment");
    }
    std::string text;
    if (!percentDecode(s, text, false)) reject(source, "malformed escape");
    p.segments.push_back({Segment::literal, std::move(text)});
  }
  return p;
}

bool methodMatches(const Pattern& p, std::string_view method) {
  return p.method.empty() || p.method == method || (p.method == "GET" && method == "HEAD");
}

bool pathMatches(const Pattern& p, std::string_view path, bool decode) {
  // The walker skips the first character unseen, so it has to be a slash.
  if (path.empty() || path.front() != '/') return false;
  SegmentWalker walk(path);
  for (const Segment& seg : p.segments) {
    // Something must follow the slash, even an empty segment: the pattern "/a/" matches "/a/" and
    // "/a/b" but not "/a".
    if (seg.kind == Segment::multi) return walk.more();
    if (!walk.more()) return false;
    std::string_view s = walk.next();
    if (seg.kind == Segment::wildcard) {
      // Keeps "/a/{x}" from matching "/a/".
      if (s.empty()) return false;
    } else if (decode ? !decodedEquals(s, seg.text) : s != seg.text) {
      return false;
    }
  }
  // Leftover segments mean the path is longer than the pattern, so "/a" matches neither "/a/" nor
  // "/a/b".
  return !walk.more();
}

bool exactMatch(const Pattern& p, std::string_view path) {
  if (!p.isSubtree()) return true;
  // In a matching path the slashes equal the segments only when the multi segment took nothing:
  // "/a/" has two of each for the pattern "/a/", while "/a/b/" has three slashes.
  return path.ends_with('/') &&
         static_cast<size_t>(std::count(path.begin(), path.end(), '/')) == p.segments.size();
}

void bindPathValues(const Pattern& p, std::string_view path, bool decode, Request& r) {
  // One buffer per thread keeps its capacity between calls; reusing it is fine because
  // setPathValue copies the value.
  thread_local std::string decoded;
  SegmentWalker walk(path);
  for (const Segment& seg : p.segments) {
    if (seg.kind == Segment::multi || !walk.more()) return;
    std::string_view s = walk.next();
    // The segment is taken from the walker before literals are skipped, which keeps path and
    // pattern in step.
    if (seg.kind != Segment::wildcard) continue;
    if (decode) {
      decoded.clear();
      // A malformed escape binds the raw segment instead of a half-decoded one.
      if (!percentDecode(s, decoded, false)) decoded.assign(s);
      r.setPathValue(seg.text, decoded);
    } else {
      r.setPathValue(seg.text, s);
    }
  }
}

}  // namespace http
