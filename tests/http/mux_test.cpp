/*
 * Drives a ServeMux through whole requests and checks which registered handler answers, or which
 * error or redirect comes back. The table tests pass each Case to check(), which builds a request,
 * serves it into a fresh ResponseWriter and compares status, body and header fields. Handlers made
 * by named() write their own name, so the body tells which pattern won. Several tests register one
 * set of patterns in many orders, since the result must depend on the patterns alone. The last
 * test covers cleanPath and isCleanPath, which have to agree with each other.
 */
#include "http/mux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "test_util.h"

namespace {

using http_test::requestFor;

// A handler that answers with its own name and the path value `step`.
http::Handler named(std::string name) {
  // The name is captured by copy because the handler outlives this call. For "page-step" with step
  // "2" the body becomes "page-step:2"; a pattern without {step} yields the bare name.
  return [name](http::ResponseWriter& w, http::Request& r) {
    w.write(name);
    if (!r.pathValue("step").empty()) {
      w.write(":");
      w.write(r.pathValue("step"));
    }
  };
}

// A small site's table: a GET catch-all at the root, literal pages, a
// wildcard step, literal siblings of GET and POST, a POST-only path.
const std::vector<std::pair<std::string, std::string>>& routes() {
  // Built once, on the first call. The tests refer to these entries by position, 0 to 6.
  static const std::vector<std::pair<std::string, std::string>> r = {
      {"GET /", "root"},
      {"GET /pages", "pages"},
      {"GET /pages/step/{step}", "page-step"},
      {"GET /pages/status", "status"},
      {"POST /pages/check", "check"},
      {"POST /forms/send", "send"},
      {"GET /board", "board"},
  };
  return r;
}

// The two defaults are checked as well: a row that leaves out allow or location requires that
// field to be absent or empty.
struct Case {
  std::string_view method, target;
  std::string_view body;  // the handler's name (and step), or the error body
  int status;
  std::string_view allow = "";
  std::string_view location = "";
};

// GET / matches every path, which shapes many rows. DELETE /forms/send lists "GET, HEAD, POST" in
// Allow, because the root adds GET and HEAD to the POST of the path's own pattern. GET
// /pages/step/ falls to the root since a wildcard does not match an empty segment. An unclean path
// is redirected whatever the method, with the query kept, and the Location starts with a single
// slash.
const Case kRouteCases[] = {
    {"GET", "/", "root", 200},
    {"HEAD", "/", "root", 200},
    {"GET", "/pages", "pages", 200},
    {"GET", "/pages/step/2", "page-step:2", 200},
    {"HEAD", "/pages/step/3", "page-step:3", 200},
    {"GET", "/pages/step/%32", "page-step:2", 200},
    {"GET", "/pages/step/a%2Fb", "page-step:a/b", 200},
    {"GET", "/pages/step/%3Cscript%3E", "page-step:<script>", 200},
    {"GET", "/pages/step/", "root", 200},
    {"GET", "/pages/step/2/extra", "root", 200},
    {"GET", "/pages/other", "root", 200},
    {"GET", "/elsewhere", "root", 200},
    {"GET", "/favicon.ico", "root", 200},
    {"GET", "/board/", "root", 200},
    {"GET", "/board?tab=x", "board", 200},
    {"GET", "/pages/status", "status", 200},
    {"GET", "/pages/check", "root", 200},
    {"POST", "/pages/check", "check", 200},
    {"POST", "/forms/send", "send", 200},
    {"POST", "/board", "Method Not Allowed\n", 405, "GET, HEAD"},
    {"POST", "/", "Method Not Allowed\n", 405, "GET, HEAD"},
    {"DELETE", "/forms/send", "Method Not Allowed\n", 405, "GET, HEAD, POST"},
    {"PUT", "/pages/check", "Method Not Allowed\n", 405, "GET, HEAD, POST"},
    {"OPTIONS", "/pages/check", "Method Not Allowed\n", 405, "GET, HEAD, POST"},
    {"POST", "/api/items", "Method Not Allowed\n", 405, "GET, HEAD"},
    {"DELETE", "/api/items/item-1", "Method Not Allowed\n", 405, "GET, HEAD"},
    {"get", "/board", "Method Not Allowed\n", 405, "GET, HEAD"},
    {"GET", "/a/../board?tab=x", "Moved Permanently\n", 301, "", "/board?tab=x"},
    {"GET", "//board", "Moved Permanently\n", 301, "", "/board"},
    {"GET", "/./pages/", "Moved Permanently\n", 301, "", "/pages/"},
    {"GET", "/pages/step/./2", "Moved Permanently\n", 301, "", "/pages/step/2"},
    {"GET", "/%2e%2e/board", "Moved Permanently\n", 301, "", "/board"},
    {"POST", "/x/../forms/send", "Moved Permanently\n", 301, "", "/forms/send"},
    {"DELETE", "/a//b", "Moved Permanently\n", 301, "", "/a/b"},
    {"GET", "//evil.example/", "Moved Permanently\n", 301, "", "/evil.example/"},
    {"GET", "/x/..%2F%0D%0ASet-Cookie:%20a=1", "Moved Permanently\n", 301, "",
     "/%0D%0ASet-Cookie:%20a=1"},
    {"GET", "/.%2F\\evil.example", "Moved Permanently\n", 301, "", "/%5Cevil.example"},
};

// The order text goes into the failure messages only, to tell which mux of many gave the wrong
// answer.
void check(const http::ServeMux& mux, const Case& c, const std::string& order) {
  http::Request r = requestFor(c.method, c.target);
  http::ResponseWriter w;
  mux.serve(w, r);
  std::string what = std::string(c.method) + " " + std::string(c.target) + " (" + order + ")";
  EXPECT_EQ(w.status(), c.status) << what << ": got status " << w.status() << ", want " << c.status;
  EXPECT_EQ(w.bodyView(), c.body) << what << ": got body " << w.bodyView() << ", want " << c.body;
  EXPECT_EQ(w.header().get("Allow"), c.allow) << what;
  EXPECT_EQ(w.header().get("Location"), c.location) << what;
  // Redirects are left out here; their Content-Type is not compared.
  if (c.status >= 400) {
    EXPECT_EQ(w.header().get("Content-Type"), "text/plain; charset=utf-8") << what;
    EXPECT_EQ(w.header().get("X-Content-Type-Options"), "nosniff") << what;
  }
}

// Eight orders are tried: ascending, reversed and six rotations, so that each route is registered
// first at least once.
TEST(ServeMux, RouteTableInAnyRegistrationOrder) {
  std::vector<size_t> order(routes().size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<std::vector<size_t>> orders = {order};
  // The ascending order was copied into orders beforehand, so orders[0] keeps it for the rotations
  // below.
  std::reverse(order.begin(), order.end());
  orders.push_back(order);
  // Starts at 1 because a shift of 0 would repeat the ascending order. A shift of 2 gives 2 3 4 5
  // 6 0 1.
  for (size_t shift = 1; shift < routes().size(); ++shift) {
    std::vector<size_t> rotated = orders[0];
    std::rotate(rotated.begin(), rotated.begin() + static_cast<long>(shift), rotated.end());
    orders.push_back(rotated);
  }
  for (const auto& o : orders) {
    // Each order needs its own mux: registering the same pattern a second time is a conflict and
    // throws.
    http::ServeMux mux;
    std::string name = "order";
    for (size_t i : o) {
      mux.handle(routes()[i].first, named(routes()[i].second));
      name += " " + std::to_string(i);
    }
    for (const Case& c : kRouteCases) check(mux, c, name);
  }
}

// Covers patterns that end in a slash and so match everything below them. Without a catch-all at
// the root, unmatched paths come out as 404 here.
TEST(ServeMux, SubtreesRedirectsAndNotFound) {
  http::ServeMux mux;
  mux.handle("/app/", named("app-tree"));
  // Narrower than "/app/" for GET and HEAD alone, so POST /app/7 still reaches app-tree.
  mux.handle("GET /app/{step}", named("app-item"));
  mux.handle("/exact", named("exact"));
  mux.handle("/both/", named("both-tree"));
  // With both forms registered, GET /both is answered directly. "/app" has no pattern of its own,
  // so a request for it is redirected to "/app/" with its query kept.
  mux.handle("/both", named("both-exact"));
  // The redirect to the slash depends on the method: GET /only-get gets 301, while POST /only-get
  // gets 404, not 405. Below the slash the path does match, so POST /only-get/x gets 405.
  mux.handle("GET /only-get/", named("get-tree"));
  const Case cases[] = {
      {"GET", "/app", "Moved Permanently\n", 301, "", "/app/"},
      {"POST", "/app?x=1&y=%20", "Moved Permanently\n", 301, "", "/app/?x=1&y=%20"},
      {"GET", "/app/", "app-tree", 200},
      {"GET", "/app/7", "app-item:7", 200},
      {"POST", "/app/7", "app-tree", 200},
      {"GET", "/app/7/8", "app-tree", 200},
      {"GET", "/both", "both-exact", 200},
      {"GET", "/both/", "both-tree", 200},
      {"GET", "/exact", "exact", 200},
      {"GET", "/exact/", "404 page not found\n", 404},
      {"GET", "/only-get", "Moved Permanently\n", 301, "", "/only-get/"},
      {"POST", "/only-get", "404 page not found\n", 404},
      {"POST", "/only-get/x", "Method Not Allowed\n", 405, "GET, HEAD"},
      {"GET", "/nothing", "404 page not found\n", 404},
      {"GET", "/", "404 page not found\n", 404},
      {"GET", "/<script>alert(1)</script>", "404 page not found\n", 404},
  };
  for (const Case& c : cases) check(mux, c, "subtree mux");
}

TEST(ServeMux, MoreSpecificWinsWhateverTheOrder) {
  // The patterns nest by path and by method. For HEAD /items/new five others match too, yet "HEAD
  // /items/new" must win; POST /items/new drops to "/items/{id}", the narrowest pattern that takes
  // POST.
  const std::vector<std::pair<std::string, std::string>> set = {
      {"/", "any-root"},         {"/items/", "tree"},
      {"/items/{id}", "item"},   {"GET /items/{id}", "get-item"},
      {"GET /items/new", "new"}, {"HEAD /items/new", "head-new"},
  };
  const Case cases[] = {
      {"GET", "/items/new", "new", 200},
      {"HEAD", "/items/new", "head-new", 200},
      {"POST", "/items/new", "item", 200},
      {"GET", "/items/4", "get-item", 200},
      {"DELETE", "/items/4", "item", 200},
      {"GET", "/items/4/x", "tree", 200},
      {"POST", "/items/", "tree", 200},
      {"GET", "/items", "Moved Permanently\n", 301, "", "/items/"},
      {"GET", "/other", "any-root", 200},
  };
  std::vector<size_t> idx(set.size());
  // next_permutation steps through the orders in lexicographic sequence, so it must start from the
  // ascending one to reach them all.
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  int permutations = 0;
  do {
    http::ServeMux mux;
    for (size_t i : idx) mux.handle(set[i].first, named(set[i].second));
    for (const Case& c : cases) check(mux, c, "permutation " + std::to_string(permutations));
    ++permutations;
  } while (std::next_permutation(idx.begin(), idx.end()));
  // Six patterns have 6! = 720 orders; a smaller count would mean that the loop skipped some.
  EXPECT_EQ(permutations, 720);
}

// Two patterns conflict when some request matches both and neither is the narrower. "GET /a/{x}"
// and "GET /{y}/b" meet at /a/b. "GET /" is narrower by method and "/dashboard" by path, so
// neither wins for GET /dashboard.
TEST(ServeMux, ConflictsAreRejectedNamingBoth) {
  struct Conflict {
    std::string_view first, second;
  } cases[] = {
      {"GET /a/{x}", "GET /{y}/b"}, {"/a", "/a"},      {"GET /x/{id}", "GET /x/{name}"},
      {"GET /", "/dashboard"},      {"/a/", "/{x}/b"},
  };
  for (const auto& c : cases) {
    // Both orders are tried, since the clash has to be found from either side.
    for (bool swap : {false, true}) {
      std::string_view one = swap ? c.second : c.first;
      std::string_view two = swap ? c.first : c.second;
      http::ServeMux mux;
      mux.handle(one, named("one"));
      try {
        mux.handle(two, named("two"));
        ADD_FAILURE() << "\"" << two << "\" after \"" << one << "\" was accepted";
      } catch (const std::invalid_argument& e) {
        std::string msg = e.what();
        // The quotes are part of the search, so that "/a" is not found inside a longer pattern
        // such as "/a/".
        EXPECT_NE(msg.find("\"" + std::string(one) + "\""), std::string::npos) << msg;
        EXPECT_NE(msg.find("\"" + std::string(two) + "\""), std::string::npos) << msg;
      }
      // The rejected pattern left no trace.
      http::Request r = requestFor("GET", "/a");
      http::ResponseWriter w;
      mux.serve(w, r);
      // Any other answer will do, be it the first handler, a redirect or 404. The check bites
      // where the second pattern would match /a: for "/a" registered twice and for "GET /"
      // registered second.
      EXPECT_NE(w.bodyView(), "two") << one << " then " << two;
    }
  }
}

// The three refusals are a pattern whose path has no leading slash, a path that is not clean, and
// a default-constructed handler under a valid pattern.
TEST(ServeMux, RejectsMalformedPatternsAndEmptyHandlers) {
  http::ServeMux mux;
  EXPECT_THROW(mux.handle("dashboard", named("x")), std::invalid_argument);
  EXPECT_THROW(mux.handle("GET /a//b", named("x")), std::invalid_argument);
  EXPECT_THROW(mux.handle("GET /ok", http::Handler()), std::invalid_argument);
}

TEST(ServeMux, HandlerServesThroughTheMux) {
  http::ServeMux mux;
  mux.handle("GET /x", named("x"));
  // The handler form of a mux is what serveBytes and Server take. The mux is declared first and so
  // outlives it.
  http::Handler h = mux.handler();
  http::Request r = requestFor("GET", "/x");
  http::ResponseWriter w;
  h(w, r);
  EXPECT_EQ(w.bodyView(), "x");
}

// A trailing slash is kept: "/a/b/../" becomes "/a/" while "/a/b/.." becomes "/a". Going up from
// the root stays at the root. Names such as "..." and "..b" are ordinary segments, and a backslash
// is not a separator.
TEST(CleanPath, TableAndFixedPoint) {
  struct Case {
    std::string_view in, want;
  } cases[] = {
      {"", "/"},
      {"/", "/"},
      {"a", "/a"},
      {"a/b/", "/a/b/"},
      {"/a/b", "/a/b"},
      {"/a/b/", "/a/b/"},
      {"//", "/"},
      {"/a//b", "/a/b"},
      {"/a//b//", "/a/b/"},
      {"/./", "/"},
      {"/.", "/"},
      {"/a/.", "/a"},
      {"/a/./", "/a/"},
      {"/a/./b", "/a/b"},
      {"/..", "/"},
      {"/../a", "/a"},
      {"/a/..", "/"},
      {"/a/../", "/"},
      {"/a/b/..", "/a"},
      {"/a/b/../", "/a/"},
      {"/a/b/../../../c", "/c"},
      {"/a/.../b", "/a/.../b"},
      {"/a/..b/.c", "/a/..b/.c"},
      {"/a\\..\\b", "/a\\..\\b"},
  };
  for (const auto& c : cases) {
    std::string got = http::cleanPath(c.in);
    EXPECT_EQ(got, c.want) << "cleanPath(" << c.in << ")";
    EXPECT_EQ(http::cleanPath(got), got) << "cleanPath must be a fixed point on " << got;
    EXPECT_TRUE(http::isCleanPath(got)) << got;
    // The predicate must agree with the function on raw input too: "/a//b" is changed to "/a/b"
    // and so is not clean, "/a/b" comes back unchanged and is.
    EXPECT_EQ(http::isCleanPath(c.in), got == c.in) << "isCleanPath(" << c.in << ")";
  }
}

}  // namespace
