/*
 * Checks the in-memory response writer and the helpers that fill it with error answers. The status
 * is fixed by the first writeHeader call or by the first body bytes, and finish() supplies a
 * Content-Type if none was set. The tests inspect the writer's own fields, so no connection is
 * involved.
 */
#include "http/response.h"

#include <gtest/gtest.h>

namespace {

TEST(ResponseWriter, StatusDefaultsAndFirstCallWins) {
  http::ResponseWriter w;
  EXPECT_EQ(w.status(), 200);
  // Tells the default 200 apart from a status that was really set.
  EXPECT_FALSE(w.wroteHeader());
  w.writeHeader(404);
  w.writeHeader(500);
  EXPECT_EQ(w.status(), 404);
  EXPECT_TRUE(w.wroteHeader());

  http::ResponseWriter written;
  written.write("x");
  written.writeHeader(404);
  EXPECT_EQ(written.status(), 200) << "writing the body fixes the status at 200";

  http::ResponseWriter viaBody;
  // Bytes appended through body() bypass write(), yet they fix the status just the same.
  viaBody.body().append("y");
  viaBody.writeHeader(500);
  EXPECT_EQ(viaBody.status(), 200);
}

TEST(ResponseWriter, ImpossibleStatusBecomes500) {
  // Numbers outside three digits are refused, and so are those from 100 to 199, which cannot be
  // the status of a final answer.
  for (int bad : {0, 99, 100, 101, 199, 1000, -1}) {
    http::ResponseWriter w;
    w.writeHeader(bad);
    EXPECT_EQ(w.status(), 500) << bad;
  }
}

// An unknown element such as wa-spinner is not taken for HTML, so a fragment that starts with one
// needs its type set by the handler.
TEST(ResponseWriter, FinishSniffsOnlyWhenUnsetAndBodyPresent) {
  struct Case {
    std::string name;
    std::string preset;
    std::string body;
    std::string_view want;
  } cases[] = {
      {"page", "", "<!DOCTYPE html><html>", "text/html; charset=utf-8"},
      {"custom element", "", "<wa-spinner></wa-spinner>", "text/plain; charset=utf-8"},
      {"preset kept", "text/event-stream", "<div>", "text/event-stream"},
      {"empty body gets none", "", "", ""},
  };
  for (const auto& c : cases) {
    http::ResponseWriter w;
    if (!c.preset.empty()) w.header().set("Content-Type", c.preset);
    w.write(c.body);
    w.finish();
    EXPECT_EQ(w.header().get("Content-Type"), c.want) << c.name;
    // get() returns an empty string both for an absent field and for an empty one, so the count
    // proves that no field was added.
    EXPECT_EQ(w.header().values("Content-Type").size(), c.want.empty() ? 0u : 1u) << c.name;
  }
}

TEST(ResponseWriter, ResetKeepsNothing) {
  http::ResponseWriter w;
  w.header().set("X-A", "1");
  // Any status but 200 would do; after the reset the default has to be visible again.
  w.writeHeader(418);
  w.write("body");
  w.reset();
  EXPECT_EQ(w.status(), 200);
  EXPECT_FALSE(w.wroteHeader());
  EXPECT_TRUE(w.header().empty());
  EXPECT_TRUE(w.bodyView().empty());
}

// The message goes out unescaped with a line feed added. It is the plain-text type together with
// nosniff that keeps markup in it from being rendered.
TEST(Error, PlainTextWithNosniff) {
  http::ResponseWriter w;
  http::Error(w, "<script>alert(1)</script>", 400);
  EXPECT_EQ(w.status(), 400);
  EXPECT_EQ(w.bodyView(), "<script>alert(1)</script>\n");
  EXPECT_EQ(w.header().get("Content-Type"), "text/plain; charset=utf-8")
      << "plain text: the browser must not run it";
  EXPECT_EQ(w.header().get("X-Content-Type-Options"), "nosniff");

  http::ResponseWriter nf;
  http::NotFound(nf);
  EXPECT_EQ(nf.status(), 404);
  EXPECT_EQ(nf.bodyView(), "404 page not found\n");
  EXPECT_EQ(nf.header().get("Content-Type"), "text/plain; charset=utf-8");
}

TEST(StatusError, ReasonAsText) {
  http::ResponseWriter w;
  // Unlike Error, this takes no message: the body is made from the code and its reason text.
  http::StatusError(w, 431);
  EXPECT_EQ(w.status(), 431);
  EXPECT_EQ(w.bodyView(), "431 Request Header Fields Too Large\n");
  EXPECT_EQ(w.header().get("X-Content-Type-Options"), "nosniff");
}

// A code without a known reason, such as 299, gives an empty string.
TEST(StatusText, Table) {
  struct Case {
    int code;
    std::string_view want;
  } cases[] = {
      {200, "OK"},
      {301, "Moved Permanently"},
      {400, "Bad Request"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {413, "Request Entity Too Large"},
      {431, "Request Header Fields Too Large"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {505, "HTTP Version Not Supported"},
      {299, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(http::statusText(c.code), c.want) << c.code;
}

}  // namespace
