/*
 * Calls handlers directly with a Request and a ResponseWriter and checks what they leave in both.
 * The StripPrefix tests wrap a recorder that notes the URL it is shown, then compare the request's
 * URL after the call with the one before it. One of them sends requests through an outer mux, the
 * stripper and an inner mux in turn. The serveRequest tests cover what is done around a handler:
 * too many form parts or an exception replace its answer, while other form errors leave it as
 * written.
 */
#include "http/handler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "http/limits.h"
#include "http/mux.h"
#include "test_util.h"

namespace {

using http_test::requestFor;

// Records the URL the wrapped handler saw.
struct Seen {
  // Strings of its own, since StripPrefix puts the request's URL back before the test gets to
  // look.
  std::string path, rawPath, query;
  int calls = 0;
};

// The handler keeps a reference to seen, so seen must outlive it.
http::Handler recorder(Seen& seen) {
  return [&seen](http::ResponseWriter& w, http::Request& r) {
    seen.path = r.url.path;
    seen.rawPath = r.url.rawPath;
    seen.query = r.url.rawQuery;
    ++seen.calls;
    w.write("inner");
  };
}

TEST(StripPrefix, Table) {
  struct Case {
    std::string_view prefix, target;
    int status;
    // What the wrapped handler must see, not compared in the 404 cases. rawPath is empty where the
    // target has no escapes and otherwise keeps them: "/app/caf%C3%A9" arrives with the decoded
    // bytes in path and "/caf%C3%A9" in rawPath. A target equal to the prefix leaves an empty
    // path, not "/".
    std::string_view path, rawPath;
  } cases[] = {
      {"/app", "/app/dashboard?tab=x", 200, "/dashboard", ""},
      {"/app", "/app/", 200, "/", ""},
      {"/app", "/app", 200, "", ""},
      {"/app", "/app/caf%C3%A9", 200, "/caf\xC3\xA9", "/caf%C3%A9"},
      {"/app", "/dashboard", 404, "", ""},
      {"/app", "/ap", 404, "", ""},
      // The decoded path has the prefix but the raw one does not.
      {"/app", "/%61pp/x", 404, "", ""},
      {"/a b", "/a%20b/x", 404, "", ""},
      {"", "/x%20y", 200, "/x y", "/x%20y"},
  };
  for (const auto& c : cases) {
    Seen seen;
    http::Handler h = http::StripPrefix(std::string(c.prefix), recorder(seen));
    http::Request r = requestFor("GET", c.target);
    // A copy taken before the call, because the stripper changes the URL inside this same request
    // while the inner handler runs.
    const http::URL before = r.url;
    http::ResponseWriter w;
    h(w, r);
    std::string what = std::string(c.prefix) + " on " + std::string(c.target);
    EXPECT_EQ(w.status(), c.status) << what;
    EXPECT_EQ(r.url.path, before.path) << what << ": the request must be restored";
    EXPECT_EQ(r.url.rawPath, before.rawPath) << what;
    if (c.status == 404) {
      // A prefix that does not match must stop the request before the wrapped handler.
      EXPECT_EQ(seen.calls, 0) << what;
      EXPECT_EQ(w.bodyView(), "404 page not found\n") << what;
      continue;
    }
    EXPECT_EQ(seen.calls, 1) << what;
    EXPECT_EQ(seen.path, c.path) << what;
    EXPECT_EQ(seen.rawPath, c.rawPath) << what;
    EXPECT_EQ(seen.query, before.rawQuery) << what << ": the query passes unchanged";
  }
}

TEST(StripPrefix, RestoresEvenWhenTheHandlerThrows) {
  http::Handler h = http::StripPrefix(
      "/app", [](http::ResponseWriter&, http::Request&) { throw std::runtime_error("boom"); });
  http::Request r = requestFor("GET", "/app/x");
  http::ResponseWriter w;
  // During the call the path is "/x". The restore has to happen while the exception unwinds; a
  // plain assignment after the inner call would be skipped and leave "/x" behind.
  EXPECT_THROW(h(w, r), std::runtime_error);
  EXPECT_EQ(r.url.path, "/app/x");
}

// The shape the application mounts under a base path: an entry mux with the
// stripper at "/P/" around an inner mux.
TEST(StripPrefix, MountedUnderABasePath) {
  http::ServeMux inner;
  Seen seen;
  inner.handle("GET /dashboard", recorder(seen));
  inner.handle("GET /", [](http::ResponseWriter& w, http::Request&) { w.write("root"); });
  http::ServeMux entry;
  // The pattern ends in a slash but the prefix does not, so "/wallet/dashboard" reaches the inner
  // mux as "/dashboard", with its leading slash. "/wallet" alone never gets to the stripper: the
  // entry mux redirects it to "/wallet/" and keeps the query.
  entry.handle("/wallet/", http::StripPrefix("/wallet", inner.handler()));
  struct Case {
    std::string_view target;
    int status;
    std::string_view body, location;
  } cases[] = {
      {"/wallet/dashboard", 200, "inner", ""},
      {"/wallet/", 200, "root", ""},
      {"/wallet", 301, "Moved Permanently\n", "/wallet/"},
      {"/wallet?x=1", 301, "Moved Permanently\n", "/wallet/?x=1"},
      {"/dashboard", 404, "404 page not found\n", ""},
  };
  for (const auto& c : cases) {
    http::Request r = requestFor("GET", c.target);
    http::ResponseWriter w;
    entry.serve(w, r);
    EXPECT_EQ(w.status(), c.status) << c.target;
    EXPECT_EQ(w.bodyView(), c.body) << c.target;
    EXPECT_EQ(w.header().get("Location"), c.location) << c.target;
  }
  // Left by the first case, the one that reaches the recorder. The last target has the same path
  // but lacks the base path, so the entry mux answers it with 404.
  EXPECT_EQ(seen.path, "/dashboard");
}

TEST(NotFoundHandler, Answers404) {
  http::Handler h = http::NotFoundHandler();
  http::Request r = requestFor("GET", "/x");
  http::ResponseWriter w;
  h(w, r);
  EXPECT_EQ(w.status(), 404);
  EXPECT_EQ(w.bodyView(), "404 page not found\n");
}

TEST(ServeRequest, TooManyPartsBecomes413WhateverTheHandlerWrote) {
  // A handler that ignores form errors, as the approval handler does.
  http::Handler h = [](http::ResponseWriter& w, http::Request& r) {
    // This header and the opening tag are already in the writer when formValue is called, so
    // serveRequest must be able to take back an answer that was begun.
    w.header().set("X-Handler", "1");
    w.write("<div>approved ");
    w.write(r.formValue("k"));
    w.write("</div>");
  };
  http::Request r = requestFor("POST", "/authorize/approve");
  r.header.set("Content-Type", "multipart/form-data; boundary=B");
  r.body = http_test::multipartParts(http::kMaxMultipartParts + 1);
  http::ResponseWriter w;
  // The handler returns normally and says nothing of the form error; serveRequest has to find it
  // through the request.
  http::serveRequest(h, w, r);
  EXPECT_EQ(w.status(), 413);
  EXPECT_EQ(w.bodyView(), "413 Request Entity Too Large\n");
  EXPECT_EQ(w.header().get("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(w.header().get("Connection"), "close");
  EXPECT_FALSE(w.header().has("X-Handler")) << "nothing of the handler's answer may remain";

  // One part fewer is within the limit, and the same handler's answer goes out unchanged.
  http::Request ok = requestFor("POST", "/authorize/approve");
  ok.header.set("Content-Type", "multipart/form-data; boundary=B");
  ok.body = http_test::multipartParts(http::kMaxMultipartParts);
  http::ResponseWriter w2;
  http::serveRequest(h, w2, ok);
  EXPECT_EQ(w2.status(), 200);
  EXPECT_EQ(w2.bodyView(), "<div>approved v</div>");
  EXPECT_EQ(w2.header().get("Content-Type"), "text/html; charset=utf-8") << "finish() sniffs";
}

TEST(ServeRequest, OtherFormErrorsAreTheHandlersToIgnore) {
  http::Handler h = [](http::ResponseWriter& w, http::Request& r) {
    w.write(r.formValue("type").empty() ? "connect" : r.formValue("type"));
  };
  http::Request r = requestFor("POST", "/authorize/approve");
  r.header.set("Content-Type", "application/x-www-form-urlencoded");
  // The bad escape costs the form its second pair, while type stays readable. An answer of
  // "connect" would mean that the whole form had been thrown away.
  r.body = "type=sign&bad=%zz";
  http::ResponseWriter w;
  http::serveRequest(h, w, r);
  EXPECT_EQ(w.status(), 200);
  EXPECT_EQ(w.bodyView(), "sign");
}

TEST(ServeRequest, ExceptionBecomes500) {
  http::Handler h = [](http::ResponseWriter& w, http::Request&) {
    // Written before the throw and must not show up in the 500 answer.
    w.write("partial");
    throw std::runtime_error("boom");
  };
  http::Request r = requestFor("GET", "/");
  http::ResponseWriter w;
  http::serveRequest(h, w, r);
  EXPECT_EQ(w.status(), 500);
  EXPECT_EQ(w.bodyView(), "500 Internal Server Error\n");
}

}  // namespace
