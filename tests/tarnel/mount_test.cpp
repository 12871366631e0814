/*
 * Checks how the application is attached to a mux, which base paths it accepts, what its
 * middleware gives to handlers, and how it treats the process's TZ. Most requests stay in memory:
 * request() builds one, serve() passes it through a mux that Mount has filled, and the finished
 * response is copied out. The last test sends raw HTTP text through serveBytes instead, so that it
 * sees the headers as written out. The TZ tests change state shared by the whole process and
 * depend on ScopedTZ to put it back.
 */
#include "tarnel/mount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "htmx/context.h"
#include "http/serve_bytes.h"
#include "http/test_util.h"
#include "local_zone.h"
#include "tarnel/middleware.h"

namespace {

// Splits the target at its first '?', as "/app?x=1" into path "/app" and query "x=1", while
// r.target keeps the whole text. Without a '?', the npos length makes the path the entire target
// and leaves the query unset.
http::Request request(std::string method, std::string target) {
  http::Request r;
  r.method = std::move(method);
  r.target = target;
  size_t q = target.find('?');
  r.url.path = target.substr(0, q);
  if (q != std::string::npos) r.url.rawQuery = target.substr(q + 1);
  r.host = "localhost";
  return r;
}

// The strings are owned copies, because the response writer they are read from is destroyed when
// serve() returns.
struct Served {
  int status;
  std::string location;
  std::string body;
};

Served serve(const http::ServeMux& mux, std::string method, std::string target) {
  http::ResponseWriter w;
  http::Request r = request(std::move(method), std::move(target));
  mux.serve(w, r);
  // The response is finished before its status, headers and body are read, so the result describes
  // a completed answer.
  w.finish();
  return {w.status(), std::string(w.header().get("Location")), w.bodyView()};
}

TEST(Mount, BasePathRootAndEmptyReachRoutesUnchanged) {
  // Each spelling gets its own mux, since a second Mount of the same base path on one mux is
  // refused as a conflict.
  for (const char* base : {"/", "", "///"}) {
    http::ServeMux mux;
    ASSERT_EQ(tarnel::Mount(mux, {tarnel::WithBasePath(base)}), std::nullopt) << base;
    // The route table's catch-all answers the welcome page for any GET path.
    Served s = serve(mux, "GET", "/no/such/path");
    EXPECT_EQ(s.status, 200) << "base " << base;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and not a search of the whole page.
    EXPECT_EQ(s.body.rfind("<!DOCTYPE html>", 0), 0u) << "base " << base;
    Served dash = serve(mux, "GET", "/dashboard");
    EXPECT_NE(dash.body.find("id=\"dashboard-content\""), std::string::npos) << "base " << base;
  }
}

TEST(Mount, BasePathStripsPrefixAndRedirectsItsRoot) {
  // Slashes at the end or doubled mean the same base path.
  for (const char* base : {"/app", "/app/", "//app//"}) {
    http::ServeMux mux;
    ASSERT_EQ(tarnel::Mount(mux, {tarnel::WithBasePath(base)}), std::nullopt) << base;
    // The base path without its final slash is answered by a permanent redirect to the one with
    // it, and the query must survive the move.
    Served root = serve(mux, "GET", "/app?x=1");
    EXPECT_EQ(root.status, 301) << base;
    EXPECT_EQ(root.location, "/app/?x=1") << base;
    Served inside = serve(mux, "GET", "/app/dashboard");
    EXPECT_EQ(inside.status, 200) << base;
    EXPECT_NE(inside.body.find("id=\"dashboard-content\""), std::string::npos)
        << base << ": the route table must see /dashboard";
    // A route that exists under /app must not also be reachable without the prefix. The plain 404
    // body shows that the route table's catch-all did not answer.
    Served outside = serve(mux, "GET", "/dashboard");
    EXPECT_EQ(outside.status, 404) << base;
    EXPECT_EQ(outside.body, "404 page not found\n") << base;
  }
}

TEST(CleanBasePath, OneMeaningIsKeptTheRestRefused) {
  // At most one of path and error is filled in. Both are empty for the root: "" and "/" are usable
  // and mean no prefix, so an empty path alone does not signal refusal. The strings are
  // std::string rather than C strings so that the row with a NUL byte keeps its full four bytes.
  struct Case {
    std::string raw;
    std::string path;   // when usable
    std::string error;  // when refused
  } cases[] = {
      {"", "", ""},
      {"/", "", ""},
      {"//", "", ""},
      {"/app", "/app", ""},
      {"/app/", "/app", ""},
      {"/app//", "/app", ""},
      {"//app", "/app", ""},
      {"/a//b/", "/a/b", ""},
      {"/v1.2/x-y_z~", "/v1.2/x-y_z~", ""},
      {"/a:b@c!$&'()*+,;=", "/a:b@c!$&'()*+,;=", ""},
      {"/...", "/...", ""},
      {"app", "", "base path \"app\": it must begin with \"/\""},
      {"app/", "", "base path \"app/\": it must begin with \"/\""},
      {"/a b", "", "base path \"/a b\": byte 0x20 cannot stand unescaped in a URL path"},
      {"/a\tb", "", "base path \"/a\tb\": byte 0x09 cannot stand unescaped in a URL path"},
      {"/a\nb", "", "base path \"/a\nb\": byte 0x0A cannot stand unescaped in a URL path"},
      {std::string("/a\0b", 4), "",
       std::string("base path \"/a") + '\0' +
           "b\": byte 0x00 cannot stand unescaped in a URL path"},
      {"/{step}", "", "base path \"/{step}\": '{' cannot stand unescaped in a URL path"},
      {"/a}", "", "base path \"/a}\": '}' cannot stand unescaped in a URL path"},
      {"/a?x=1", "", "base path \"/a?x=1\": '?' cannot stand unescaped in a URL path"},
      {"/a#top", "", "base path \"/a#top\": '#' cannot stand unescaped in a URL path"},
      {"/a%20b", "", "base path \"/a%20b\": '%' cannot stand unescaped in a URL path"},
      {"/caf\xc3\xa9", "",
       "base path \"/caf\xc3\xa9\": byte 0xC3 cannot stand unescaped in a URL path"},
      {"/<script>", "", "base path \"/<script>\": '<' cannot stand unescaped in a URL path"},
      {"/a/../b", "",
       "base path \"/a/../b\": \".\" and \"..\" segments have no place in a base path"},
      {"/./a", "", "base path \"/./a\": \".\" and \"..\" segments have no place in a base path"},
      {"/a/.", "", "base path \"/a/.\": \".\" and \"..\" segments have no place in a base path"},
      {"/..//", "", "base path \"/..//\": \".\" and \"..\" segments have no place in a base path"},
  };
  // Both fields are compared for every row, so a refused path must also come back with an empty
  // path. The message quotes the raw input, names a visible byte as a character and a space,
  // control or non-ASCII byte in hex: "/caf\xc3\xa9" is reported by its first bad byte, 0xC3.
  for (const auto& c : cases) {
    tarnel::BasePath got = tarnel::cleanBasePath(c.raw);
    EXPECT_EQ(got.error, c.error) << "\"" << c.raw << "\"";
    EXPECT_EQ(got.path, c.path) << "\"" << c.raw << "\"";
  }
}

TEST(Mount, RefusesWhatItCannotMountWithoutThrowing) {
  for (const char* base : {"/app/{step}", "/a b", "app", "/a/../b"}) {
    http::ServeMux mux;
    // Declared outside the macro because the assignment happens inside EXPECT_NO_THROW's own block
    // and the value is needed after it.
    tarnel::MountError err;
    EXPECT_NO_THROW(err = tarnel::Mount(mux, {tarnel::WithBasePath(base)})) << base;
    ASSERT_TRUE(err.has_value()) << base;
    EXPECT_EQ(err->rfind(std::string("base path \"") + base + "\": ", 0), 0u) << *err;
    // A refused Mount must leave the mux empty. Had any catch-all been registered before the
    // failure, this request would get a page instead of 404.
    EXPECT_EQ(serve(mux, "GET", "/").status, 404) << base << ": nothing is registered";
  }
  // A mux that already holds the pattern: the conflict comes back as the error.
  http::ServeMux mux;
  // "/app" and "/app/" clean to the same base path, so the second call below collides with the
  // patterns registered here.
  ASSERT_EQ(tarnel::Mount(mux, {tarnel::WithBasePath("/app")}), std::nullopt);
  tarnel::MountError again;
  EXPECT_NO_THROW(again = tarnel::Mount(mux, {tarnel::WithBasePath("/app/")}));
  ASSERT_TRUE(again.has_value());
  EXPECT_NE(again->find("/app/"), std::string::npos) << *again;
  // The failed second call must not have disturbed the routes already in place.
  EXPECT_EQ(serve(mux, "GET", "/app/dashboard").status, 200) << "the first mount still serves";
}

TEST(Middleware, StoresSummaryAndConfigForTheNextHandler) {
  const htmx::Context* seenHTMX = nullptr;
  const tarnel::Config* seenConfig = nullptr;
  std::string target;
  // The handler keeps the pointers it finds in the context but copies Target while the request is
  // still being handled. Afterwards the htmx pointer is only compared with null, never followed.
  http::Handler next = [&](http::ResponseWriter&, http::Request& r) {
    seenHTMX = htmx::FromContext(r.context());
    seenConfig = r.context().get<tarnel::Config>(tarnel::configContextKey);
    if (seenHTMX) target = seenHTMX->Target;
  };
  http::Handler h = tarnel::Middleware({tarnel::WithAppTitle("X")})(next);
  http::ResponseWriter w;
  http::Request r = request("GET", "/");
  // Header names are case-insensitive in HTTP, so the lower-case spelling must still fill in
  // Target.
  r.header.add("hx-target", "main");
  h(w, r);
  ASSERT_NE(seenHTMX, nullptr);
  ASSERT_NE(seenConfig, nullptr);
  EXPECT_EQ(target, "main");
  // The configuration is read after the call has returned, so it must outlive the request. The
  // handler h is still in scope here.
  EXPECT_EQ(seenConfig->AppTitle, "X");
  EXPECT_EQ(r.contextPtr(), nullptr) << "the caller's request must get its context back";

  // The same configuration record serves every request.
  const tarnel::Config* first = seenConfig;
  // The second call overwrites seenConfig, and equal addresses then show that the configuration
  // was not rebuilt or copied for this request.
  h(w, r);
  EXPECT_EQ(seenConfig, first);
}

TEST(SSEMiddleware, LabelsOnlyAnExactEventStreamAccept) {
  struct Case {
    const char* accept;
    bool labelled;
  };
  // Only the whole value, in this exact case, counts. A list that includes the event-stream type,
  // a wildcard or a different capitalisation leaves the answer labelled as HTML.
  const Case cases[] = {{"text/event-stream", true},
                        {"text/event-stream, text/html", false},
                        {"*/*", false},
                        {"Text/event-stream", false},
                        {"", false}};
  for (const Case& c : cases) {
    // The inner handler writes a body without setting any header, so the headers checked below do
    // not come from it.
    http::Handler h = tarnel::SSEMiddleware()(
        [](http::ResponseWriter& w, http::Request&) { w.write("<div>x</div>"); });
    http::ResponseWriter w;
    http::Request r = request("GET", "/");
    // An empty accept stands for a request with no Accept header at all, not one with an empty
    // value.
    if (*c.accept) r.header.add("Accept", c.accept);
    h(w, r);
    w.finish();
    if (c.labelled) {
      EXPECT_EQ(w.header().get("Content-Type"), "text/event-stream") << c.accept;
      EXPECT_EQ(w.header().get("Cache-Control"), "no-cache") << c.accept;
      EXPECT_EQ(w.header().get("Connection"), "keep-alive") << c.accept;
    } else {
      EXPECT_EQ(w.header().get("Content-Type"), "text/html; charset=utf-8") << c.accept;
      EXPECT_FALSE(w.header().has("Cache-Control")) << c.accept;
    }
    EXPECT_EQ(w.bodyView(), "<div>x</div>");
  }
}

// TZ as it is now, or nothing when unset.
std::optional<std::string> tzNow() {
  const char* tz = std::getenv("TZ");
  // The value is copied because the pointer from getenv may stop being valid once the environment
  // changes.
  return tz ? std::optional<std::string>(tz) : std::nullopt;
}

TEST(Mount, BuildingTheApplicationLeavesTheEnvironmentAlone) {
  ScopedTZ keep("UTC0");  // puts TZ back as it was, however the test ends
  // The cast gives both elements of the list the same type; a bare nullptr beside a string literal
  // would leave the loop's list type undeducible.
  for (const char* tz : {static_cast<const char*>(nullptr), "UTC0"}) {
    if (tz) {
      setenv("TZ", tz, 1);
    } else {
      unsetenv("TZ");
    }
    http::ServeMux mux;
    ASSERT_EQ(tarnel::Mount(mux, tarnel::serverOptions()), std::nullopt);
    // The handler is never called: building it is the step that must leave TZ untouched, just as
    // mounting must.
    http::Handler h = tarnel::Handler({});
    EXPECT_EQ(tzNow(), tz ? std::optional<std::string>(tz) : std::nullopt)
        << "TZ " << (tz ? tz : "unset");
  }
}

TEST(PinLocalZone, NamesTheSystemZoneWhenUnsetAndKeepsAGivenOne) {
  ScopedTZ keep("UTC0");  // puts TZ back as it was, however the test ends
  unsetenv("TZ");
  // localtime_r is not required to re-read TZ itself, so tzset makes the C library drop the zone
  // that ScopedTZ had set.
  tzset();
  // Local offsets across a year, as the system zone gives them.
  auto offsets = [] {
    std::vector<long> out;
    // Samples from the start of 2024 to the start of 2025 in UTC, every 30 days, which makes 13
    // points. Spreading them over the year covers both winter and summer offsets, where one sample
    // could match by chance.
    for (std::time_t t = 1704067200; t < 1735689600; t += 86400 * 30) {
      std::tm local{};
      localtime_r(&t, &local);
      out.push_back(local.tm_gmtoff);
    }
    return out;
  };
  // These must be taken before pinLocalZone sets TZ, or the comparison would test the pinned zone
  // against itself.
  const std::vector<long> system = offsets();
  tarnel::pinLocalZone();
  EXPECT_EQ(tzNow(), ":/etc/localtime");
  EXPECT_EQ(offsets(), system) << "the pinned zone is the one the system had";

  // Five hours behind UTC, with daylight time from the second Sunday in March to the first Sunday
  // in November. The test makes no tzset call of its own here, so the new rule has to take effect
  // without its help.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tarnel::pinLocalZone();
  EXPECT_EQ(tzNow(), "EST5EDT,M3.2.0,M11.1.0");
  std::time_t midsummer = 1719835200;  // 1 July 2024, 12:00 UTC
  std::tm local{};
  localtime_r(&midsummer, &local);
  // The date lies within daylight time, so the offset is -5 + 1 = -4 hours, or -14400 seconds.
  EXPECT_EQ(local.tm_gmtoff, -4 * 3600) << "a zone given in TZ stays in force";
}

TEST(Mount, EveryRouteAnswersUnsniffedAndItsPagesUnframed) {
  http::ServeMux mux;
  ASSERT_EQ(tarnel::Mount(mux, tarnel::serverOptions()), std::nullopt);
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  // html says whether the answer is a page, which decides if the framing headers are expected. It
  // does not follow from the status: /login/qr-status answers 200 without being HTML.
  struct Case {
    std::string request;
    int status;
    bool html;
  } cases[] = {
      {"GET / HTTP/1.1\r\n", 200, true},
      {"GET /welcome HTTP/1.1\r\n", 200, true},
      {"GET /welcome/step/2 HTTP/1.1\r\nHX-Request: true\r\n", 200, true},
      {"GET /register HTTP/1.1\r\n", 200, true},
      {"GET /register/step/2?method=passkey HTTP/1.1\r\nHX-Request: true\r\n", 200, true},
      {"GET /register/capabilities HTTP/1.1\r\nHX-Request: true\r\n", 200, true},
      {"POST /register/verify-code HTTP/1.1\r\n" + form + "Content-Length: 11\r\n\r\ncode=123456",
       200, true},
      {"GET /login HTTP/1.1\r\n", 200, true},
      {"GET /login/step/qr HTTP/1.1\r\nHX-Request: true\r\n", 200, true},
      {"GET /login/qr-status HTTP/1.1\r\nHX-Request: true\r\n", 200, false},
      {"GET /authorize?type=transaction HTTP/1.1\r\n", 200, true},
      {"POST /authorize/approve HTTP/1.1\r\n" + form + "Content-Length: 9\r\n\r\ntype=sign", 200,
       true},
      {"POST /authorize/deny HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 200, true},
      {"GET /dashboard HTTP/1.1\r\n", 200, true},
      {"GET /dashboard?tab=nfts HTTP/1.1\r\nHX-Request: true\r\n", 200, true},
      {"GET /settings HTTP/1.1\r\n", 200, true},
      {"HEAD /settings HTTP/1.1\r\n", 200, true},
      {"GET /no/such/page HTTP/1.1\r\n", 200, true},
      {"DELETE /dashboard HTTP/1.1\r\n", 405, false},
      {"GET /dashboard/../login HTTP/1.1\r\n", 301, false},
  };
  for (auto& c : cases) {
    // Host goes after the request line; a body, if any, after the blank line.
    size_t line = c.request.find("\r\n") + 2;
    std::string wire = c.request.substr(0, line) + "Host: t\r\n" + c.request.substr(line);
    // A row without a body ends after its last header line, so the blank line that closes the head
    // is added here. Rows with a body or an explicit blank line already contain it and must stay
    // as they are, or the extra bytes would follow the request.
    if (wire.find("\r\n\r\n") == std::string::npos) wire += "\r\n";
    std::string out = http::serveBytes(mux.handler(), wire);
    // The first blank line ends the response head, and only the text before it is parsed; the body
    // is not examined.
    size_t end = out.find("\r\n\r\n");
    http_test::Response got;
    ASSERT_TRUE(end != std::string::npos && http_test::parseHead(out.substr(0, end), got))
        << c.request;
    std::string name = c.request.substr(0, c.request.find(" HTTP/"));
    EXPECT_EQ(got.status, c.status) << name;
    EXPECT_EQ(got.header.get("Content-Type").starts_with("text/html"), c.html) << name;
    // Comparing the full list of values catches a header sent twice as well as one left out. It
    // applies to the 405 and 301 answers too.
    EXPECT_EQ(got.header.values("X-Content-Type-Options"), std::vector<std::string_view>{"nosniff"})
        << name;
    // Left empty for answers that are not HTML, which then requires both framing headers to be
    // absent rather than merely different.
    std::vector<std::string_view> deny, none;
    if (c.html) {
      deny = {"DENY"};
      none = {"frame-ancestors 'none'"};
    }
    EXPECT_EQ(got.header.values("X-Frame-Options"), deny) << name;
    EXPECT_EQ(got.header.values("Content-Security-Policy"), none) << name;
  }
}

}  // namespace
