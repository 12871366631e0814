/*
 * Keeps registered patterns sorted from specific to general and gives each request to the first
 * that matches its method and path. Registration rejects ambiguous pairs, so that the first match
 * is the right one. Serving goes in a fixed order: an unclean path is redirected, then one that
 * lacks the trailing slash of a served subtree, then the matched handler runs. Without a match the
 * answer is 405 if patterns for other methods fit the path, else 404.
 */
#include "http/mux.h"

#include <algorithm>
#include <stdexcept>

#include "http/pattern.h"
#include "http/url.h"

namespace http {

struct ServeMux::Impl {
  struct Entry {
    Pattern pattern;
    Handler handler;
  };
  // Ordered so that a pattern comes before every pattern more general than
  // it: the first entry that matches a request is then the most specific one.
  // Any order with that property routes the same, so registration order
  // never decides.
  std::vector<Entry> entries;

  // The result points into `entries`, which an insertion can move. Nothing here locks, so handle()
  // must not overlap with serving.
  const Entry* find(std::string_view method, std::string_view path, bool decode) const {
    for (const Entry& e : entries) {
      if (methodMatches(e.pattern, method) && pathMatches(e.pattern, path, decode)) return &e;
    }
    return nullptr;
  }
};

ServeMux::ServeMux() : impl_(std::make_unique<Impl>()) {}
ServeMux::~ServeMux() = default;

void ServeMux::handle(std::string_view pattern, Handler h) {
  Pattern p = parsePattern(pattern);
  if (!h) throw std::invalid_argument("pattern \"" + p.source + "\": no handler");
  auto& entries = impl_->entries;
  for (const Impl::Entry& e : entries) {
    if (conflicts(p, e.pattern)) {
      throw std::invalid_argument("pattern \"" + p.source + "\" conflicts with pattern \"" +
                                  e.pattern.source + "\": some requests match both and neither " +
                                  "is more specific");
    }
  }
  // Whatever is more specific than the new pattern already stands before this entry, being more
  // specific than it too. With no more general entry, the pattern goes last.
  auto at = std::find_if(entries.begin(), entries.end(), [&](const Impl::Entry& e) {
    return compare(p, e.pattern) == Relation::moreSpecific;
  });
  entries.insert(at, Impl::Entry{std::move(p), std::move(h)});
}

namespace {

// Callers pass the decoded path, so it is escaped again here; the query string is carried over.
void redirect(ResponseWriter& w, const Request& r, std::string_view path, bool addSlash) {
  std::string location;
  appendEscapedPath(path, location);
  if (addSlash) location.push_back('/');
  if (!r.url.rawQuery.empty()) {
    location.push_back('?');
    appendEscapedQuery(r.url.rawQuery, location);
  }
  w.header().set("Location", location);
  w.header().set("Content-Type", "text/plain; charset=utf-8");
  w.writeHeader(301);
  w.write("Moved Permanently\n");
}

}  // namespace

void ServeMux::serve(ResponseWriter& w, Request& r) const {
  const std::string& path = r.url.path;
  if (!isCleanPath(path)) {
    redirect(w, r, cleanPath(path), false);
    return;
  }
  // Segments are matched in their escaped form so that an encoded "/" stays
  // inside its segment.
  bool decode = !r.url.rawPath.empty();
  std::string_view escaped = decode ? std::string_view(r.url.rawPath) : std::string_view(path);
  const Impl::Entry* best = impl_->find(r.method, escaped, decode);

  // "/app" where only the subtree "/app/" is served: send the client there.
  if ((best == nullptr || !exactMatch(best->pattern, escaped)) && !escaped.ends_with('/')) {
    // Kept per thread so that later requests reuse its capacity.
    thread_local std::string withSlash;
    withSlash.assign(escaped);
    withSlash.push_back('/');
    const Impl::Entry* slashed = impl_->find(r.method, withSlash, decode);
    // A more general pattern may have matched the path without the slash; the redirect still wins
    // over its handler.
    if (slashed != nullptr && exactMatch(slashed->pattern, withSlash)) {
      redirect(w, r, path, true);
      return;
    }
  }
  if (best != nullptr) {
    bindPathValues(best->pattern, escaped, decode, r);
    best->handler(w, r);
    return;
  }

  std::vector<std::string_view> allowed;
  for (const Impl::Entry& e : impl_->entries) {
    if (e.pattern.method.empty() || !pathMatches(e.pattern, escaped, decode)) continue;
    allowed.push_back(e.pattern.method);
    if (e.pattern.method == "GET") allowed.push_back("HEAD");
  }
  if (allowed.empty()) {
    NotFound(w);
    return;
  }
  // unique() drops only neighbouring duplicates, so the sort comes first. Patterns for POST and
  // GET yield "GET, HEAD, POST".
  std::sort(allowed.begin(), allowed.end());
  allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
  std::string allow;
  for (std::string_view m : allowed) {
    if (!allow.empty()) allow.append(", ");
    allow.append(m);
  }
  w.header().set("Allow", allow);
  Error(w, "Method Not Allowed", 405);
}

Handler ServeMux::handler() const {
  // The handler holds a bare pointer to this mux, which must outlive it.
  return [this](ResponseWriter& w, Request& r) { serve(w, r); };
}

bool isCleanPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  size_t start = 1;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view seg = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (seg == "." || seg == "..") return false;
    // Tested before the empty segment, so that "/a/" passes on its empty last segment while
    // "/a//b" fails.
    if (end == std::string_view::npos) return true;
    if (seg.empty()) return false;  // "//"
    start = end + 1;
  }
}

// Empty input gives "/", and a missing leading slash is added: "a/./b//../c" becomes "/a/c".
std::string cleanPath(std::string_view path) {
  std::string out = "/";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    start = end + 1;
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      // Drop the last segment; ".." never climbs above the root.
      if (out.size() > 1) {
        // From "/a/b/" the pop leaves "/a/b", and erasing past the last slash leaves "/a/".
        out.pop_back();
        out.erase(out.rfind('/') + 1);
      }
      continue;
    }
    out.append(seg);
    out.push_back('/');
  }
  // `out` ends in "/"; keep it only where the input had its trailing slash.
  if (out.size() > 1 && !path.ends_with('/')) out.pop_back();
  return out;
}

}  // namespace http
