#include "http/server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "count_allocations.h"
#include "framing_cases.h"
#include "http/limits.h"
#include "http/mux.h"
#include "test_util.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using http_test::Response;

// A plain blocking socket client, with deadlines by poll().
class Client {
 public:
  explicit Client(uint16_t port) : Client(http_test::connectLoopback(port), true) {}
  // Over a connected socket of its own.
  Client(int fd, bool) : fd_(fd) {
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Client() { ::close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Sends everything it can; a server that already closed is not an error here.
  void send(std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return;
      data.remove_prefix(static_cast<size_t>(n));
    }
  }

  // Reads one response; `head` for the answer to a HEAD request (no body).
  std::optional<Response> read(bool head = false, std::chrono::milliseconds timeout = 5s) {
    auto deadline = Clock::now() + timeout;
    size_t end;
    while ((end = buf_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill(deadline)) return std::nullopt;
    }
    Response r;
    if (!http_test::parseHead(std::string_view(buf_.data(), end), r)) return std::nullopt;
    buf_.erase(0, end + 4);
    size_t length = 0;
    std::string_view cl = r.header.get("Content-Length");
    std::from_chars(cl.data(), cl.data() + cl.size(), length);
    if (head || r.status == 100) return r;
    while (buf_.size() < length) {
      if (!fill(deadline)) return std::nullopt;
    }
    r.body = buf_.substr(0, length);
    buf_.erase(0, length);
    return r;
  }

  // Sends a request and reads its answer; a missing answer is a test failure
  // and comes back with status 0.
  Response ask(std::string_view request, bool head = false) {
    send(request);
    std::optional<Response> r = read(head);
    if (!r) {
      ADD_FAILURE() << "no answer to " << request.substr(0, request.find('\r'));
      return {};
    }
    return std::move(*r);
  }

  // True when the server ends the connection within `timeout` (anything it
  // still sends before that is dropped).
  bool closedWithin(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      if (!fill(deadline)) return eof_;
    }
    return false;
  }

  size_t buffered() const { return buf_.size(); }
  // The bytes that came and are not read yet.
  size_t unread() const {
    int n = 0;
    return ::ioctl(fd_, FIONREAD, &n) == 0 ? static_cast<size_t>(n) : 0;
  }
  http_test::Ports ports() const { return http_test::ports(fd_); }
  http_test::ServerEnd serverEnd() const { return http_test::serverEnd(fd_); }

  // Sends nothing more; the server still answers.
  void halfClose() { ::shutdown(fd_, SHUT_WR); }

 private:
  bool fill(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char tmp[65536];
    ssize_t n = ::recv(fd_, tmp, sizeof tmp, 0);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    buf_.append(tmp, static_cast<size_t>(n));
    return true;
  }

  int fd_;
  std::string buf_;
  bool eof_ = false;
};

using http_test::loopback;

std::string get(std::string_view path, std::string_view extra = "") {
  return "GET " + std::string(path) + " HTTP/1.1\r\nHost: test\r\n" + std::string(extra) + "\r\n";
}

std::string post(std::string_view path, std::string_view contentType, std::string_view body) {
  return "POST " + std::string(path) +
         " HTTP/1.1\r\nHost: test\r\nContent-Type: " + std::string(contentType) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// More than a socket takes at once, in a pattern that shows a byte out of place.
const std::string& hugeBody() {
  static const std::string body = [] {
    std::string b(size_t{8} << 20, '\0');
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>('a' + (i * 7) % 26);
    return b;
  }();
  return body;
}

// The application stand-in behind the server under test.
class TestApp {
 public:
  TestApp() {
    mux_.handle("GET /hello", [](http::ResponseWriter& w, http::Request&) { w.write("hello"); });
    mux_.handle("GET /page", [](http::ResponseWriter& w, http::Request&) {
      w.write("<!DOCTYPE html><html><body>page</body></html>");
    });
    mux_.handle("GET /big", [](http::ResponseWriter& w, http::Request&) {
      w.body().append(size_t{300} << 10, 'b');
    });
    mux_.handle("GET /huge", [](http::ResponseWriter& w, http::Request&) { w.write(hugeBody()); });
    mux_.handle("POST /echo", [](http::ResponseWriter& w, http::Request& r) {
      w.header().set("Content-Type", "text/plain; charset=utf-8");
      w.write(r.body);
    });
    mux_.handle("POST /form", [](http::ResponseWriter& w, http::Request& r) {
      std::string_view type = r.formValue("type");  // errors ignored, as the handlers do
      w.write(type.empty() ? "connect" : type);
    });
    mux_.handle("GET /request", [this](http::ResponseWriter& w, http::Request& r) {
      ++seen;
      w.write(r.method + " " + r.target + " host=" + r.host + " path=" + r.url.path +
              " q=" + std::string(r.queryValue("q")));
      w.write(&r.context() != &ctx::Context::background() && !r.context().done() ? " ctx=live"
                                                                                 : " ctx=missing");
      w.write(r.remoteAddr.starts_with("127.0.0.1:") ? " remote=ok" : " remote=bad");
    });
    mux_.handle("GET /stream", [](http::ResponseWriter& w, http::Request&) {
      w.header().set("Content-Type", "text/event-stream");
      w.header().set("Connection", "keep-alive");
      w.write("<div>");
    });
    mux_.handle("GET /inject", [](http::ResponseWriter& w, http::Request&) {
      w.header().set("X-Echo", "a\r\nSet-Cookie: evil=1");
      w.header().set("Bad Name", "x");
      w.header().set("Content-Length", "999");
      w.write("ok");
    });
    mux_.handle("GET /throw", [](http::ResponseWriter&, http::Request&) -> void {
      throw std::runtime_error("handler failure");
    });
    mux_.handle("GET /counted/{step}", [](http::ResponseWriter& w, http::Request& r) {
      tCountAllocations = true;  // from now on, count on this server thread
      w.write(r.pathValue("step"));
    });
    mux_.handle("GET /close", [](http::ResponseWriter& w, http::Request&) {
      w.header().set("Connection", "close");
      w.write("bye");
    });
  }
  http::Handler handler() { return mux_.handler(); }
  std::atomic<int> seen{0};

 private:
  http::ServeMux mux_;
};

class ServerTest : public ::testing::Test {
 protected:
  void startServer(http::ServerOptions o = {}, unsigned threads = 2) {
    server_ = std::make_unique<http::Server>(app_.handler(), loopback(threads, o));
    ASSERT_FALSE(server_->listen());
    ASSERT_NE(server_->port(), 0);
    server_->start();
  }
  void startWithTimeouts(std::chrono::milliseconds header, std::chrono::milliseconds idle) {
    http::ServerOptions o;
    o.headerTimeout = header;
    o.idleTimeout = idle;
    startServer(o);
  }
  void SetUp() override { startServer(); }
  void TearDown() override { server_.reset(); }

  uint16_t port() const { return server_->port(); }

  // A new connection still gets a normal answer.
  void expectServing(const std::string& after) {
    Client c(port());
    Response r = c.ask(get("/hello"));
    EXPECT_EQ(r.status, 200) << "after " << after;
    EXPECT_EQ(r.body, "hello") << "after " << after;
  }

  TestApp app_;
  std::unique_ptr<http::Server> server_;
};

TEST_F(ServerTest, KeepAliveServesSeveralRequestsOnOneConnection) {
  Client c(port());
  for (int i = 0; i < 3; ++i) {
    Response r = c.ask(get("/request?q=" + std::to_string(i)));
    EXPECT_EQ(r.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r.body, "GET /request?q=" + std::to_string(i) + " host=test path=/request q=" +
                          std::to_string(i) + " ctx=live remote=ok");
    EXPECT_EQ(r.header.get("Content-Length"), std::to_string(r.body.size()));
    EXPECT_EQ(r.header.get("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_FALSE(r.header.has("Connection"));
    EXPECT_TRUE(r.header.get("Date").ends_with(" GMT")) << r.header.get("Date");
  }
  EXPECT_EQ(app_.seen.load(), 3);
}

TEST_F(ServerTest, PipelinedRequestsAreAnsweredInOrder) {
  Client c(port());
  c.send(get("/hello") + get("/page") + post("/echo", "text/plain", "third"));
  auto a = c.read();
  auto b = c.read();
  auto d = c.read();
  ASSERT_TRUE(a && b && d);
  EXPECT_EQ(a->body, "hello");
  EXPECT_EQ(b->body, "<!DOCTYPE html><html><body>page</body></html>");
  EXPECT_EQ(b->header.get("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(d->body, "third");
}

TEST_F(ServerTest, HeadHasTheHeadersOfGetAndNoBody) {
  Client c(port());
  c.send(get("/page"));
  auto g = c.read();
  ASSERT_TRUE(g);
  c.send("HEAD /page HTTP/1.1\r\nHost: test\r\n\r\n");
  auto h = c.read(true);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->status, 200);
  EXPECT_EQ(h->header.get("Content-Length"), std::to_string(g->body.size()));
  EXPECT_EQ(h->header.get("Content-Type"), g->header.get("Content-Type"));
  EXPECT_EQ(c.buffered(), 0u);
  // Had the HEAD answer carried a body, this answer would not parse.
  c.send(get("/hello"));
  auto next = c.read();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(next->body, "hello");
}

TEST_F(ServerTest, LargeAnswerAndHeadOfIt) {
  Client c(port());
  Response r = c.ask(get("/big"));
  EXPECT_EQ(r.body.size(), size_t{300} << 10);
  EXPECT_EQ(r.header.get("Content-Type"), "text/plain; charset=utf-8");
  c.send("HEAD /big HTTP/1.1\r\nHost: test\r\n\r\n" + get("/hello"));
  auto h = c.read(true);
  auto n = c.read();
  ASSERT_TRUE(h && n);
  EXPECT_EQ(h->header.get("Content-Length"), std::to_string(size_t{300} << 10));
  EXPECT_EQ(n->body, "hello");
}

// The part of an answer the socket did not take at once follows as the client
// reads, even when it starts late, and the answers pipelined behind it follow.
TEST_F(ServerTest, AnswerBeyondTheSocketBufferArrivesWholeAfterALateRead) {
  Client c(port());
  c.send(get("/huge") + get("/hello") + get("/huge"));
  // The server has sent what the socket takes, and waits.
  ASSERT_TRUE(http_test::waitUntil([&] { return c.unread() >= size_t{32} << 10; }, 10s));
  for (const char* want : {"huge", "hello", "huge"}) {
    std::optional<Response> r = c.read(false, 20s);
    ASSERT_TRUE(r) << want;
    if (std::string_view(want) == "hello") {
      EXPECT_EQ(r->body, "hello");
    } else {
      EXPECT_EQ(r->body.size(), hugeBody().size());
      EXPECT_TRUE(r->body == hugeBody()) << "bytes out of place";
    }
  }
}

// A client that stops reading holds its connection no longer than the
// write time limit.
TEST_F(ServerTest, WriteTimeoutEndsAClientThatStopsReading) {
  http::ServerOptions o;
  o.writeTimeout = 300ms;
  startServer(o);
  Client c(port());
  c.send(get("/huge"));
  // Not reading, the client sees the close only in the kernel's table.
  EXPECT_TRUE(http_test::waitUntil([&] { return !c.serverEnd().open(); }, 10s))
      << "still open after the write time limit";
  EXPECT_TRUE(c.closedWithin(10s));
  expectServing("a client that stopped reading");
}

TEST_F(ServerTest, Http10ClosesUnlessAskedToKeepAlive) {
  {
    Client c(port());
    Response r = c.ask("GET /hello HTTP/1.0\r\n\r\n");
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.header.get("Connection"), "close");
    EXPECT_TRUE(c.closedWithin(2s));
  }
  {
    Client c(port());
    Response r = c.ask("GET /hello HTTP/1.0\r\nConnection: keep-alive\r\n\r\n");
    EXPECT_EQ(r.header.get("Connection"), "keep-alive");
    c.send("GET /hello HTTP/1.0\r\nConnection: keep-alive\r\n\r\n");
    auto again = c.read();
    ASSERT_TRUE(again) << "the connection must stay open";
    EXPECT_EQ(again->body, "hello");
  }
}

TEST_F(ServerTest, ConnectionHeaderOfHandlersAndClients) {
  {
    Client c(port());
    Response r = c.ask(get("/stream"));
    EXPECT_EQ(r.header.get("Content-Type"), "text/event-stream");
    EXPECT_EQ(r.header.values("Connection").size(), 1u);
    EXPECT_EQ(r.header.get("Connection"), "keep-alive");
    c.send(get("/hello"));
    EXPECT_TRUE(c.read());
  }
  {
    Client c(port());
    Response r = c.ask(get("/stream", "Connection: close\r\n"));
    EXPECT_EQ(r.header.values("Connection").size(), 1u);
    EXPECT_EQ(r.header.get("Connection"), "close") << "the client's close wins";
    EXPECT_TRUE(c.closedWithin(2s));
  }
  {
    Client c(port());
    Response r = c.ask(get("/close"));
    EXPECT_EQ(r.body, "bye");
    EXPECT_EQ(r.header.get("Connection"), "close");
    EXPECT_TRUE(c.closedWithin(2s)) << "a handler's close ends the connection";
  }
}

TEST_F(ServerTest, HandlerHeadersCannotBreakTheFraming) {
  Client c(port());
  Response r = c.ask(get("/inject") + get("/hello"));
  EXPECT_EQ(r.body, "ok");
  EXPECT_EQ(r.header.get("X-Echo"), "a  Set-Cookie: evil=1");
  EXPECT_FALSE(r.header.has("Set-Cookie"));
  EXPECT_FALSE(r.header.has("Bad Name"));
  EXPECT_EQ(r.header.values("Content-Length").size(), 1u);
  EXPECT_EQ(r.header.get("Content-Length"), "2");
  auto n = c.read();
  ASSERT_TRUE(n);
  EXPECT_EQ(n->body, "hello");
}

TEST_F(ServerTest, HandlerExceptionIs500AndServingGoesOn) {
  Client c(port());
  Response r = c.ask(get("/throw"));
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, "500 Internal Server Error\n");
  EXPECT_TRUE(c.closedWithin(2s));
  expectServing("a handler exception");
}

TEST_F(ServerTest, MuxAnswersPassThrough) {
  Client c(port());
  c.send(get("/a/../hello?x=1") + get("/nope") + "DELETE /hello HTTP/1.1\r\nHost: t\r\n\r\n");
  auto moved = c.read();
  auto missing = c.read();
  auto method = c.read();
  ASSERT_TRUE(moved && missing && method);
  EXPECT_EQ(moved->status, 301);
  EXPECT_EQ(moved->header.get("Location"), "/hello?x=1");
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "404 page not found\n");
  EXPECT_EQ(method->status, 405);
  EXPECT_EQ(method->header.get("Allow"), "GET, HEAD");
}

TEST_F(ServerTest, BodiesChunkedAndContinued) {
  {
    Client c(port());
    Response r = c.ask(
        "POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\nX-Trailer: t\r\n\r\n");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello, world");
  }
  {
    Client c(port());
    c.send("POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\n");
    auto cont = c.read();
    ASSERT_TRUE(cont);
    EXPECT_EQ(cont->statusLine, "HTTP/1.1 100 Continue");
    Response r = c.ask("body");
    EXPECT_EQ(r.body, "body");
  }
  {
    Client c(port());
    Response r =
        c.ask(post("/form", "application/x-www-form-urlencoded", "type=sign") + get("/hello"));
    EXPECT_EQ(r.body, "sign");
    EXPECT_TRUE(c.read());
  }
}

TEST_F(ServerTest, OptionsAsterisk) {
  Client c(port());
  Response r = c.ask("OPTIONS * HTTP/1.1\r\nHost: t\r\n\r\n");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.header.get("Content-Length"), "0");
}

TEST_F(ServerTest, BadInputGetsItsStatusAndTheConnectionCloses) {
  const std::string host = "Host: t\r\n";
  struct Case {
    std::string name;
    std::string request;
    int status;
  } cases[] = {
      {"garbage request line", "GARBAGE\r\n\r\n", 400},
      {"control byte in target", "GET /a\x01 HTTP/1.1\r\n" + host + "\r\n", 400},
      {"target not a path", "GET dashboard HTTP/1.1\r\n" + host + "\r\n", 400},
      {"bad escape in path", "GET /a%zz HTTP/1.1\r\n" + host + "\r\n", 400},
      {"asterisk without OPTIONS", "GET * HTTP/1.1\r\n" + host + "\r\n", 400},
      {"space in header name", get("/hello", "Bad Name: x\r\n"), 400},
      {"space before colon", get("/hello", "Name : x\r\n"), 400},
      {"no colon", get("/hello", "NoColon\r\n"), 400},
      {"control byte in value", get("/hello", "X-A: a\x01z\r\n"), 400},
      {"empty header name", get("/hello", ": x\r\n"), 400},
      {"HTTP/1.1 without Host", "GET /hello HTTP/1.1\r\n\r\n", 400},
      {"two Hosts", get("/hello", "Host: other\r\n"), 400},
      {"two Hosts in HTTP/1.0", "GET /hello HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n", 400},
      {"HTTP/2.0", "GET /hello HTTP/2.0\r\n" + host + "\r\n", 505},
      {"HTTP/1.2", "GET /hello HTTP/1.2\r\n" + host + "\r\n", 505},
      {"HTTP/0.9 style", "GET /hello HTTP/0.9\r\n" + host + "\r\n", 505},
      {"malformed version", "GET /hello HTTP/x.y\r\n" + host + "\r\n", 400},
      {"version without minor", "GET /hello HTTP/2\r\n" + host + "\r\n", 400},
      {"request line over 8 KiB", get("/hello?q=" + std::string(http::kMaxRequestLineBytes, 'q')),
       414},
      {"request line over 8 KiB, never ended",
       "GET /hello?q=" + std::string(http::kMaxRequestLineBytes, 'q'), 414},
      {"header line over 8 KiB",
       get("/hello", "X-Big: " + std::string(http::kMaxHeaderLineBytes, 'a') + "\r\n"), 431},
      {"header line over 8 KiB, never ended",
       "GET /hello HTTP/1.1\r\nHost: t\r\nX-Big: " + std::string(http::kMaxHeaderLineBytes, 'a'),
       431},
      {"header over 32 KiB in lines under 8 KiB",
       get("/hello",
           [] {
             std::string s;
             for (int i = 0; i < 5; ++i)
               s += "X-" + std::to_string(i) + ": " + std::string(7000, 'v') + "\r\n";
             return s;
           }()),
       431},
      {"too many header fields",
       get("/hello",
           [] {
             std::string s;
             for (size_t i = 0; i <= http::kMaxHeaderFields; ++i)
               s += "X-F" + std::to_string(i) + ": v\r\n";
             return s;
           }()),
       431},
      {"body over 16 KiB",
       "POST /echo HTTP/1.1\r\n" + host +
           "Content-Length: " + std::to_string(http::kMaxBodyBytes + 1) + "\r\n\r\n",
       413},
      {"chunk over 16 KiB",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n4001\r\n", 413},
      {"chunks adding up to over 16 KiB",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n2000\r\n" +
           std::string(0x2000, 'c') + "\r\n2001\r\n",
       413},
      {"two different Content-Lengths",
       "POST /echo HTTP/1.1\r\n" + host + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
      {"malformed Content-Length", "POST /echo HTTP/1.1\r\n" + host + "Content-Length: 1x\r\n\r\n",
       400},
      {"negative Content-Length", "POST /echo HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n",
       400},
      {"Content-Length then Transfer-Encoding",
       "POST /echo HTTP/1.1\r\n" + host +
           "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       400},
      {"Transfer-Encoding then Content-Length",
       "POST /echo HTTP/1.1\r\n" + host +
           "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n0\r\n\r\n",
       400},
      {"gzip coding with Content-Length",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc",
       400},
      {"gzip coding", "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip\r\n\r\n", 501},
      {"gzip then chunked",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501},
      {"chunked twice",
       "POST /echo HTTP/1.1\r\n" + host +
           "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       501},
      {"bad chunk size",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
  };
  for (const auto& c : cases) {
    {
      Client client(port());
      Response r = client.ask(c.request);
      EXPECT_EQ(r.status, c.status) << c.name << ": got " << r.statusLine;
      std::string want = std::to_string(c.status) + " " + std::string(http::statusText(c.status));
      EXPECT_EQ(r.body, want + "\n") << c.name;
      EXPECT_EQ(r.header.get("Content-Type"), "text/plain; charset=utf-8") << c.name;
      EXPECT_EQ(r.header.get("Connection"), "close") << c.name;
      EXPECT_EQ(r.header.get("Content-Length"), std::to_string(r.body.size())) << c.name;
      EXPECT_TRUE(client.closedWithin(3s)) << c.name << ": the connection must close";
    }
    expectServing(c.name);
  }
}

// The framing cases over a socket that stays open, sent whole and a byte at
// a time: each answer comes at once, long before the header time limit; a
// closing one ends the connection, after a served one it takes another
// request.
TEST_F(ServerTest, FramingAnswersWholeAndByteByByte) {
  for (const http_test::FramingCase& c : http_test::framingCases()) {
    for (bool byByte : {false, true}) {
      std::string how = c.name + (byByte ? ", a byte at a time" : ", whole");
      Client client(port());
      if (byByte) {
        for (char ch : c.input) client.send(std::string_view(&ch, 1));
      } else {
        client.send(c.input);
      }
      bool answered = true;
      for (int status : c.statuses) {
        std::optional<Response> r = client.read(false, 3s);
        if (!(answered = r.has_value())) break;
        EXPECT_EQ(r->status, status) << how;
      }
      EXPECT_TRUE(answered) << how << ": no answer";
      if (c.closes) {
        EXPECT_TRUE(client.closedWithin(3s)) << how;
      } else if (answered) {
        EXPECT_EQ(client.ask(get("/hello")).body, "hello") << how;
      }
    }
  }
}

TEST_F(ServerTest, RequestsAtTheLimitsAreServed) {
  const std::string host = "Host: t\r\n";
  // The request line "GET /hello?q=... HTTP/1.1" with its CRLF, at its limit.
  const std::string line =
      "GET /hello?q=" + std::string(http::kMaxRequestLineBytes - 24, 'q') + " HTTP/1.1\r\n";
  ASSERT_EQ(line.size(), http::kMaxRequestLineBytes);
  const std::string field = "X-Big: " + std::string(http::kMaxHeaderLineBytes - 9, 'a') + "\r\n";
  ASSERT_EQ(field.size(), http::kMaxHeaderLineBytes);
  std::string fields;
  for (size_t i = 0; i + 1 < http::kMaxHeaderFields; ++i) {
    fields += "X-F" + std::to_string(i) + ": v\r\n";
  }
  // Lines at their limit, and one more to fill the header to its limit.
  std::string big = line + host + field + field;
  big += "X-Rest: " + std::string(http::kMaxHeaderBytes - big.size() - 12, 'r') + "\r\n\r\n";
  ASSERT_EQ(big.size(), http::kMaxHeaderBytes);
  struct Case {
    std::string name;
    std::string request;
    std::string body;
  } cases[] = {
      {"request line at its limit", line + host + "\r\n", "hello"},
      {"header line at its limit", get("/hello", field), "hello"},
      {"header at its limit", big, "hello"},
      {"header fields at their count", get("/hello", fields), "hello"},
      {"body at its limit", post("/echo", "text/plain", std::string(http::kMaxBodyBytes, 'b')),
       std::string(http::kMaxBodyBytes, 'b')},
      {"chunks up to the body limit",
       "POST /echo HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n2000\r\n" +
           std::string(0x2000, 'c') + "\r\n2000\r\n" + std::string(0x2000, 'd') + "\r\n0\r\n\r\n",
       std::string(0x2000, 'c') + std::string(0x2000, 'd')},
  };
  for (const auto& c : cases) {
    Client client(port());
    Response r = client.ask(c.request);
    EXPECT_EQ(r.status, 200) << c.name << ": " << r.statusLine;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

TEST_F(ServerTest, MultipartPartsHaveTheirOwnLimit) {
  // A body limit large enough for the parts to be the limit that counts.
  http::ServerOptions o;
  o.maxBodyBytes = size_t{1} << 20;
  startServer(o);
  {
    Client c(port());
    Response r = c.ask(post("/form", "multipart/form-data; boundary=B",
                            http_test::multipartParts(http::kMaxMultipartParts, "type")));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "v");
  }
  Client c(port());
  Response r = c.ask(post("/form", "multipart/form-data; boundary=B",
                          http_test::multipartParts(http::kMaxMultipartParts + 1, "type")));
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.header.get("Connection"), "close");
}

TEST_F(ServerTest, LimitsFollowTheOptions) {
  http::ServerOptions o;
  o.maxHeaderBytes = 2048;
  o.maxBodyBytes = 16;
  startServer(o);
  {
    Client c(port());
    Response r = c.ask(get("/hello", "X-Big: " + std::string(3000, 'a') + "\r\n"));
    EXPECT_EQ(r.status, 431);
  }
  {
    Client c(port());
    Response r = c.ask(post("/echo", "text/plain", std::string(17, 'x')));
    EXPECT_EQ(r.status, 413);
  }
  {
    Client c(port());
    Response r = c.ask(post("/echo", "text/plain", std::string(16, 'x')));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, std::string(16, 'x'));
  }
  {
    // A chunk-size line without end must not grow the buffer without end.
    Client c(port());
    Response r = c.ask("POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n1;" +
                       std::string(size_t{512} << 10, 'e'));
    EXPECT_EQ(r.status, 400);
    EXPECT_TRUE(c.closedWithin(3s));
  }
  {
    Client c(port());
    Response r =
        c.ask("POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-T: " +
              std::string(size_t{512} << 10, 't'));
    EXPECT_EQ(r.status, 400) << "nor an endless trailer";
  }
}

// A request whose declared body is over the limit is answered 413 at once.
// The client keeps sending that large body, and reads only once it has sent
// far more than the socket buffers hold: it still receives the answer whole,
// not a reset, since the server drains what comes for a moment before it
// closes; and it closes within that moment, though the client never stops.
TEST_F(ServerTest, RefusedLargeBodyIsAnsweredThenDrainedUntilTheLingerEnds) {
  constexpr size_t kSentBeforeReading = size_t{16} << 20;
  int fd = http_test::connectLoopback(port());
  ASSERT_GE(fd, 0);
  const std::string head =
      "POST /echo HTTP/1.1\r\nHost: test\r\nContent-Length: " + std::to_string(size_t{1} << 30) +
      "\r\n\r\n";
  ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
  const std::string chunk(size_t{64} << 10, 'b');
  size_t sent = 0;
  std::string got;
  bool readEnded = false;
  bool sendEnded = false;
  size_t sentBeforeAnswer = 0;
  bool closed = false;
  int closedBy = 0;  // the errno that ended it
  Clock::time_point answered{}, closedAt{};
  const auto deadline = Clock::now() + 30s;
  while (!closed && Clock::now() < deadline) {
    bool reading = (sent >= kSentBeforeReading || sendEnded) && !readEnded;
    pollfd p{fd, static_cast<short>(POLLOUT | (reading ? POLLIN : 0)), 0};
    if (::poll(&p, 1, 1000) <= 0) continue;
    if (reading && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[4096];
      ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        got.append(buf, static_cast<size_t>(n));
        if (answered == Clock::time_point{} && got.find("\r\n\r\n") != std::string::npos) {
          answered = Clock::now();
          sentBeforeAnswer = sent;
        }
      } else if (n == 0) {
        readEnded = true;  // the server sends nothing more, but may still read
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        closedBy = errno;
        closed = true;
      }
    } else if (p.revents & (POLLOUT | POLLHUP | POLLERR)) {
      ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<size_t>(n);
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        // The server closed: what it sent before is still to be read.
        sendEnded = true;
        if (answered != Clock::time_point{}) {
          closedBy = errno;
          closed = true;
        }
      }
    }
    if (closed) closedAt = Clock::now();
  }
  ::close(fd);
  ASSERT_NE(answered, Clock::time_point{})
      << "no answer after " << sent << " bytes sent; the connection ended with errno " << closedBy
      << " and " << got.size() << " bytes read";
  http_test::Response r;
  ASSERT_TRUE(http_test::parseHead(std::string_view(got).substr(0, got.find("\r\n\r\n")), r));
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.header.get("Connection"), "close");
  EXPECT_GE(sentBeforeAnswer, kSentBeforeReading) << "the client kept sending before it read";
  ASSERT_TRUE(closed) << "still open after " << sent << " bytes";
  EXPECT_LT(closedAt - answered, http::kLingerTimeout + 2s) << "closed only after the linger";
  expectServing("a drained large body");
}

TEST_F(ServerTest, BareLineFeedInAChunkedBodyIsAnsweredAtOnce) {
  const std::string head = "POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (bool halfClose : {false, true}) {
    const char* how = halfClose ? "then half-closed" : "then waiting";
    Client c(port());
    c.send(head + "3\nabc\n0\n\n");
    if (halfClose) c.halfClose();
    // Far sooner than the body time limit.
    std::optional<Response> r = c.read(false, 2s);
    ASSERT_TRUE(r) << how << ": no answer";
    EXPECT_EQ(r->status, 400) << how;
    EXPECT_EQ(r->header.get("Connection"), "close") << how;
    EXPECT_TRUE(c.closedWithin(2s)) << how;
  }
  expectServing("bare LF chunks");
}

// A header this far along but unfinished: the request line, Host and four
// lines of 7000 bytes, some 28 KiB, each line under its limit.
std::string unfinishedLargeHeader() {
  std::string s = "GET /hello HTTP/1.1\r\nHost: t\r\n";
  for (int i = 0; i < 4; ++i)
    s += "X-" + std::to_string(i) + ": " + std::string(7000, 'h') + "\r\n";
  return s;
}

// A POST of the largest body, all but its last byte sent.
std::string unfinishedLargeBody() {
  return "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: " +
         std::to_string(http::kMaxBodyBytes) + "\r\n\r\n" +
         std::string(http::kMaxBodyBytes - 1, 'b');
}

// Connections each holding a large unfinished request, opened until what
// they hold would pass the input budget: from then on each is refused 503
// with Retry-After at once, while an ordinary request is still served; when
// the holders leave, their share of the budget comes back.
TEST_F(ServerTest, InputBudgetRefusesWhatWouldPassItAndServesOthers) {
  http::ServerOptions o;
  o.maxBufferedInputBytes = size_t{256} << 10;
  startServer(o);
  struct Case {
    const char* name;
    std::string request;
    size_t heldBytes;  // what one holder holds, about
  } cases[] = {
      {"unfinished headers", unfinishedLargeHeader(), size_t{28} << 10},
      {"unfinished bodies", unfinishedLargeBody(), http::kMaxBodyBytes},
  };
  for (const auto& c : cases) {
    constexpr int kClients = 24;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.push_back(std::make_unique<Client>(port()));
      clients.back()->send(c.request);
    }
    // The server has read what each sent: the refused are answered by now.
    for (auto& client : clients) {
      ASSERT_TRUE(http_test::waitUntil(
          [&] {
            http_test::ServerEnd end = client->serverEnd();
            return !end.open() || end.unread == 0;
          },
          10s))
          << c.name;
    }
    int refused = 0, holding = 0;
    for (auto& client : clients) {
      std::optional<Response> r = client->read(false, 100ms);
      if (!r) {
        ++holding;
        continue;
      }
      ++refused;
      EXPECT_EQ(r->status, 503) << c.name;
      EXPECT_EQ(r->header.get("Retry-After"), "5") << c.name;
      EXPECT_TRUE(client->closedWithin(2s)) << c.name;
    }
    EXPECT_GT(refused, 0) << c.name;
    EXPECT_GT(holding, 0) << c.name;
    // Each holds its share beyond what a connection has of its own.
    EXPECT_LE(static_cast<size_t>(holding) * (c.heldBytes - http::kConnectionInputBytes),
              o.maxBufferedInputBytes)
        << c.name << ": " << holding << " held";
    expectServing(c.name);
    std::vector<http_test::Ports> gone;
    for (auto& client : clients) gone.push_back(client->ports());
    clients.clear();
    // The server has closed its end of each, and so freed what it held.
    for (const http_test::Ports& p : gone) {
      ASSERT_TRUE(http_test::waitUntil([&] { return !http_test::serverEnd(p).open(); }, 10s))
          << c.name;
    }
    // The budget came back: a large request is served whole.
    Client again(port());
    Response r = again.ask(c.request + (c.request.starts_with("GET") ? "\r\n" : "b"));
    EXPECT_EQ(r.status, 200) << c.name << " after the holders left";
  }
}

// Ordinary requests never draw on the input budget, so a full one locks none
// out: with no budget at all, browser-sized requests are served on new and
// kept-alive connections, more of them idle at once than a thread lets keep
// their read buffer and parks buffers for (those that find none get a new
// one).
TEST_F(ServerTest, OrdinaryRequestsNeedNoInputBudget) {
  http::ServerOptions o;
  o.maxBufferedInputBytes = 0;
  startServer(o);
  const std::string request =
      "GET /hello HTTP/1.1\r\nHost: t\r\nUser-Agent: " + std::string(120, 'u') +
      "\r\nAccept: text/html\r\nCookie: " + std::string(1400, 'c') + "\r\nHX-Request: true\r\n\r\n";
  std::vector<std::unique_ptr<Client>> clients;
  // Two server threads, each with room for that many idle readers and as
  // many parked buffers, and some over.
  for (size_t i = 0; i < 2 * 2 * http::kParkedBuffersPerThread + 32; ++i) {
    clients.push_back(std::make_unique<Client>(port()));
  }
  for (int round = 0; round < 3; ++round) {
    for (auto& c : clients) c->send(request);
    for (size_t i = 0; i < clients.size(); ++i) {
      std::optional<Response> r = clients[i]->read();
      ASSERT_TRUE(r) << "round " << round << ", connection " << i;
      EXPECT_EQ(r->status, 200) << "round " << round << ", connection " << i;
    }
  }
}

// ":8080" means every interface: one listener takes IPv6 and IPv4 clients.
TEST(Server, ListensOnEveryInterfaceForIPv6AndIPv4) {
  if (!http_test::hasIPv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback";
  http::ServeMux mux;
  mux.handle("GET /who", [](http::ResponseWriter& w, http::Request& r) { w.write(r.remoteAddr); });
  http::ServerOptions o;
  o.port = 0;
  o.threads = 2;
  ASSERT_EQ(o.host, "") << "every interface is the default";
  http::Server s(mux.handler(), o);
  ASSERT_FALSE(s.listen());
  s.start();
  for (int i = 0; i < 4; ++i) {
    Client v4(s.port());
    Response r = v4.ask(get("/who"));
    EXPECT_EQ(r.body.rfind("127.0.0.1:", 0), 0u) << "an IPv4 client is shown as one: " << r.body;
    int fd = http_test::connectLoopback6(s.port());
    ASSERT_GE(fd, 0) << "no IPv6 connection";
    Client v6(fd, true);
    r = v6.ask(get("/who"));
    EXPECT_EQ(r.body.rfind("[::1]:", 0), 0u) << r.body;
  }
}

// At the connection cap a new client is served: the longest-idle keep-alive
// connection makes way, then the next longest; one in the middle of a request
// never does, and when all are, the new client waits until one is done. One
// thread serves them, so they go idle in the order they are answered; the
// order across threads is that of their clocks (see the load tests).
TEST_F(ServerTest, AtTheConnectionCapIdleConnectionsMakeWayLongestIdleFirst) {
  http::ServerOptions o;
  o.maxConnections = 6;
  startServer(o, 1);
  Client midLine(port()), midHeader(port());
  midLine.send("GET /hel");
  midHeader.send("GET /hello HTTP/1.1\r\nHost: t\r\n");
  for (Client* c : {&midLine, &midHeader}) {
    ASSERT_TRUE(http_test::waitUntil([&] { return c->serverEnd().unread == 0; }, 10s))
        << "the server has their first bytes: their requests have begun";
  }
  std::vector<std::unique_ptr<Client>> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(std::make_unique<Client>(port()));
    EXPECT_EQ(idle.back()->ask(get("/hello")).body, "hello");
  }
  std::vector<std::unique_ptr<Client>> fresh;
  for (int i = 0; i < 2; ++i) {
    fresh.push_back(std::make_unique<Client>(port()));
    Response r = fresh.back()->ask(get("/hello"));
    EXPECT_EQ(r.body, "hello") << "new client " << i;
    EXPECT_TRUE(idle[i]->closedWithin(1s)) << "the longest idle, " << i << ", made way";
  }
  // Now the two newest idle ones go back to work, and stay.
  for (int i = 2; i < 4; ++i) EXPECT_EQ(idle[i]->ask(get("/hello")).body, "hello") << i;
  // Those in the middle of a request were left alone.
  midLine.send("lo HTTP/1.1\r\nHost: t\r\n\r\n");
  EXPECT_EQ(midLine.ask("").body, "hello");
  midHeader.send("\r\n");
  EXPECT_EQ(midHeader.ask("").body, "hello");
}

// Connections that have sent nothing yet make way at the cap as idle ones
// do, in one order: whichever has waited longest for a request goes first.
// One thread accepts in the order the clients connect, so that order is
// plain without pauses.
TEST_F(ServerTest, AtTheConnectionCapSilentAndIdleConnectionsMakeWayLongestWaitingFirst) {
  http::ServerOptions o;
  o.maxConnections = 4;
  server_ = std::make_unique<http::Server>(app_.handler(), loopback(1, o));
  ASSERT_FALSE(server_->listen());
  server_->start();
  Client midLine(port());
  midLine.send("GET /hel");
  Client idleFirst(port());
  ASSERT_EQ(idleFirst.ask(get("/hello")).body, "hello");
  Client silent(port());
  Client idleLast(port());
  ASSERT_EQ(idleLast.ask(get("/hello")).body, "hello");
  Client* inOrder[] = {&idleFirst, &silent, &idleLast};
  std::vector<std::unique_ptr<Client>> fresh;
  for (int i = 0; i < 3; ++i) {
    fresh.push_back(std::make_unique<Client>(port()));
    EXPECT_EQ(fresh.back()->ask(get("/hello")).body, "hello") << "new client " << i;
    EXPECT_TRUE(inOrder[i]->closedWithin(1s)) << "waiting longest, " << i << ", made way";
  }
  midLine.send("lo HTTP/1.1\r\nHost: t\r\n\r\n");
  EXPECT_EQ(midLine.ask("").body, "hello") << "one in the middle of a request stays";
  EXPECT_EQ(fresh.back()->ask(get("/hello")).body, "hello");
}

TEST_F(ServerTest, AtTheConnectionCapWithNoIdleConnectionNewClientsWait) {
  http::ServerOptions o;
  o.maxConnections = 3;
  startServer(o);
  std::vector<std::unique_ptr<Client>> busy;
  for (int i = 0; i < 3; ++i) {
    busy.push_back(std::make_unique<Client>(port()));
    busy.back()->send("GET /hello HTTP/1.1\r\n");
  }
  for (auto& c : busy) {
    ASSERT_TRUE(http_test::waitUntil([&] { return c->serverEnd().unread == 0; }, 10s))
        << "the server has each one's first bytes: every connection is mid-request";
  }
  Client waiting(port());  // in the backlog
  waiting.send(get("/hello"));
  EXPECT_FALSE(waiting.read(false, 300ms)) << "answered although every connection is busy";
  // One finishes its request and idles: it makes way.
  busy[0]->send("Host: t\r\n\r\n");
  EXPECT_EQ(busy[0]->ask("").body, "hello");
  std::optional<Response> r = waiting.read(false, 2s);
  ASSERT_TRUE(r) << "the waiting client is served once a connection is idle";
  EXPECT_EQ(r->body, "hello");
  EXPECT_TRUE(busy[0]->closedWithin(1s));
  for (int i = 1; i < 3; ++i) {
    busy[i]->send("Host: t\r\n\r\n");
    EXPECT_EQ(busy[i]->ask("").body, "hello") << i;
  }
}

TEST_F(ServerTest, HeaderDeadlineClosesSlowClients) {
  startWithTimeouts(300ms, 10s);
  {
    // Connected, never sends.
    Client c(port());
    auto start = Clock::now();
    EXPECT_TRUE(c.closedWithin(3s));
    EXPECT_GE(Clock::now() - start, 250ms);
  }
  {
    // Trickles its headers: the deadline counts from the start, not per byte.
    Client c(port());
    auto start = Clock::now();
    std::string req = get("/hello");
    bool closed = false;
    for (char ch : req) {
      c.send(std::string_view(&ch, 1));
      if (c.closedWithin(60ms)) {
        closed = true;
        break;
      }
    }
    EXPECT_TRUE(closed || c.closedWithin(2s));
    EXPECT_GE(Clock::now() - start, 250ms);
    EXPECT_LT(Clock::now() - start, 3s);
  }
  {
    // Waiting between requests is governed by the idle time, not the header time.
    Client c(port());
    c.send(get("/hello"));
    ASSERT_TRUE(c.read());
    EXPECT_FALSE(c.closedWithin(600ms)) << "closed at the header time while idle";
    Response r = c.ask(get("/hello"));
    EXPECT_EQ(r.body, "hello");
  }
  {
    // A kept-alive connection's next header has the header time from its
    // first byte on, not what is left of the idle time.
    Client c(port());
    ASSERT_EQ(c.ask(get("/hello")).body, "hello");
    EXPECT_FALSE(c.closedWithin(100ms));  // time passes after the answer
    c.send("GET /hello HTTP/1.1\r\n");
    auto start = Clock::now();
    EXPECT_TRUE(c.closedWithin(3s));
    EXPECT_GE(Clock::now() - start, 250ms);
  }
}

TEST_F(ServerTest, IdleTimeoutClosesKeepAliveConnections) {
  startWithTimeouts(10s, 600ms);
  Client c(port());
  c.send(get("/hello"));
  ASSERT_TRUE(c.read());
  EXPECT_FALSE(c.closedWithin(100ms)) << "closed before the idle time";
  c.send(get("/hello"));
  ASSERT_TRUE(c.read()) << "closed before the idle time";
  auto start = Clock::now();
  EXPECT_TRUE(c.closedWithin(3s));
  EXPECT_GE(Clock::now() - start, 500ms);
}

TEST_F(ServerTest, SteadyStateAllocatesNothing) {
  Client c(port());
  const std::string request =
      "GET /counted/a-step-name-longer-than-small-strings?q=1 HTTP/1.1\r\nHost: test\r\n"
      "User-Agent: a-user-agent-value-longer-than-small-strings\r\nAccept: */*\r\n\r\n";
  auto roundTrips = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Response r = c.ask(request);
      ASSERT_EQ(r.body, "a-step-name-longer-than-small-strings");
    }
  };
  roundTrips(50);  // buffers grow to their working size
  long before = gCountedAllocations.load();
  roundTrips(200);
  EXPECT_EQ(gCountedAllocations.load() - before, 0)
      << "allocations on the server thread over 200 requests of one connection";
}

TEST_F(ServerTest, StopClosesConnectionsAndJoins) {
  Client idle(port());
  idle.send(get("/hello"));
  ASSERT_TRUE(idle.read());
  Client fresh(port());
  server_->stop();
  EXPECT_TRUE(idle.closedWithin(2s));
  EXPECT_TRUE(fresh.closedWithin(2s));
  server_->stop();  // a second stop is harmless
}

TEST(Server, RunServesOnTheCallingThreadUntilStop) {
  http::ServeMux mux;
  mux.handle("GET /x", [](http::ResponseWriter& w, http::Request&) { w.write("x"); });
  http::Server s(mux.handler(), loopback(3));
  ASSERT_FALSE(s.listen());
  std::error_code ran = std::make_error_code(std::errc::interrupted);
  std::thread t([&] { ran = s.run(); });
  for (int i = 0; i < 6; ++i) {
    Client c(s.port());
    Response r = c.ask(get("/x"));
    EXPECT_EQ(r.body, "x");
  }
  s.stop();
  t.join();
  EXPECT_FALSE(ran) << ran.message();
  EXPECT_TRUE(s.run()) << "a stopped server does not run again";
}

TEST(Server, ListenReportsAPortInUse) {
  http::ServeMux mux;
  http::ServerOptions o = loopback(1);
  // A plain socket holds a port; binding it again must fail.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  o.port = ntohs(addr.sin_port);
  http::Server second(mux.handler(), o);
  EXPECT_TRUE(second.listen());
  ::close(fd);
  o.host = "not an address";
  http::Server third(mux.handler(), o);
  EXPECT_TRUE(third.listen());
}

// Port sharing is for this server's own threads: a second server must not
// join a port that another one already listens on.
TEST(Server, ListenRefusesAPortAnotherServerHolds) {
  http::ServeMux mux;
  http::ServerOptions o = loopback(2);
  http::Server first(mux.handler(), o);
  ASSERT_FALSE(first.listen());
  o.port = first.port();
  http::Server second(mux.handler(), o);
  std::error_code err = second.listen();
  EXPECT_EQ(err, std::errc::address_in_use) << err.message();
}

TEST(RaiseOpenFileLimit, SoftReachesHard) {
  http::raiseOpenFileLimit();
  rlimit rl{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rl), 0);
  EXPECT_TRUE(rl.rlim_cur == rl.rlim_max || rl.rlim_max == RLIM_INFINITY);
}

}  // namespace
