#include "tarnel/mount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "htmx/context.h"
#include "local_zone.h"
#include "tarnel/middleware.h"

namespace {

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

struct Served {
  int status;
  std::string location;
  std::string body;
};

Served serve(const http::ServeMux& mux, std::string method, std::string target) {
  http::ResponseWriter w;
  http::Request r = request(std::move(method), std::move(target));
  mux.serve(w, r);
  w.finish();
  return {w.status(), std::string(w.header().get("Location")), w.bodyView()};
}

TEST(Mount, BasePathRootAndEmptyReachRoutesUnchanged) {
  for (const char* base : {"/", ""}) {
    http::ServeMux mux;
    tarnel::Mount(mux, {tarnel::WithBasePath(base)});
    // The route table's catch-all answers the welcome page for any GET path.
    Served s = serve(mux, "GET", "/no/such/path");
    EXPECT_EQ(s.status, 200) << "base " << base;
    EXPECT_EQ(s.body.rfind("<!DOCTYPE html>", 0), 0u) << "base " << base;
    Served dash = serve(mux, "GET", "/dashboard");
    EXPECT_NE(dash.body.find("id=\"dashboard-content\""), std::string::npos) << "base " << base;
  }
}

TEST(Mount, BasePathStripsPrefixAndRedirectsItsRoot) {
  http::ServeMux mux;
  tarnel::Mount(mux, {tarnel::WithBasePath("/app")});
  Served root = serve(mux, "GET", "/app?x=1");
  EXPECT_EQ(root.status, 301);
  EXPECT_EQ(root.location, "/app/?x=1");
  Served inside = serve(mux, "GET", "/app/dashboard");
  EXPECT_EQ(inside.status, 200);
  EXPECT_NE(inside.body.find("id=\"dashboard-content\""), std::string::npos)
      << "the route table must see /dashboard";
  Served outside = serve(mux, "GET", "/dashboard");
  EXPECT_EQ(outside.status, 404);
  EXPECT_EQ(outside.body, "404 page not found\n");
}

TEST(Middleware, StoresSummaryAndConfigForTheNextHandler) {
  const htmx::Context* seenHTMX = nullptr;
  const tarnel::Config* seenConfig = nullptr;
  std::string target;
  http::Handler next = [&](http::ResponseWriter&, http::Request& r) {
    seenHTMX = htmx::FromContext(r.context());
    seenConfig = r.context().get<tarnel::Config>(tarnel::configContextKey);
    if (seenHTMX) target = seenHTMX->Target;
  };
  http::Handler h = tarnel::Middleware({tarnel::WithAppTitle("X")})(next);
  http::ResponseWriter w;
  http::Request r = request("GET", "/");
  r.header.add("hx-target", "main");
  h(w, r);
  ASSERT_NE(seenHTMX, nullptr);
  ASSERT_NE(seenConfig, nullptr);
  EXPECT_EQ(target, "main");
  EXPECT_EQ(seenConfig->AppTitle, "X");
  EXPECT_EQ(r.contextPtr(), nullptr) << "the caller's request must get its context back";

  // The same configuration record serves every request.
  const tarnel::Config* first = seenConfig;
  h(w, r);
  EXPECT_EQ(seenConfig, first);
}

TEST(SSEMiddleware, LabelsOnlyAnExactEventStreamAccept) {
  struct Case {
    const char* accept;
    bool labelled;
  };
  const Case cases[] = {{"text/event-stream", true},
                        {"text/event-stream, text/html", false},
                        {"*/*", false},
                        {"Text/event-stream", false},
                        {"", false}};
  for (const Case& c : cases) {
    http::Handler h = tarnel::SSEMiddleware()(
        [](http::ResponseWriter& w, http::Request&) { w.write("<div>x</div>"); });
    http::ResponseWriter w;
    http::Request r = request("GET", "/");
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
  return tz ? std::optional<std::string>(tz) : std::nullopt;
}

TEST(Mount, BuildingTheApplicationLeavesTheEnvironmentAlone) {
  ScopedTZ keep("UTC0");  // puts TZ back as it was, however the test ends
  for (const char* tz : {static_cast<const char*>(nullptr), "UTC0"}) {
    if (tz) {
      setenv("TZ", tz, 1);
    } else {
      unsetenv("TZ");
    }
    http::ServeMux mux;
    tarnel::Mount(mux, tarnel::serverOptions());
    http::Handler h = tarnel::Handler({});
    EXPECT_EQ(tzNow(), tz ? std::optional<std::string>(tz) : std::nullopt)
        << "TZ " << (tz ? tz : "unset");
  }
}

TEST(PinLocalZone, NamesTheSystemZoneWhenUnsetAndKeepsAGivenOne) {
  ScopedTZ keep("UTC0");  // puts TZ back as it was, however the test ends
  unsetenv("TZ");
  tzset();
  // Local offsets across a year, as the system zone gives them.
  auto offsets = [] {
    std::vector<long> out;
    for (std::time_t t = 1704067200; t < 1735689600; t += 86400 * 30) {
      std::tm local{};
      localtime_r(&t, &local);
      out.push_back(local.tm_gmtoff);
    }
    return out;
  };
  const std::vector<long> system = offsets();
  tarnel::pinLocalZone();
  EXPECT_EQ(tzNow(), ":/etc/localtime");
  EXPECT_EQ(offsets(), system) << "the pinned zone is the one the system had";

  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tarnel::pinLocalZone();
  EXPECT_EQ(tzNow(), "EST5EDT,M3.2.0,M11.1.0");
  std::time_t midsummer = 1719835200;  // 1 July 2024, 12:00 UTC
  std::tm local{};
  localtime_r(&midsummer, &local);
  EXPECT_EQ(local.tm_gmtoff, -4 * 3600) << "a zone given in TZ stays in force";
}

}  // namespace
