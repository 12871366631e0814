/*
 * Feeds raw request bytes to serveBytes and checks the exact bytes that come back. The fixture
 * registers a few small routes; its serve() runs an input, keeps the output and the answer spans,
 * and hands both to parseAnswers, which verifies that the answers fill the output without gaps.
 * Many tests repeat an input cut into pieces of various sizes, since the result must not depend on
 * how bytes arrive. The last test sends the same inputs to a real Server over a socket and
 * requires equal output, apart from dates.
 */
#include "http/serve_bytes.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "framing_cases.h"
#include "http/limits.h"
#include "http/mux.h"
#include "test_util.h"

namespace {

// An answer, and whether a "100 Continue" came before it.
struct Answer : http_test::Response {
  bool continued = false;
};

// The interim answer ends in a blank line of its own. It has to be removed first, or the search
// for the end of the header would stop there.
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Splits serveBytes' output along its spans, parsing each answer strictly:
// a test failure for anything that is not one whole answer filling its span.
std::vector<Answer> parseAnswers(std::string_view out, const std::vector<http::AnswerSpan>& spans) {
  std::vector<Answer> answers;
  // Where the previous answer ended, and so where the next one must begin.
  size_t at = 0;
  for (const http::AnswerSpan& s : spans) {
    EXPECT_EQ(s.begin, at) << "answers follow each other with nothing between";
    // A span runs from begin up to, but not including, end. An interim 100 Continue lies inside
    // the span of the answer it precedes.
    std::string_view text = out.substr(s.begin, s.end - s.begin);
    Answer a;
    if (text.starts_with(kContinue)) {
      a.continued = true;
      text.remove_prefix(kContinue.size());
    }
    size_t end = text.find("\r\n\r\n");
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "answer without end of header: " << text;
      // Stops here because the steps below need the end of the header. The caller's check on the
      // number of answers then fails as well.
      return answers;
    }
    EXPECT_TRUE(http_test::parseHead(text.substr(0, end), a)) << text;
    // Skips the four bytes of the blank line. Whatever is left in the span counts as body, so
    // stray bytes show up as a wrong Content-Length.
    a.body = std::string(text.substr(end + 4));
    if (s.headOnly) {
      EXPECT_EQ(a.body, "") << "no body after the head of a HEAD answer";
    } else if (a.status != 204 && a.status != 304) {
      // Answers with 204 or 304 carry no body, so they are exempt from the length check.
      EXPECT_EQ(a.header.get("Content-Length"), std::to_string(a.body.size())) << a.statusLine;
    }
    answers.push_back(std::move(a));
    at = s.end;
  }
  return answers;
}

// The same answers with every Date field blanked, to compare two runs.
std::string withoutDates(std::string out) {
  for (size_t at = 0; (at = out.find("\r\nDate: ", at)) != std::string::npos;) {
    // The match is eight bytes long, CRLF included, so the value starts at at + 8. The search for
    // its end starts at at + 2 to step over the CRLF that begins the match.
    size_t end = out.find("\r\n", at + 2);
    out.replace(at + 8, end - at - 8, "-");
    // Moves past the field name, so the next search cannot find the same field again.
    at += 8;
  }
  return out;
}

// Each test gets a new fixture, and with it a new mux, so a route added inside a test does not
// reach the others.
class ServeBytesTest : public ::testing::Test {
 protected:
  ServeBytesTest() {
    // Sets no type on purpose: the tests expect the plain-text type that is worked out from the
    // body.
    mux_.handle("GET /hello", [](http::ResponseWriter& w, http::Request&) { w.write("hello"); });
    // Sets no type either, but the doctype at the start makes the answer HTML.
    mux_.handle("GET /page", [](http::ResponseWriter& w, http::Request& r) {
      w.write("<!DOCTYPE html><p>");
      w.write(r.queryValue("q"));
      w.write("</p>");
    });
    mux_.handle("POST /echo", [](http::ResponseWriter& w, http::Request& r) {
      w.header().set("Content-Type", "text/plain; charset=utf-8");
      w.write(r.body);
    });
    mux_.handle("GET /echo-header", [](http::ResponseWriter& w, http::Request& r) {
      // A query value reaching a header field must not add a field.
      w.header().set("X-Echo", r.queryValue("v"));
      w.write("ok");
    });
    mux_.handle("GET /close", [](http::ResponseWriter& w, http::Request&) {
      w.header().set("Connection", "close");
      w.write("bye");
    });
    // An answer without a body, to check that it gets no Content-Length.
    mux_.handle("GET /empty", [](http::ResponseWriter& w, http::Request&) { w.writeHeader(204); });
    // The body looks like HTML whatever type the query asks for, so the tests can tell that the
    // declared type decides.
    mux_.handle("GET /typed", [](http::ResponseWriter& w, http::Request& r) {
      w.header().set("Content-Type", r.queryValue("t"));
      w.write("<html>");
    });
    // Sets the fields that the server adds by itself to HTML answers, to show that the handler's
    // values stay and are not doubled.
    mux_.handle("GET /own-policy", [](http::ResponseWriter& w, http::Request&) {
      w.header().set("Content-Security-Policy", "frame-ancestors 'self'");
      w.header().set("X-Frame-Options", "SAMEORIGIN");
      w.header().set("X-Content-Type-Options", "nosniff");
      w.write("<!DOCTYPE html>");
    });
  }

  // A readBytes of 0 hands over the input whole; any other number is the size of the pieces it
  // arrives in.
  std::vector<Answer> serve(std::string_view input, const http::ServerOptions& o = {},
                            size_t readBytes = 0) {
    // Spans of an earlier call must not remain, as parseAnswers matches them against the new
    // output.
    spans_.clear();
    out_ = http::serveBytes(mux_.handler(), input, o, &spans_, readBytes);
    return parseAnswers(out_, spans_);
  }

  http::ServeMux mux_;
  // The output and spans of the latest serve() call, for tests that look beyond the parsed
  // answers.
  std::string out_;
  std::vector<http::AnswerSpan> spans_;
};

// The extra text must be whole header lines, each with its CRLF, because the blank line that ends
// the header is added directly after it.
std::string get(std::string_view path, std::string_view extra = "") {
  return "GET " + std::string(path) + " HTTP/1.1\r\nHost: t\r\n" + std::string(extra) + "\r\n";
}

TEST_F(ServeBytesTest, PipelinedPairIsAnsweredInOrder) {
  auto a = serve(get("/hello") + "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\n\r\nbody");
  // Fatal on failure, since the lines below index into the answers.
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(a[0].body, "hello");
  EXPECT_EQ(a[0].header.get("Content-Type"), "text/plain; charset=utf-8");
  // HTTP/1.1 connections stay open by default, so an answer that does not close says nothing about
  // it.
  EXPECT_FALSE(a[0].header.has("Connection"));
  EXPECT_EQ(a[1].body, "body");
  EXPECT_EQ(spans_.back().end, out_.size()) << "nothing after the last answer";
}

TEST_F(ServeBytesTest, HeadHasTheFieldsOfGetAndNoBody) {
  auto a = serve("HEAD /page?q=x HTTP/1.1\r\nHost: t\r\n\r\n" + get("/page?q=x"));
  ASSERT_EQ(a.size(), 2u);
  // The span has to mark the answer as head only: its Content-Length announces a body that does
  // not follow.
  EXPECT_TRUE(spans_[0].headOnly);
  EXPECT_FALSE(spans_[1].headOnly);
  EXPECT_EQ(a[0].status, 200);
  EXPECT_EQ(a[0].body, "");
  EXPECT_EQ(a[1].body, "<!DOCTYPE html><p>x</p>");
  // The length is that of the body GET would send, here 23 bytes, though none are sent for HEAD.
  EXPECT_EQ(a[0].header.get("Content-Length"), std::to_string(a[1].body.size()));
  EXPECT_EQ(a[0].header.get("Content-Type"), a[1].header.get("Content-Type"));
  EXPECT_EQ(a[0].header.get("Content-Type"), "text/html; charset=utf-8");
}

// After a refusal the position of the next request can no longer be relied on, so the connection
// closes. Each case has a valid GET behind it that must stay unanswered.
TEST_F(ServeBytesTest, BadRequestIsRefusedAndNothingAfterItIsServed) {
  const std::string host = "Host: t\r\n";
  http::ServerOptions small;
  // The 300-byte X-Big field exceeds the header limit of 256, and the Content-Length of 9 is one
  // more than the body limit.
  small.maxHeaderBytes = 256;
  small.maxBodyBytes = 8;
  http::ServerOptions roomyBody;  // so that the part count is the limit that counts
  roomyBody.maxBodyBytes = size_t{1} << 20;
  struct Case {
    std::string name;
    std::string request;
    int status;
    http::ServerOptions options;
  } cases[] = {
      {"garbage request line", "GARBAGE\r\n\r\n", 400, {}},
      {"HTTP/1.1 without Host", "GET /hello HTTP/1.1\r\n\r\n", 400, {}},
      {"two Hosts", get("/hello", "Host: u\r\n"), 400, {}},
      {"hostile target", "GET /<script>\" onmouseover=\"x HTTP/1.1\r\n" + host + "\r\n", 400, {}},
      {"HTTP/2.0", "GET /hello HTTP/2.0\r\n" + host + "\r\n", 505, {}},
      {"space in target then a version", "GET /a b HTTP/1.1\r\n" + host + "\r\n", 400, {}},
      {"two versions", "GET /hello HTTP/1.1 HTTP/2.0\r\n" + host + "\r\n", 400, {}},
      {"other version then junk", "GET /hello HTTP/1.2x\r\n" + host + "\r\n", 505, {}},
      {"header too large", get("/hello", "X-Big: " + std::string(300, 'a') + "\r\n"), 431, small},
      {"body too large", "POST /echo HTTP/1.1\r\n" + host + "Content-Length: 9\r\n\r\n123456789",
       413, small},
      {"two framings",
       "POST /echo HTTP/1.1\r\n" + host +
           "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       400,
       {}},
      {"gzip coding",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip\r\n\r\n",
       501,
       {}},
      {"bad chunk size",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nzz\r\n",
       400,
       {}},
      {"multipart over the part limit",
       "POST /form HTTP/1.1\r\n" + host + "Content-Type: multipart/form-data; boundary=B\r\n" +
           "Content-Length: " +
           std::to_string(http_test::multipartParts(http::kMaxMultipartParts + 1).size()) +
           "\r\n\r\n" + http_test::multipartParts(http::kMaxMultipartParts + 1),
       413, roomyBody},
  };
  mux_.handle("POST /form",
              [](http::ResponseWriter& w, http::Request& r) { w.write(r.formValue("k")); });
  for (const auto& c : cases) {
    auto a = serve(c.request + get("/hello"), c.options);
    ASSERT_EQ(a.size(), 1u) << c.name << ": one answer, then the connection closes";
    EXPECT_EQ(a[0].status, c.status) << c.name << ": got " << a[0].statusLine;
    // The body has the form that StatusError writes, for example "505 HTTP Version Not Supported"
    // and a line feed.
    EXPECT_EQ(a[0].body,
              std::to_string(c.status) + " " + std::string(http::statusText(c.status)) + "\n")
        << c.name;
    EXPECT_EQ(a[0].header.get("Connection"), "close") << c.name;
    EXPECT_EQ(spans_.back().end, out_.size()) << c.name;
  }
}

// The field count is the options' limit, not the default: at it a request is
// served, one field more is refused 431.
TEST_F(ServeBytesTest, LoweredFieldLimitTakesEffect) {
  http::ServerOptions o;
  o.maxHeaderFields = 3;
  auto withFields = [](size_t n) {  // Host and n - 1 more
    std::string extra;
    // Starts at 1 because the Host line from get() is the first field: withFields(3) sends Host,
    // X-F1 and X-F2.
    for (size_t i = 1; i < n; ++i) extra += "X-F" + std::to_string(i) + ": v\r\n";
    return get("/hello", extra);
  };
  auto a = serve(withFields(3) + withFields(4) + get("/hello"), o);
  // Three requests went in. The second has four fields and is refused, and that ends the
  // connection before the third.
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].body, "hello");
  EXPECT_EQ(a[1].status, 431);
  EXPECT_EQ(a[1].header.get("Connection"), "close");
  ASSERT_EQ(serve(withFields(4)).size(), 1u);
  EXPECT_EQ(serve(withFields(4))[0].body, "hello") << "the default limit is higher";
}

// A bare LF anywhere in the framing, the header or a chunked body's lines, is
// refused at once: whether or not the rest ever comes, however it is split.
TEST_F(ServeBytesTest, BareLineFeedInTheFramingIsRefused) {
  // A complete header, blank line included; the cases append the lines of the chunked body.
  const std::string chunked =
      "POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n";
  // The rows over the body limit expect 400 and not 413, so the bare line feed is what counts
  // there. In the rows that never end, the refusal must come without waiting for the rest.
  struct Case {
    std::string name;
    std::string request;
  } cases[] = {
      {"request line", "GET /hello HTTP/1.1\nHost: t\r\n\r\n"},
      {"header field", "GET /hello HTTP/1.1\r\nHost: t\nX-A: b\r\n\r\n"},
      {"end of header", "GET /hello HTTP/1.1\r\nHost: t\r\n\n"},
      {"all of the header", "GET /hello HTTP/1.1\nHost: t\n\n"},
      {"header, never ended", "GET /hello HTTP/1.1\r\nHost: t\n"},
      {"chunk size line", chunked + "3\nabc\r\n0\r\n\r\n"},
      {"chunk size line, never ended", chunked + "3\n"},
      {"chunk size line over the body limit", chunked + "ffffff\nX\r\n"},
      {"chunk size line over the body limit, never ended", chunked + "ffffff\n"},
      {"chunk size line with an extension", chunked + "3;x=y\nabc\r\n0\r\n\r\n"},
      {"after chunk data", chunked + "3\r\nabc\n0\r\n\r\n"},
      {"last chunk", chunked + "3\r\nabc\r\n0\n\r\n"},
      {"every chunk line", chunked + "3\nabc\n0\n\n"},
      {"trailer field", chunked + "0\r\nX-T: y\n\r\n"},
      {"end of trailer", chunked + "0\r\n\n"},
      {"trailer, after a field the parser refuses",
       chunked + "0\r\nTransfer-Encoding: chunked\r\nX-T: y\n\r\n"},
  };
  for (const auto& c : cases) {
    for (size_t piece : {0, 1, 2, 5}) {
      auto a = serve(c.request + get("/hello"), {}, piece);
      ASSERT_EQ(a.size(), 1u) << c.name << " in pieces of " << piece;
      EXPECT_EQ(a[0].status, 400) << c.name << " in pieces of " << piece;
      EXPECT_EQ(a[0].header.get("Connection"), "close") << c.name;
      // Without what follows, as from a client that stops there.
      a = serve(c.request, {}, piece);
      // A request that is merely cut short gets no answer at all, so this count shows that the
      // line feed itself was refused.
      ASSERT_EQ(a.size(), 1u) << c.name << " alone, in pieces of " << piece;
      EXPECT_EQ(a[0].status, 400) << c.name << " alone, in pieces of " << piece;
    }
  }
  // The same framing with CRLF throughout is served, in pieces down to a
  // byte at a time.
  for (size_t piece = 0; piece <= 6; ++piece) {
    auto a = serve(chunked + "3\r\nabc\r\n0\r\nX-T: y\r\n\r\n" + get("/hello"), {}, piece);
    ASSERT_EQ(a.size(), 2u) << "in pieces of " << piece;
    EXPECT_EQ(a[0].status, 200) << "in pieces of " << piece;
    EXPECT_EQ(a[0].body, "abc") << "in pieces of " << piece;
    EXPECT_EQ(a[1].body, "hello") << "in pieces of " << piece;
  }
}

// Each framing case gets its answers whole, a byte at a time and in pieces
// between, and exactly as many: a closing one ends the connection, after a
// served one the connection takes another request.
TEST_F(ServeBytesTest, FramingAnswersHoweverTheInputArrives) {
  // The cases are shared through framing_cases.h. Each holds an input, the statuses expected in
  // order, and whether the connection closes after them.
  for (const http_test::FramingCase& c : http_test::framingCases()) {
    for (bool more : {false, true}) {
      std::string in = c.input + (more ? get("/hello") : "");
      std::vector<int> want = c.statuses;
      // A following request is answered if the case leaves the connection open; after a closing
      // one the expected list stays as it is.
      if (more && !c.closes) want.push_back(200);
      std::string whole;
      for (size_t piece : {0, 1, 2, 7}) {
        auto a = serve(in, {}, piece);
        std::string how =
            c.name + (more ? ", then a request" : "") + ", in pieces of " + std::to_string(piece);
        std::vector<int> got;
        for (const Answer& one : a) got.push_back(one.status);
        EXPECT_EQ(got, want) << how;
        // Without any answer there is no last one to look at.
        if (a.empty()) continue;
        // This comes out as c.closes for either value of more. Where a follow-up request was
        // served, the last answer is that one, and it leaves the connection open.
        EXPECT_EQ(a.back().header.get("Connection") == "close", c.closes && !(more && !c.closes))
            << how;
        // Relies on 0 being the first piece size: the output for the whole input becomes the
        // reference for the cut ones.
        if (piece == 0) whole = withoutDates(out_);
        EXPECT_EQ(withoutDates(out_), whole) << how;
      }
    }
  }
}

// However the input is split: in one case the parser refused the version
// before the line's end had arrived, and the answer was 400 instead of 505.
TEST_F(ServeBytesTest, VersionRefusalDoesNotDependOnHowTheLineArrives) {
  // A single unsupported version gives 505, even after a one-letter method. Extra text between
  // target and version makes the line malformed, which is 400 even if the line ends in a supported
  // version.
  struct Case {
    std::string request;
    int status;
  } cases[] = {
      {"GET / HTTP/1.2\r\nHost: t\r\n\r\n", 505},
      {"G / HTTP/0.1\r\nHost: t\r\n\r\n", 505},
      {"GET / HTTP/1.1 HTTP/2.0\r\nHost: t\r\n\r\n", 400},
      {"GET /a b HTTP/1.1\r\nHost: t\r\n\r\n", 400},
  };
  for (const auto& c : cases) {
    // Runs up to the length of the request, so the first cut falls at each possible position once.
    for (size_t piece = 0; piece <= c.request.size(); ++piece) {
      auto a = serve(c.request, {}, piece);
      ASSERT_EQ(a.size(), 1u) << c.request << " in pieces of " << piece;
      EXPECT_EQ(a[0].status, c.status) << c.request << " in pieces of " << piece;
    }
  }
}

TEST_F(ServeBytesTest, ConnectionEndsWhereTheClientOrHandlerSays) {
  // The default for firstBody suits the rows that ask for /hello first. For a row with no answers,
  // lastCloses and firstBody are not looked at.
  struct Case {
    std::string name;
    std::string input;
    size_t answers;
    bool lastCloses;
    std::string firstBody = "hello";
  } cases[] = {
      {"client asks to close", get("/hello", "Connection: close\r\n") + get("/hello"), 1, true},
      {"handler closes", get("/close") + get("/hello"), 1, true, "bye"},
      {"HTTP/1.0 closes", "GET /hello HTTP/1.0\r\n\r\n" + get("/hello"), 1, true},
      {"HTTP/1.0 keep-alive",
       "GET /hello HTTP/1.0\r\nConnection: keep-alive\r\n\r\n" + get("/hello"), 2, false},
      {"cut short after one", get("/hello") + "GET /hello HTTP/1.1\r\nHost: t\r\n", 1, false},
      {"body cut short", "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 9\r\n\r\nabc", 0,
       false},
      {"nothing", "", 0, false},
  };
  for (const auto& c : cases) {
    auto a = serve(c.input);
    ASSERT_EQ(a.size(), c.answers) << c.name;
    // An incomplete request gets no bytes at all, not even an error. Skipping the rest also keeps
    // back() and front() off an empty list.
    if (a.empty()) {
      EXPECT_EQ(out_, "") << c.name;
      continue;
    }
    EXPECT_EQ(a.back().header.get("Connection") == "close", c.lastCloses) << c.name;
    EXPECT_EQ(a.front().body, c.firstBody) << c.name;
  }
}

TEST_F(ServeBytesTest, ContinueAndChunkedBodies) {
  // The first request announces its body and waits for leave to send it. The second has chunks of
  // 5 and 7 bytes, and neither the chunk extension nor the trailer field may end up in the 12-byte
  // body.
  auto a = serve(
      "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\nbody"
      "POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\nX-Trailer: t\r\n\r\n");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_TRUE(out_.starts_with(kContinue));
  EXPECT_TRUE(a[0].continued);
  EXPECT_EQ(a[0].body, "body");
  // The interim answer belongs to the request that asked for it and is not repeated for the next.
  EXPECT_FALSE(a[1].continued);
  EXPECT_EQ(a[1].body, "hello, world");
}

TEST_F(ServeBytesTest, NoAnswerIsSniffedAndNoHTMLFramed) {
  // Every answer must carry nosniff, errors and redirects included. The two framing fields are for
  // HTML alone, decided by the media type without regard to case or parameters: "TEXT/HTML;
  // charset=utf-8" counts, "text/htmlx" does not.
  struct Case {
    std::string request;
    int status;
    const char* frameOptions;  // nullptr: the answer is not HTML and has none
    const char* policy;
  } cases[] = {
      {get("/page"), 200, "DENY", "frame-ancestors 'none'"},
      {"HEAD /page HTTP/1.1\r\nHost: t\r\n\r\n", 200, "DENY", "frame-ancestors 'none'"},
      {get("/typed?t=TEXT/HTML%3B%20charset=utf-8"), 200, "DENY", "frame-ancestors 'none'"},
      {get("/typed?t=text/html"), 200, "DENY", "frame-ancestors 'none'"},
      {get("/typed?t=text/htmlx"), 200, nullptr, nullptr},
      {get("/typed?t=text/event-stream"), 200, nullptr, nullptr},
      {get("/own-policy"), 200, "SAMEORIGIN", "frame-ancestors 'self'"},
      {get("/hello"), 200, nullptr, nullptr},
      {get("/empty"), 204, nullptr, nullptr},
      {get("/nothing/here"), 404, nullptr, nullptr},
      {"DELETE /hello HTTP/1.1\r\nHost: t\r\n\r\n", 405, nullptr, nullptr},
      {get("/a/../hello"), 301, nullptr, nullptr},
      {"OPTIONS * HTTP/1.1\r\nHost: t\r\n\r\n", 200, nullptr, nullptr},
      {"GARBAGE\r\n\r\n", 400, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<Answer> got = serve(c.request);
    ASSERT_EQ(got.size(), 1u) << c.request;
    const Answer& a = got[0];
    EXPECT_EQ(a.status, c.status) << c.request;
    // Compares the full list of values, so a field sent twice fails even if both values are right.
    EXPECT_EQ(a.header.values("X-Content-Type-Options"), std::vector<std::string_view>{"nosniff"})
        << c.request;
    // An empty list is the expectation for a nullptr in the table: the field must be absent, not
    // just empty.
    std::vector<std::string_view> frame, policy;
    if (c.frameOptions) frame = {c.frameOptions};
    if (c.policy) policy = {c.policy};
    EXPECT_EQ(a.header.values("X-Frame-Options"), frame) << c.request;
    EXPECT_EQ(a.header.values("Content-Security-Policy"), policy) << c.request;
  }
}

TEST_F(ServeBytesTest, HandlerFieldsCannotBreakTheFraming) {
  auto a = serve(get("/echo-header?v=a%0D%0ASet-Cookie:%20evil=1") + get("/empty"));
  ASSERT_EQ(a.size(), 2u);
  // The carriage return and the line feed each become a space, hence the two spaces. The text
  // after them stays part of the X-Echo value.
  EXPECT_EQ(a[0].header.get("X-Echo"), "a  Set-Cookie: evil=1");
  EXPECT_FALSE(a[0].header.has("Set-Cookie"));
  // The next answer still parses in its place, so the altered field left the boundaries intact.
  EXPECT_EQ(a[1].statusLine, "HTTP/1.1 204 No Content");
  EXPECT_FALSE(a[1].header.has("Content-Length"));
  EXPECT_EQ(a[1].body, "");
}

// A blocking client that sends everything, ends its side, and reads to the end.
std::string exchangeOverSocket(uint16_t port, std::string_view input) {
  int fd = http_test::connectLoopback(port);
  while (!input.empty()) {
    // MSG_NOSIGNAL turns a write to a connection the server has already closed into an error
    // return; otherwise SIGPIPE would end the test program.
    ssize_t n = ::send(fd, input.data(), input.size(), MSG_NOSIGNAL);
    // Not a test failure: the server may close early after a refusal, and its answer is still to
    // be read.
    if (n <= 0) break;
    // send may take fewer bytes than offered, so the loop goes on with the remainder.
    input.remove_prefix(static_cast<size_t>(n));
  }
  ::shutdown(fd, SHUT_WR);
  // The shutdown above closes the sending side alone. The server sees the end of the input, while
  // its answers can still arrive here until recv returns 0.
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

TEST_F(ServeBytesTest, SameBytesAsTheServerOnASocketHoweverSplit) {
  // Uses the handler of the same mux as the serveBytes calls below, so a difference can only come
  // from how the bytes are carried.
  http::Server server(mux_.handler(), http_test::loopback(1));
  // listen() returns an error that is false on success. It has to succeed before the server starts
  // and its port is used.
  ASSERT_FALSE(server.listen());
  server.start();
  // Covers answers that follow each other, a close by the handler, refusals after a served
  // request, HTTP/1.0 and an input that breaks off in the middle of a request line.
  const std::string inputs[] = {
      get("/hello") + "HEAD /page HTTP/1.1\r\nHost: t\r\n\r\n" + get("/page?q=%3Cscript%3E"),
      "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\nExpect: 100-continue\r\n\r\nok" +
          get("/close") + get("/hello"),
      get("/hello") + "GET /hello HTTP/2.0\r\nHost: t\r\n\r\n" + get("/hello"),
      get("/nowhere") + "GET /hello HTTP/1.1\r\n\r\n",
      "GET /hello HTTP/1.0\r\n\r\n",
      get("/hello") + "GET /hel",
  };
  for (const std::string& in : inputs) {
    std::string want = withoutDates(exchangeOverSocket(server.port(), in));
    // Each input earns at least one answer. Without this check, a failed exchange could pass as
    // agreement between two empty outputs.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(withoutDates(http::serveBytes(mux_.handler(), in)), want) << in;
    for (size_t piece : {1, 7}) {
      EXPECT_EQ(withoutDates(http::serveBytes(mux_.handler(), in, {}, nullptr, piece)), want)
          << in << " in pieces of " << piece;
    }
  }
  // The checks in the loop are not fatal, so this line is reached even after a mismatch.
  server.stop();
}

}  // namespace
