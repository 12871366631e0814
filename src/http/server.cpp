// The socket shell around serveRequest. Boost.Asio and Boost.Beast stay in this
// file. Shape: a Worker per thread owns an io_context and an acceptor; a
// Session reads one request, answers it, and loops while the connection is
// kept alive. Nothing here knows about the application.
#include "http/server.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "http/cpus.h"
#include "http/limits.h"
#include "http/serve_bytes.h"
#include "http/url.h"

namespace http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using reusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
using namespace std::string_view_literals;

constexpr size_t kReadBytes = size_t{16} << 10;
// Input the connection buffer may hold beyond the header limit (Beast reads
// up to 64 KiB at a time).
constexpr size_t kMaxReadAheadBytes = size_t{128} << 10;
constexpr size_t kFirstBodyReserveBytes = size_t{64} << 10;
constexpr std::chrono::milliseconds kAcceptRetry{50};
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Requests the server refuses itself; each value is the status of the answer.
enum class Refusal {
  badRequest = 400,
  headerTooLarge = 431,
  notImplemented = 501,
};

class RefusalCategory : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "http.refusal"; }
  std::string message(int ev) const override { return std::string(statusText(ev)); }
};

const RefusalCategory& refusalCategory() {
  static const RefusalCategory c;
  return c;
}

beast::error_code refusal(Refusal r) { return {static_cast<int>(r), refusalCategory()}; }

bool isEndOfStream(const beast::error_code& ec) {
  return ec == bhttp::error::end_of_stream || ec == asio::error::eof;
}

// Errors that end a connection in the ordinary course of things.
bool isQuiet(const beast::error_code& ec) {
  return ec == asio::error::operation_aborted || ec == beast::error::timeout ||
         ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
         ec == asio::error::not_connected || ec == asio::error::bad_descriptor ||
         ec == bhttp::error::partial_message || isEndOfStream(ec);
}

void logFailure(const beast::error_code& ec, const char* what) {
  std::fprintf(stderr, "http: %s: %s\n", what, ec.message().c_str());
}

constexpr std::array<bool, 256> kTokenChars = [] {
  std::array<bool, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (char c : std::string_view("!#$%&'*+-.^_`|~")) t[static_cast<unsigned char>(c)] = true;
  return t;
}();

bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!kTokenChars[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// A header value as sent: a control byte (CR and LF above all) becomes a
// space, so no value can end its line early or add a field.
void appendFieldValue(std::string_view value, std::string& out) {
  size_t from = out.size();
  out.append(value);
  for (size_t i = from; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7f) out[i] = ' ';
  }
}

// Whether a Content-Type value names HTML, whatever its parameters.
bool isHTML(std::string_view type) {
  constexpr std::string_view kHTML = "text/html";
  if (type.size() < kHTML.size() || !equalFold(type.substr(0, kHTML.size()), kHTML)) return false;
  return type.size() == kHTML.size() || type[kHTML.size()] == ';' || type[kHTML.size()] == ' ';
}

// No answer is sniffed into another type, and no HTML answer is framed by
// another page (clickjacking), unless its handler stated a policy of its own.
void appendSafetyFields(const Header& h, std::string& out) {
  if (!h.has("X-Content-Type-Options")) out.append("X-Content-Type-Options: nosniff\r\n"sv);
  if (!isHTML(h.get("Content-Type"))) return;
  if (!h.has("Content-Security-Policy")) {
    out.append("Content-Security-Policy: frame-ancestors 'none'\r\n"sv);
  }
  if (!h.has("X-Frame-Options")) out.append("X-Frame-Options: DENY\r\n"sv);
}

void appendNumber(uint64_t n, std::string& out) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, static_cast<size_t>(end - buf));
}

// The Date field value for this second, rebuilt once a second per thread.
std::string_view httpDate() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  thread_local std::time_t last = -1;
  thread_local char buf[40];
  thread_local size_t len = 0;
  std::time_t now = std::time(nullptr);
  if (now != last) {
    last = now;
    std::tm t{};
    gmtime_r(&now, &t);
    int n = std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday],
                          t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min,
                          t.tm_sec);
    len = n > 0 ? static_cast<size_t>(n) : 0;
  }
  return {buf, len};
}

// Fills the connection's Request straight from Beast's parser callbacks, so
// the strings keep their capacity from request to request. Also applies the
// checks Beast leaves to its caller: Host, Transfer-Encoding, field count.
class RequestParser : public bhttp::basic_parser<true> {
 public:
  RequestParser(Request& r, const ServerOptions& o) : r_(r) {
    header_limit(static_cast<std::uint32_t>(std::min<size_t>(o.maxHeaderBytes, UINT32_MAX)));
    body_limit(o.maxBodyBytes);
  }

  bool sawContentLength() const { return contentLength_; }
  bool expectsContinue() const { return expectContinue_; }
  bool asterisk() const { return asterisk_; }

 private:
  void on_request_impl(bhttp::verb, beast::string_view method, beast::string_view target,
                       int version, beast::error_code& ec) override {
    r_.method.assign(method.data(), method.size());
    r_.target.assign(target.data(), target.size());
    r_.versionMajor = version / 10;
    r_.versionMinor = version % 10;
    std::string_view t(target.data(), target.size());
    if (t == "*") {
      asterisk_ = true;
      if (method != "OPTIONS") ec = refusal(Refusal::badRequest);
      return;
    }
    if (!parseTarget(t, r_.url)) ec = refusal(Refusal::badRequest);
  }

  void on_response_impl(int, beast::string_view, int, beast::error_code&) override {}

  void on_field_impl(bhttp::field f, beast::string_view name, beast::string_view value,
                     beast::error_code& ec) override {
    if (headerDone_) return;  // trailer fields are not kept
    if (++fields_ > kMaxHeaderFields) {
      ec = refusal(Refusal::headerTooLarge);
      return;
    }
    std::string_view v(value.data(), value.size());
    switch (f) {
      case bhttp::field::host:
        if (++hosts_ == 1) r_.host.assign(v);
        break;
      case bhttp::field::content_length:
        contentLength_ = true;
        break;
      case bhttp::field::transfer_encoding:
        ++transferEncodings_;
        chunked_ = equalFold(v, "chunked");
        break;
      case bhttp::field::expect:
        expectContinue_ = equalFold(v, "100-continue");
        break;
      default:
        break;
    }
    r_.header.add(std::string_view(name.data(), name.size()), v);
  }

  void on_header_impl(beast::error_code& ec) override {
    headerDone_ = true;
    bool http11 = r_.versionMajor == 1 && r_.versionMinor == 1;
    if (hosts_ > 1 || (http11 && hosts_ == 0)) {
      ec = refusal(Refusal::badRequest);
    } else if (transferEncodings_ > 0 && contentLength_) {
      // Two framings of one body: a way to smuggle a second request.
      ec = refusal(Refusal::badRequest);
    } else if (transferEncodings_ > 1 || (transferEncodings_ == 1 && !chunked_)) {
      ec = refusal(Refusal::notImplemented);
    }
  }

  void on_body_init_impl(const boost::optional<std::uint64_t>& length,
                         beast::error_code&) override {
    // Grow with what arrives: a large Content-Length alone reserves little.
    if (length) r_.body.reserve(std::min<uint64_t>(*length, kFirstBodyReserveBytes));
  }

  size_t on_body_impl(beast::string_view body, beast::error_code&) override {
    r_.body.append(body.data(), body.size());
    return body.size();
  }

  void on_chunk_header_impl(std::uint64_t, beast::string_view, beast::error_code&) override {}

  size_t on_chunk_body_impl(std::uint64_t, beast::string_view body, beast::error_code&) override {
    r_.body.append(body.data(), body.size());
    return body.size();
  }

  void on_finish_impl(beast::error_code&) override {}

  Request& r_;
  size_t fields_ = 0;
  int hosts_ = 0;
  int transferEncodings_ = 0;
  bool chunked_ = false;
  bool contentLength_ = false;
  bool expectContinue_ = false;
  bool headerDone_ = false;
  bool asterisk_ = false;
};

// Whether the request line at the start of `data` names an HTTP version this
// server does not speak ("HTTP/2.0", "HTTP/1.2"). Judged on the eight bytes
// after method and target, exactly those the parser had when it refused the
// version, so the answer does not depend on how much of the line arrived;
// junk there (a space in the target, say) is a bad request.
bool namesOtherVersion(std::string_view data) {
  size_t method = data.find(' ');
  if (method == std::string_view::npos) return false;
  size_t target = data.find(' ', method + 1);
  if (target == std::string_view::npos) return false;
  std::string_view v = data.substr(target + 1, 8);
  return v.size() == 8 && v.starts_with("HTTP/") && v[5] >= '0' && v[5] <= '9' && v[6] == '.' &&
         v[7] >= '0' && v[7] <= '9' && v != "HTTP/1.0" && v != "HTTP/1.1";
}

// One connection's request-to-answer step, whatever carries its bytes: the
// parser over the connection buffer, the reused Request and ResponseWriter,
// the refusals a parse error turns into, and the serialised answer. Session
// drives it over a socket and serveBytes over a string, so both take exactly
// the same path.
// Buffers parked by a thread's idle connections.
struct BufferPool {
  std::vector<beast::flat_buffer> reads;
  std::vector<std::string> bodies;
};

// A body buffer this small stays with its connection.
constexpr size_t kSmallBodyBytes = 64;

class Exchange {
 public:
  Exchange(const Handler& h, const ServerOptions& o) : handler_(h), options_(o) {
    // Beast bounds the header but not a chunk-size line or the trailer; this
    // bounds them too (the parser consumes body bytes as they arrive).
    buffer_.max_size(options_.maxHeaderBytes + kMaxReadAheadBytes);
  }

  beast::flat_buffer& buffer() { return buffer_; }
  RequestParser& parser() { return *parser_; }

  // Clears the last request and starts parsing the next one.
  RequestParser& next() {
    req_.reset();
    res_.reset();
    parser_.emplace(req_, options_);
    return *parser_;
  }

  // After the header fields: whether the client holds its body back until
  // told "100 Continue".
  bool wantsContinue() const {
    return !parser_->is_done() && parser_->expectsContinue() && req_.versionMinor == 1;
  }

  // Answers the request the parser completed.
  void respond(const ctx::Context& c, std::string_view remote) {
    keepAlive_ = parser_->keep_alive();
    headOnly_ = req_.method == "HEAD";
    req_.remoteAddr.assign(remote);
    req_.setContext(&c);
    if (parser_->asterisk()) {
      res_.writeHeader(200);  // "OPTIONS *": the server is here
    } else {
      serveRequest(handler_, res_, req_);
    }
    if (equalFold(res_.header().get("Connection"), "close")) keepAlive_ = false;
  }

  // Answers a request the parser refused, closing the connection after it;
  // false when `ec` is no fault of the request (a timeout, a reset, the end
  // of the input), which gets no answer.
  bool refuse(const beast::error_code& ec) {
    int status = refusalStatus(ec);
    if (status == 0) return false;
    res_.reset();
    StatusError(res_, status);
    keepAlive_ = false;
    headOnly_ = req_.method == "HEAD";
    return true;
  }

  bool keepAlive() const { return keepAlive_; }
  bool headOnly() const { return headOnly_; }

  // The answer to send: status line and header fields, then the body unless
  // the request was HEAD or the status has none.
  std::array<asio::const_buffer, 2> answer() {
    int status = res_.status();
    bool hasBody = status != 204 && status != 304;
    head_.clear();
    head_.append("HTTP/1.1 "sv);
    appendNumber(static_cast<uint64_t>(status), head_);
    head_.push_back(' ');
    head_.append(statusText(status));
    head_.append("\r\n"sv);
    for (const Header::Field& f : res_.header()) {
      // Framing and the connection's fate are the server's to state.
      if (!isToken(f.name) || equalFold(f.name, "Content-Length") ||
          equalFold(f.name, "Transfer-Encoding") ||
          (!keepAlive_ && equalFold(f.name, "Connection"))) {
        continue;
      }
      head_.append(f.name);
      head_.append(": "sv);
      appendFieldValue(f.value, head_);
      head_.append("\r\n"sv);
    }
    appendSafetyFields(res_.header(), head_);
    if (!res_.header().has("Date")) {
      head_.append("Date: "sv);
      head_.append(httpDate());
      head_.append("\r\n"sv);
    }
    if (!keepAlive_) {
      head_.append("Connection: close\r\n"sv);
    } else if (req_.versionMinor == 0 && !res_.header().has("Connection")) {
      head_.append("Connection: keep-alive\r\n"sv);
    }
    if (hasBody) {
      head_.append("Content-Length: "sv);
      appendNumber(res_.bodyView().size(), head_);
      head_.append("\r\n"sv);
    }
    head_.append("\r\n"sv);

    std::array<asio::const_buffer, 2> out{asio::buffer(head_), asio::const_buffer()};
    if (hasBody && !headOnly_) out[1] = asio::buffer(res_.bodyView());
    return out;
  }

  // While the connection waits for its next request it holds no read or body
  // buffer: both go to its thread's pool (or are freed when that is full).
  void parkBuffers(BufferPool& pool) {
    if (buffer_.size() == 0) {
      if (buffer_.capacity() > 0 && pool.reads.size() < kParkedBuffersPerThread) {
        pool.reads.push_back(std::move(buffer_));
      }
      buffer_ = beast::flat_buffer();
      buffer_.max_size(options_.maxHeaderBytes + kMaxReadAheadBytes);
    }
    if (res_.bodyView().capacity() > kSmallBodyBytes) {
      std::string body;
      res_.swapBody(body);
      if (pool.bodies.size() < kParkedBuffersPerThread) {
        body.clear();
        pool.bodies.push_back(std::move(body));
      }
    }
  }

  // Takes parked buffers back when a request arrives.
  void unparkBuffers(BufferPool& pool) {
    if (buffer_.capacity() == 0 && !pool.reads.empty()) {
      beast::flat_buffer parked = std::move(pool.reads.back());
      pool.reads.pop_back();
      // Keep what already arrived, in the roomier buffer.
      auto have = buffer_.cdata();
      auto room = parked.prepare(have.size());
      parked.commit(asio::buffer_copy(room, have));
      buffer_ = std::move(parked);
      buffer_.max_size(options_.maxHeaderBytes + kMaxReadAheadBytes);
    }
    if (res_.bodyView().capacity() <= kSmallBodyBytes && !pool.bodies.empty()) {
      res_.swapBody(pool.bodies.back());
      pool.bodies.pop_back();
    }
  }

  // Keeps the connection's buffers for reuse unless one request made them big.
  void releaseLargeBuffers() {
    if (req_.body.capacity() > kMaxRetainedBufferBytes) std::string().swap(req_.body);
    if (res_.bodyView().capacity() > kMaxRetainedBufferBytes) res_.releaseBody();
    if (head_.capacity() > kMaxRetainedBufferBytes) std::string().swap(head_);
    if (buffer_.capacity() > kMaxRetainedBufferBytes && buffer_.size() < kReadBytes) {
      buffer_.shrink_to_fit();
    }
  }

 private:
  // The status that answers a request the parser refused, or 0 when `ec` is
  // no fault of the request.
  int refusalStatus(const beast::error_code& ec) const {
    if (ec.category() == refusalCategory()) return ec.value();
    if (ec.category() != bhttp::make_error_code(bhttp::error::bad_target).category()) return 0;
    switch (static_cast<bhttp::error>(ec.value())) {
      case bhttp::error::end_of_stream:
      case bhttp::error::partial_message:
      case bhttp::error::need_more:
      case bhttp::error::need_buffer:
      case bhttp::error::unexpected_body:
      case bhttp::error::stale_parser:
        return 0;
      case bhttp::error::header_limit:
        return 431;
      case bhttp::error::body_limit:
        return 413;
      case bhttp::error::bad_version: {
        auto data = buffer_.cdata();
        std::string_view start(static_cast<const char*>(data.data()), data.size());
        return namesOtherVersion(start) ? 505 : 400;
      }
      case bhttp::error::bad_transfer_encoding:
        return parser_ && parser_->sawContentLength() ? 400 : 501;
      default:
        return 400;
    }
  }

  const Handler& handler_;
  const ServerOptions& options_;
  beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  Request req_;
  ResponseWriter res_;
  std::string head_;
  bool keepAlive_ = false;
  bool headOnly_ = false;
};

class Session;

// One thread's share of the server: its io_context, its own acceptor on the
// shared port, and the connections it accepted.
struct Worker {
  Worker(const Handler& h, const ServerOptions& o) : handler(h), options(o) {}

  void accept();
  void onAccept(beast::error_code ec, tcp::socket socket);
  void shutdown();
  void run();

  asio::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  asio::steady_timer retry{ioc};
  const Handler& handler;
  const ServerOptions& options;
  Session* sessions = nullptr;  // intrusive list, touched on this thread only
  BufferPool pool;
  bool stopping = false;
  std::thread thread;
};

// The socket shell around an Exchange: reads with deadlines, writes, and
// loops while the connection is kept alive.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Worker& worker)
      : worker_(worker),
        options_(worker.options),
        stream_(std::move(socket)),
        ex_(worker.handler, worker.options),
        ctx_(ctx::Context::background().withCancel(cancel_)) {
    next_ = worker_.sessions;
    if (next_ != nullptr) next_->prev_ = this;
    worker_.sessions = this;
    beast::error_code ec;
    tcp::endpoint remote = stream_.socket().remote_endpoint(ec);
    if (!ec) {
      std::string addr = remote.address().to_string();
      remote_ = remote.address().is_v6() ? "[" + addr + "]" : addr;
      remote_.push_back(':');
      appendNumber(remote.port(), remote_);
    }
  }

  ~Session() {
    if (prev_ != nullptr) {
      prev_->next_ = next_;
    } else {
      worker_.sessions = next_;
    }
    if (next_ != nullptr) next_->prev_ = prev_;
    cancel_.cancel();
  }

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Session* next() const { return next_; }

  void start() {
    beast::error_code ec;
    stream_.socket().set_option(tcp::no_delay(true), ec);
    // A new connection has the header time limit from its accept on.
    headerDeadline_ = Clock::now() + options_.headerTimeout;
    readHeader();
  }

  // Ends the connection now; pending operations finish as aborted.
  void close() {
    if (closed_) return;
    closed_ = true;
    cancel_.cancel();
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
    idle_.cancel();
  }

 private:
  template <class F>
  auto bind(F f) {
    return beast::bind_front_handler(f, shared_from_this());
  }

  void readHeader() {
    RequestParser& parser = ex_.next();
    stream_.expires_at(headerDeadline_);
    // Read the request line and header fields before the header deadline.
    bhttp::async_read_header(stream_, ex_.buffer(), parser, bind(&Session::onHeader));
  }

  void onHeader(beast::error_code ec, size_t) {
    if (isEndOfStream(ec)) return close();
    if (ec) return fail(ec, "read header");
    if (ex_.parser().is_done()) return respond();
    if (ex_.wantsContinue()) {
      stream_.expires_after(options_.writeTimeout);
      // Invite the body the client holds back until told to send it.
      asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                        bind(&Session::onContinue));
      return;
    }
    readBody();
  }

  void onContinue(beast::error_code ec, size_t) {
    if (isEndOfStream(ec)) return close();
    if (ec) return fail(ec, "write continue");
    readBody();
  }

  void readBody() {
    stream_.expires_after(options_.bodyTimeout);
    // Read the body, whose declared size already passed the limit.
    bhttp::async_read(stream_, ex_.buffer(), ex_.parser(), bind(&Session::onBody));
  }

  void onBody(beast::error_code ec, size_t) {
    if (isEndOfStream(ec)) return close();
    if (ec) return fail(ec, "read body");
    respond();
  }

  void respond() {
    ex_.unparkBuffers(worker_.pool);
    ex_.respond(ctx_, remote_);
    writeAnswer();
  }

  void writeAnswer() {
    // Send the status line, header fields and body in one write. Most
    // answers fit the socket's send buffer: the kernel takes them at once,
    // with no timer armed and no wait for the socket.
    const auto answer = ex_.answer();
    beast::error_code ec;
    size_t sent = sendNow(answer, ec);
    if (ec || sent == asio::buffer_size(answer)) return onWrite(ec, sent);
    // What the kernel left waits for room, under the write time limit.
    rest_.clear();
    for (const asio::const_buffer& b : answer) {
      size_t skip = std::min(sent, b.size());
      sent -= skip;
      if (skip < b.size()) rest_.push_back(b + skip);
    }
    stream_.expires_after(options_.writeTimeout);
    asio::async_write(stream_, rest_, bind(&Session::onWrite));
  }

  // One non-blocking send of `buffers`: the bytes the kernel took, 0 when it
  // had no room; `ec` set when the connection failed.
  template <class Buffers>
  size_t sendNow(const Buffers& buffers, beast::error_code& ec) {
    std::array<iovec, std::tuple_size_v<Buffers>> iov{};
    size_t n = 0;
    for (const asio::const_buffer& b : buffers) {
      if (b.size() == 0) continue;
      iov[n].iov_base = const_cast<void*>(b.data());
      iov[n].iov_len = b.size();
      ++n;
    }
    msghdr msg{};
    msg.msg_iov = iov.data();
    msg.msg_iovlen = n;
    for (;;) {
      ssize_t got = ::sendmsg(stream_.socket().native_handle(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        ec.assign(errno, boost::system::system_category());
      }
      return 0;
    }
  }

  void onWrite(beast::error_code ec, size_t) {
    if (isEndOfStream(ec)) return close();
    if (ec) return fail(ec, "write");
    if (!ex_.keepAlive()) return lingerClose();
    awaitRequest();
  }

  void awaitRequest() {
    ex_.releaseLargeBuffers();
    if (ex_.buffer().size() > 0) {
      // A pipelined request is already here.
      headerDeadline_ = Clock::now() + options_.headerTimeout;
      return readHeader();
    }
    ex_.parkBuffers(worker_.pool);
    idleWaiting_ = true;
    idle_.expires_after(options_.idleTimeout);
    idle_.async_wait(bind(&Session::onIdleTimeout));
    // Wait, holding no buffer, until the next request starts to arrive.
    stream_.socket().async_wait(tcp::socket::wait_read, bind(&Session::onReadable));
  }

  void onIdleTimeout(beast::error_code ec) {
    // The request came first (the timer's end may already have been queued).
    if (ec == asio::error::operation_aborted || !idleWaiting_) return;
    close();
  }

  void onReadable(beast::error_code ec) {
    idleWaiting_ = false;
    idle_.cancel();
    if (ec) {
      if (!isQuiet(ec) && ec != asio::error::operation_aborted) logFailure(ec, "wait for request");
      return close();
    }
    ex_.unparkBuffers(worker_.pool);
    headerDeadline_ = Clock::now() + options_.headerTimeout;
    readHeader();
  }

  // Closes our side, then reads and drops what the client still sends for a
  // moment, so that it receives the answer rather than a reset.
  void lingerClose() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return close();
    stream_.expires_after(kLingerTimeout);
    drain();
  }

  void drain() {
    beast::flat_buffer& buffer = ex_.buffer();
    buffer.consume(buffer.size());
    // Discard input until the client closes or the linger time ends.
    stream_.async_read_some(buffer.prepare(kReadBytes), bind(&Session::onDrain));
  }

  void onDrain(beast::error_code ec, size_t) {
    if (isEndOfStream(ec)) return close();
    if (ec) return fail(ec, "drain");
    drain();
  }

  // The one place errors land: a refused request is answered, the rest end
  // the connection.
  void fail(beast::error_code ec, const char* what) {
    if (!closed_ && ex_.refuse(ec)) return writeAnswer();
    if (!isQuiet(ec)) logFailure(ec, what);
    close();
  }

  Worker& worker_;
  const ServerOptions& options_;
  beast::tcp_stream stream_;
  asio::steady_timer idle_{stream_.get_executor()};
  Exchange ex_;
  std::vector<asio::const_buffer> rest_;  // the part of an answer still to send
  std::string remote_;
  ctx::CancelState cancel_;
  ctx::Context ctx_;
  Clock::time_point headerDeadline_;
  bool closed_ = false;
  bool idleWaiting_ = false;
  Session* prev_ = nullptr;
  Session* next_ = nullptr;
};

// The input of serveBytes as a synchronous stream: it hands out the bytes
// in order, at most `most` per read when that is not 0, then reports the end
// of the stream.
class InputStream {
 public:
  InputStream(std::string_view in, size_t most) : in_(in), most_(most) {}

  template <class MutableBuffers>
  size_t read_some(const MutableBuffers& buffers, beast::error_code& ec) {
    ec = {};
    if (in_.empty()) {
      ec = asio::error::eof;
      return 0;
    }
    size_t n = asio::buffer_copy(
        buffers, asio::buffer(in_.data(), most_ == 0 ? in_.size() : std::min(most_, in_.size())));
    in_.remove_prefix(n);
    return n;
  }

  template <class MutableBuffers>
  size_t read_some(const MutableBuffers& buffers) {
    beast::error_code ec;
    size_t n = read_some(buffers, ec);
    if (ec) throw beast::system_error(ec);
    return n;
  }

 private:
  std::string_view in_;
  size_t most_;
};

void appendBuffers(const std::array<asio::const_buffer, 2>& buffers, std::string& out) {
  for (const asio::const_buffer& b : buffers)
    out.append(static_cast<const char*>(b.data()), b.size());
}

void Worker::accept() {
  // Take the next connection on this thread's own acceptor.
  acceptor.async_accept(
      ioc, [this](beast::error_code ec, tcp::socket socket) { onAccept(ec, std::move(socket)); });
}

void Worker::onAccept(beast::error_code ec, tcp::socket socket) {
  if (stopping || ec == asio::error::operation_aborted) return;
  if (ec) {
    // Out of descriptors and the like: try again shortly instead of spinning.
    logFailure(ec, "accept");
    retry.expires_after(kAcceptRetry);
    retry.async_wait([this](beast::error_code wec) {
      if (!wec && !stopping) accept();
    });
    return;
  }
  std::make_shared<Session>(std::move(socket), *this)->start();
  accept();
}

void Worker::shutdown() {
  stopping = true;
  beast::error_code ec;
  acceptor.close(ec);
  retry.cancel();
  for (Session* s = sessions; s != nullptr; s = s->next()) s->close();
}

void Worker::run() {
  for (;;) {
    try {
      ioc.run();
      return;
    } catch (const std::exception& e) {
      // Keep serving the other connections of this thread.
      std::fprintf(stderr, "http: %s\n", e.what());
    }
  }
}

}  // namespace

struct Server::Impl {
  Handler handler;
  ServerOptions options;
  std::vector<std::unique_ptr<Worker>> workers;
  uint16_t port = 0;
  // Guards the fields below: listen, start, run and stop may come from
  // different threads.
  std::mutex mu;
  bool listening = false;
  bool started = false;
  bool stopped = false;

  std::error_code openAcceptor(Worker& w, const tcp::endpoint& at) {
    beast::error_code ec;
    w.acceptor.open(at.protocol(), ec);
    if (!ec) w.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) w.acceptor.set_option(reusePort(true), ec);
    if (!ec) w.acceptor.bind(at, ec);
    if (!ec) w.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    return ec;
  }

  std::error_code listenLocked() {
    if (listening) return {};
    unsigned n = options.threads != 0 ? options.threads : usableCpus();
    beast::error_code ec;
    asio::ip::address addr = asio::ip::make_address(options.host, ec);
    if (ec) return ec;
    uint16_t bound = options.port;
    if (bound != 0) {
      // SO_REUSEPORT would let this process share a port another server
      // already listens on; a plain bind first refuses a taken port.
      asio::io_context probeContext;
      tcp::acceptor probe(probeContext);
      probe.open(addr.is_v6() ? tcp::v6() : tcp::v4(), ec);
      if (!ec) probe.set_option(asio::socket_base::reuse_address(true), ec);
      if (!ec) probe.bind(tcp::endpoint(addr, bound), ec);
      if (ec) return ec;
    }
    for (unsigned i = 0; i < n; ++i) {
      auto w = std::make_unique<Worker>(handler, options);
      // The first acceptor picks the port (maybe a free one); the rest share it.
      if (std::error_code err = openAcceptor(*w, tcp::endpoint(addr, bound))) {
        workers.clear();
        return err;
      }
      if (i == 0) bound = w->acceptor.local_endpoint().port();
      workers.push_back(std::move(w));
    }
    port = bound;
    listening = true;
    return {};
  }

  // Starts accepting on every worker; all but the first get a thread of
  // their own, the first too unless the caller serves it.
  std::error_code startLocked(bool callerServesFirst) {
    if (started || stopped) return std::make_error_code(std::errc::operation_not_permitted);
    if (std::error_code ec = listenLocked()) return ec;
    started = true;
    for (size_t i = 0; i < workers.size(); ++i) {
      Worker& w = *workers[i];
      w.accept();
      if (i > 0 || !callerServesFirst) w.thread = std::thread([&w] { w.run(); });
    }
    return {};
  }
};

Server::Server(Handler handler, ServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  impl_->options = std::move(options);
}

Server::~Server() { stop(); }

std::error_code Server::listen() {
  std::lock_guard lock(impl_->mu);
  return impl_->listenLocked();
}

uint16_t Server::port() const {
  std::lock_guard lock(impl_->mu);
  return impl_->port;
}

void Server::start() {
  std::lock_guard lock(impl_->mu);
  impl_->startLocked(false);
}

std::error_code Server::run() {
  Worker* first;
  {
    std::lock_guard lock(impl_->mu);
    if (std::error_code ec = impl_->startLocked(true)) return ec;
    first = impl_->workers[0].get();
  }
  // The calling thread serves the first worker's share until stop().
  first->run();
  return {};
}

void Server::stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(impl_->mu);
    if (impl_->stopped) return;
    impl_->stopped = true;
    for (auto& w : impl_->workers) {
      Worker* wp = w.get();
      asio::post(wp->ioc, [wp] { wp->shutdown(); });
      if (w->thread.joinable()) threads.push_back(std::move(w->thread));
    }
  }
  for (std::thread& t : threads) {
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();  // stopped from one of its own handlers: this thread ends by itself
    } else {
      t.join();
    }
  }
}

void raiseOpenFileLimit() {
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur >= rl.rlim_max) return;
  rlim_t hard = rl.rlim_max;
  rl.rlim_cur = hard;
  if (setrlimit(RLIMIT_NOFILE, &rl) == 0 || hard != RLIM_INFINITY) return;
  // Descriptors cannot be unlimited; take a large finite number instead.
  rl.rlim_cur = rlim_t{1} << 20;
  setrlimit(RLIMIT_NOFILE, &rl);
}

std::string serveBytes(const Handler& h, std::string_view input, const ServerOptions& options,
                       std::vector<AnswerSpan>* answers, size_t readBytes) {
  ctx::CancelState cancel;
  const ctx::Context c = ctx::Context::background().withCancel(cancel);
  Exchange ex(h, options);
  InputStream in(input, readBytes);
  std::string out;
  for (;;) {
    RequestParser& parser = ex.next();
    AnswerSpan span;
    span.begin = out.size();
    beast::error_code ec;
    bhttp::read_header(in, ex.buffer(), parser, ec);
    if (!ec && !parser.is_done()) {
      if (ex.wantsContinue()) out.append(kContinue);
      bhttp::read(in, ex.buffer(), parser, ec);
    }
    if (!ec) {
      ex.respond(c, "");
    } else if (!ex.refuse(ec)) {
      // The input ended, whole or mid-request: the connection just closes.
      break;
    }
    appendBuffers(ex.answer(), out);
    span.end = out.size();
    span.headOnly = ex.headOnly();
    if (answers != nullptr) answers->push_back(span);
    if (!ex.keepAlive()) break;
    ex.releaseLargeBuffers();
  }
  return out;
}

}  // namespace http
