// The socket shell around serveRequest. Boost.Asio and Boost.Beast stay in this
// file. Shape: a Worker per thread owns an io_context and an acceptor; a
// Session reads one request, answers it, and loops while the connection is
// kept alive. Nothing here knows about the application.
#include "http/server.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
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

// Present only when a sanitizer's allocator is linked in.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using reusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
using namespace std::string_view_literals;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Requests the server refuses itself; each value is the status of the answer.
enum class Refusal {
  badRequest = 400,
  uriTooLong = 414,
  headerTooLarge = 431,
  notImplemented = 501,
  busy = 503,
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

// Request input the whole server holds, against its limit. Each connection
// draws on it only for what it holds beyond its own kConnectionInputBytes.
class InputBudget {
 public:
  explicit InputBudget(size_t limit) : limit_(limit) {}

  // Takes `n` bytes; false, taking nothing, when that would pass the limit.
  bool take(size_t n) {
    size_t used = used_.load(std::memory_order_relaxed);
    do {
      if (n > limit_ || used > limit_ - n) return false;
    } while (!used_.compare_exchange_weak(used, used + n, std::memory_order_relaxed));
    size_t peak = peak_.load(std::memory_order_relaxed);
    while (used + n > peak &&
           !peak_.compare_exchange_weak(peak, used + n, std::memory_order_relaxed)) {
    }
    return true;
  }
  // Takes `n` bytes even past the limit: what allocators gave beyond what
  // was asked, already in hand.
  void force(size_t n) { used_.fetch_add(n, std::memory_order_relaxed); }
  void give(size_t n) { used_.fetch_sub(n, std::memory_order_relaxed); }
  size_t used() const { return used_.load(std::memory_order_relaxed); }
  // The most used since the last resetPeak().
  size_t peak() const { return peak_.load(std::memory_order_relaxed); }
  void resetPeak() { peak_.store(used(), std::memory_order_relaxed); }

 private:
  std::atomic<size_t> used_{0};
  std::atomic<size_t> peak_{0};
  size_t limit_;
};

// What the parser asks before a request's body buffer grows: the
// connection's allowance of the input budget.
class InputAllowance {
 public:
  // Whether the connection may hold `more` bytes of request input more.
  virtual bool allow(size_t more) = 0;
  // After a buffer grew: charges what it really took.
  virtual void settle() = 0;

 protected:
  ~InputAllowance() = default;
};

// Fills the connection's Request straight from Beast's parser callbacks, so
// the strings keep their capacity from request to request. Also applies the
// checks Beast leaves to its caller: Host, Transfer-Encoding, field count;
// and grows the body only as far as the server's input budget allows.
class RequestParser : public bhttp::basic_parser<true> {
 public:
  RequestParser(Request& r, const ServerOptions& o, InputAllowance& allowance)
      : r_(r),
        allowance_(allowance),
        maxBodyBytes_(o.maxBodyBytes),
        maxHeaderFields_(o.maxHeaderFields) {
    header_limit(static_cast<std::uint32_t>(std::min<size_t>(o.maxHeaderBytes, UINT32_MAX)));
    body_limit(o.maxBodyBytes);
  }

  bool sawContentLength() const { return contentLength_; }
  bool expectsContinue() const { return expectContinue_; }
  bool asterisk() const { return asterisk_; }

  // Once the header is in: room for all of a declared body, before any of it
  // is read (or invited); false when the budget cannot take it.
  bool reserveBody() {
    boost::optional<std::uint64_t> length = content_length();
    return !length || growBody(static_cast<size_t>(*length));
  }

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
    if (++fields_ > maxHeaderFields_) {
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
    if (hosts_ > 1 || (http11 && hosts_ == 0) || (hosts_ == 1 && !validHost(r_.host))) {
      ec = refusal(Refusal::badRequest);
    } else if (transferEncodings_ > 0 && (contentLength_ || !http11)) {
      // Two framings of one body, or a coding HTTP/1.0 does not have (a
      // proxy may frame such a message by its length): a way to smuggle a
      // second request.
      ec = refusal(Refusal::badRequest);
    } else if (transferEncodings_ > 1 || (transferEncodings_ == 1 && !chunked_)) {
      ec = refusal(Refusal::notImplemented);
    }
  }

  void on_body_init_impl(const boost::optional<std::uint64_t>& length,
                         beast::error_code& ec) override {
    // The declared length already passed the body limit.
    if (length && !growBody(static_cast<size_t>(*length))) ec = refusal(Refusal::busy);
  }

  size_t on_body_impl(beast::string_view body, beast::error_code&) override {
    r_.body.append(body.data(), body.size());
    return body.size();
  }

  void on_chunk_header_impl(std::uint64_t size, beast::string_view,
                            beast::error_code& ec) override {
    // The parser checked the chunk against the body limit.
    if (!growBody(r_.body.size() + static_cast<size_t>(size))) ec = refusal(Refusal::busy);
  }

  size_t on_chunk_body_impl(std::uint64_t, beast::string_view body, beast::error_code&) override {
    r_.body.append(body.data(), body.size());
    return body.size();
  }

  void on_finish_impl(beast::error_code&) override {}

  // Room for `total` body bytes, doubling (up to the body limit) so that many
  // small chunks do not grow it one by one; false when the budget is full.
  bool growBody(size_t total) {
    size_t have = r_.body.capacity();
    if (total <= have) return true;
    size_t want = std::max(total, std::min(2 * have, maxBodyBytes_));
    if (!allowance_.allow(want - have)) return false;
    r_.body.reserve(want);
    allowance_.settle();
    return true;
  }

  Request& r_;
  InputAllowance& allowance_;
  size_t maxBodyBytes_;
  size_t maxHeaderFields_;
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

// Buffers parked by a thread's idle connections.
struct BufferPool {
  std::vector<beast::flat_buffer> reads;
  std::vector<std::string> bodies;
};

// Whether `text` (the part of a line-framed stretch still unparsed) holds a
// line feed without a carriage return before it.
bool hasBareLF(std::string_view text) {
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return true;
  }
  return false;
}

// Whether the framing the parser judged at the start of `text`, after the
// CRLF that ends the chunk before it, holds a bare LF: a chunk line, or the
// last chunk with its trailer, which the parser takes in one piece.
bool chunkFramingHasBareLF(std::string_view text) {
  if (text.starts_with("\r\n")) text.remove_prefix(2);
  size_t digits = 0;
  while (digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  bool last = digits > 0 && text.find_first_not_of('0') >= digits;
  size_t end = last ? text.find("\r\n\r\n") : text.find('\n');
  if (end != std::string_view::npos) end += last ? 4 : 1;
  return hasBareLF(text.substr(0, end));
}

// One connection's request-to-answer step, whatever carries its bytes: the
// parser over the connection buffer, the reused Request and ResponseWriter,
// the refusals a parse error turns into, and the serialised answer. Session
// drives it over a socket and serveBytes over a string, so both take exactly
// the same path. It also keeps the connection's share of the input budget.
class Exchange : private InputAllowance {
 public:
  // What a read is for: the request line and header fields, or all of it.
  enum class Goal { header, message };

  Exchange(const Handler& h, const ServerOptions& o, InputBudget& budget)
      : handler_(h), options_(o), budget_(budget) {}
  ~Exchange() { budget_.give(charged_); }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  RequestParser& parser() { return *parser_; }
  bool buffered() const { return buffer_.size() > 0; }

  // Clears the last request and starts parsing the next one.
  void next() {
    req_.reset();
    res_.reset();
    parser_.emplace(req_, options_, static_cast<InputAllowance&>(*this));
    consumed_ = scanned_ = lineStart_ = checkedTo_ = requestLineEnd_ = 0;
    waitedOn_ = 0;
    emptyLines_ = 0;
    firstLine_ = true;
    headerEnded_ = false;
    fault_ = {};
  }

  // Parses what the buffer holds toward `goal`: no error once it is reached,
  // need_more when it takes more input, else why the request cannot go on.
  // The parser sees header lines only once checkHeaderLines has passed them,
  // in whole lines, so its verdict does not depend on how the network split
  // them (it judges a request line on the bytes it first had): the request
  // line as soon as it passed, unless the rest of the header is already
  // there, and the fields when the header has ended, in one piece.
  beast::error_code parse(Goal goal) {
    parser_->eager(goal == Goal::message);
    for (;;) {
      if (goal == Goal::header ? parser_->is_header_done() : parser_->is_done()) return {};
      std::string_view data = unparsed();
      bool inHeader = !parser_->is_header_done();
      bool lineAlone = false;
      if (inHeader) {
        checkHeaderLines();
        data = unparsed();  // without the empty lines it dropped
        if (headerEnded_ && !fault_) {
          data = data.substr(0, checkedTo_ - consumed_);
        } else if (requestLineEnd_ > consumed_) {
          // Judged before any fault of a later line, and without waiting
          // for the header's end.
          data = data.substr(0, requestLineEnd_ - consumed_);
          lineAlone = true;
        } else {
          return fault_ ? fault_ : bhttp::error::need_more;
        }
      }
      if (data.empty()) return bhttp::error::need_more;
      // A chunk line or trailer the parser waits on is looked at again only
      // once more has come, and at least the shortest last chunk: the parser
      // asserts it sees no less.
      if (!inHeader && waitedOn_ > 0 && data.size() < std::max<size_t>(5, waitedOn_ + 1)) {
        return hasBareLF(data) ? refusal(Refusal::badRequest) : bhttp::error::need_more;
      }
      beast::error_code ec;
      size_t used = parser_->put(asio::const_buffer(data.data(), data.size()), ec);
      buffer_.consume(used);
      consumed_ += used;
      if (lineAlone) {
        if (ec && ec != bhttp::error::need_more) return ec;
        // Taken whole, or the line is too short to hold a version.
        if (used != data.size()) return refusal(Refusal::badRequest);
        continue;
      }
      if (ec == bhttp::error::need_more || (!ec && used == 0)) {
        if (inHeader) {
          // It had the whole header: what it waits on is a version the
          // line's end cut short.
          return refusal(Refusal::badRequest);
        }
        if (parser_->chunked()) {
          // Chunk lines and the trailer wait for their CRLF; a bare LF there
          // is refused at once, as it is in the header.
          if (hasBareLF(unparsed())) return refusal(Refusal::badRequest);
          waitedOn_ = buffer_.size();
        }
        return bhttp::error::need_more;
      }
      if (ec) {
        // A bare LF is refused before what the line says is judged (a
        // chunk over the limit, say), as it is when the line comes in parts.
        bool bareLF = !inHeader && parser_->chunked() && chunkFramingHasBareLF(unparsed());
        return bareLF ? refusal(Refusal::badRequest) : ec;
      }
      waitedOn_ = 0;
      if (inHeader && parser_->is_header_done() && !parser_->is_done() && !parser_->reserveBody()) {
        return refusal(Refusal::busy);
      }
    }
  }

  // Space to read the next input into, the buffer grown (and charged to the
  // budget) when it has too little; an error when the request may hold no
  // more: its header or a chunk line is too long, or the budget is full.
  beast::error_code readSpace(asio::mutable_buffer& out) {
    size_t size = buffer_.size(), cap = buffer_.capacity();
    if (cap - size < kMinReadBytes) {
      // Header lines, and in the body chunk lines and the trailer, never
      // need more than a header's room.
      size_t most = options_.maxHeaderBytes + kMinReadBytes;
      if (size >= options_.maxHeaderBytes) {
        return parser_->is_header_done() ? refusal(Refusal::badRequest)
                                         : refusal(Refusal::headerTooLarge);
      }
      size_t grown =
          std::min(most, std::max({2 * cap, size + kMinReadBytes, kConnectionReadBytes}));
      if (!hold(held() - cap + grown)) return refusal(Refusal::busy);
      buffer_.max_size(grown);
      buffer_.prepare(grown - size);
      settle();
    }
    out = buffer_.prepare(buffer_.capacity() - size);
    return {};
  }
  void commit(size_t n) { buffer_.commit(n); }

  // The input ended: nothing when no request had begun, else the parser's
  // verdict on a request cut short.
  beast::error_code endOfInput() {
    if (!parser_->got_some()) return bhttp::error::end_of_stream;
    beast::error_code ec;
    parser_->put_eof(ec);
    return ec ? ec : bhttp::error::partial_message;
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
  // of the input), which gets no answer. Whatever the request held is freed
  // first: a refused connection lingers a moment holding nothing.
  bool refuse(const beast::error_code& ec) {
    int status = refusalStatus(ec);
    if (status == 0) return false;
    headOnly_ = req_.method == "HEAD";
    releaseInput();
    res_.reset();
    StatusError(res_, status);
    if (status == 503) {
      char seconds[24];
      auto [end, err] = std::to_chars(seconds, seconds + sizeof seconds, kBusyRetryAfter.count());
      res_.header().set("Retry-After", std::string_view(seconds, end - seconds));
    }
    keepAlive_ = false;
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

  // While the connection waits bare for its next request it holds no read or
  // body buffer: both go to its thread's pool (or are freed when that is full
  // or they grew past the free share).
  void parkBuffers(BufferPool& pool) {
    if (buffer_.size() == 0) {
      if (buffer_.capacity() > 0 && buffer_.capacity() <= kConnectionReadBytes &&
          pool.reads.size() < kParkedBuffersPerThread) {
        pool.reads.push_back(std::move(buffer_));
      }
      buffer_ = beast::flat_buffer();
      settle();
    }
    parkBody(pool);
  }

  // The body buffer alone goes to the pool: the connection waits reading
  // into its own read buffer, and whichever request comes next on this
  // thread renders into a body that was just used, still in the caches.
  void parkBody(BufferPool& pool) {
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
    }
    if (res_.bodyView().capacity() <= kSmallBodyBytes && !pool.bodies.empty()) {
      res_.swapBody(pool.bodies.back());
      pool.bodies.pop_back();
    }
  }

  // Keeps the connection's buffers for reuse unless one request made them
  // big: of the request's, nothing beyond the free share stays.
  void releaseLargeBuffers() {
    if (charged_ > 0 || consumed_ > kConnectionReadBytes / 2) {
      if (req_.heldBytes() > kConnectionReadBytes) req_.release();
      if (buffer_.capacity() > kConnectionReadBytes && buffer_.size() <= kConnectionReadBytes) {
        // A pipelined request may have begun; it moves to a buffer of the
        // usual size.
        beast::flat_buffer smaller;
        if (buffer_.size() > 0) {
          smaller.max_size(kConnectionReadBytes);
          auto room = smaller.prepare(kConnectionReadBytes);
          smaller.commit(asio::buffer_copy(room, buffer_.cdata()));
        }
        buffer_ = std::move(smaller);
      }
      settle();
    }
    if (res_.bodyView().capacity() > kMaxRetainedBufferBytes) res_.releaseBody();
    if (head_.capacity() > kMaxRetainedBufferBytes) std::string().swap(head_);
  }

 private:
  std::string_view unparsed() const {
    auto data = buffer_.cdata();
    return {static_cast<const char*>(data.data()), data.size()};
  }

  // The request input the connection holds: its read buffer and what the
  // request's strings and fields keep.
  size_t held() const { return buffer_.capacity() + req_.heldBytes(); }

  // Charges the budget for holding `bytes` of request input in all, the
  // free share aside; false, changing nothing, when it cannot take them.
  bool hold(size_t bytes) {
    size_t want = bytes > kConnectionInputBytes ? bytes - kConnectionInputBytes : 0;
    if (want > charged_ && !budget_.take(want - charged_)) return false;
    if (want < charged_) budget_.give(charged_ - want);
    charged_ = want;
    return true;
  }

  // Brings the charge to what is held now, past the budget if need be:
  // allocators may give a little more than was asked.
  void settle() override {
    size_t bytes = held();
    size_t want = bytes > kConnectionInputBytes ? bytes - kConnectionInputBytes : 0;
    if (want > charged_) budget_.force(want - charged_);
    if (want < charged_) budget_.give(charged_ - want);
    charged_ = want;
  }

  bool allow(size_t more) override { return hold(held() + more); }

  // Frees all the request holds and its charge (after refusing it).
  void releaseInput() {
    buffer_ = beast::flat_buffer();
    req_.release();
    settle();
  }

  // Looks over the header lines that arrived since the last look, before
  // the parser reads them, and moves checkedTo_ past each whole line that
  // passes. The first fault is kept in fault_: a line longer than its limit,
  // a bare LF, a header past its size (each refused as soon as it shows,
  // whether or not the rest has come), too many empty lines before the
  // request line, or a large header the budget cannot hold. Empty lines
  // before the request line are dropped; offsets count from the request
  // line's first byte.
  void checkHeaderLines() {
    if (headerEnded_ || fault_) return;
    std::string_view data = unparsed();
    size_t end = consumed_ + data.size();
    while (scanned_ < end) {
      const char* from = data.data() + (scanned_ - consumed_);
      const void* lf = std::memchr(from, '\n', end - scanned_);
      if (lf == nullptr) {
        scanned_ = end;
        break;
      }
      size_t at = consumed_ + static_cast<size_t>(static_cast<const char*>(lf) - data.data());
      // Judged as if the bytes before the LF had come first and alone, so
      // the verdict does not depend on where the network split them.
      if (tooFar(at)) return;
      scanned_ = at + 1;
      if (at == lineStart_ || data[at - 1 - consumed_] != '\r') {
        fault_ = refusal(Refusal::badRequest);
        return;
      }
      bool empty = at + 1 - lineStart_ == 2;
      if (firstLine_) {
        if (empty) {
          // A client may end the request before with one CRLF too many;
          // the parser has taken nothing of this one yet.
          if (++emptyLines_ > kMaxEmptyLinesBeforeRequest) {
            fault_ = refusal(Refusal::badRequest);
            return;
          }
          buffer_.consume(2);
          data = unparsed();
          end = data.size();
          scanned_ = 0;
          continue;
        }
        firstLine_ = false;
        requestLineEnd_ = scanned_;
      }
      headerEnded_ = empty;
      lineStart_ = checkedTo_ = scanned_;
      if (headerEnded_) {
        // The parser is about to copy the fields beside the read buffer; a
        // large header is charged for them first.
        if (scanned_ > kConnectionReadBytes / 2 && !hold(held() + scanned_)) {
          fault_ = refusal(Refusal::busy);
        }
        return;
      }
    }
    tooFar(scanned_);
  }

  // Whether `seen` bytes of the header, the line being scanned without its
  // LF, are already too many: for that line, or for the whole header,
  // whichever limit comes first.
  bool tooFar(size_t seen) {
    size_t lineEnd = lineStart_ + lineLimit();
    if (seen < std::min(lineEnd, options_.maxHeaderBytes)) return false;
    fault_ = lineEnd <= options_.maxHeaderBytes ? lineTooLong() : refusal(Refusal::headerTooLarge);
    return true;
  }

  size_t lineLimit() const {
    return firstLine_ ? options_.maxRequestLineBytes : options_.maxHeaderLineBytes;
  }
  beast::error_code lineTooLong() const {
    return refusal(firstLine_ ? Refusal::uriTooLong : Refusal::headerTooLarge);
  }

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
        return namesOtherVersion(unparsed()) ? 505 : 400;
      }
      case bhttp::error::bad_transfer_encoding:
        return parser_ && parser_->sawContentLength() ? 400 : 501;
      default:
        return 400;
    }
  }

  const Handler& handler_;
  const ServerOptions& options_;
  InputBudget& budget_;
  size_t charged_ = 0;  // of the budget, for what this connection holds
  beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  Request req_;
  ResponseWriter res_;
  std::string head_;
  // Where the header scan stands, in bytes from the request's first byte.
  size_t consumed_ = 0;        // taken by the parser
  size_t scanned_ = 0;         // looked over
  size_t lineStart_ = 0;       // where the line being scanned begins
  size_t checkedTo_ = 0;       // the end of the last whole line that passed
  size_t requestLineEnd_ = 0;  // once the request line passed
  size_t emptyLines_ = 0;      // dropped before the request line
  beast::error_code fault_;
  size_t waitedOn_ = 0;  // unparsed body bytes when the parser last wanted more
  bool firstLine_ = true;
  bool headerEnded_ = false;
  bool keepAlive_ = false;
  bool headOnly_ = false;
};

class Session;
struct Worker;

// What the threads share: the input budget, the connection count and cap,
// and each other (to find the longest-idle connection of the server).
struct Shared {
  explicit Shared(size_t inputBudgetBytes) : budget(inputBudgetBytes) {}

  // One more connection; it keeps the high-water mark since the last trim.
  void connected() {
    size_t now = connections.fetch_add(1, std::memory_order_relaxed) + 1;
    size_t peak = peakConnections.load(std::memory_order_relaxed);
    while (now > peak &&
           !peakConnections.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
  }
  void disconnected() { connections.fetch_sub(1, std::memory_order_relaxed); }
  bool atCap() const { return connections.load(std::memory_order_relaxed) >= maxConnections; }

  // Once load has fallen well below its peak, hands the pages its buffers
  // freed back to the system: the allocator keeps them otherwise.
  void trimAfterLoad() {
    size_t conns = connections.load(std::memory_order_relaxed);
    size_t peakConns = peakConnections.load(std::memory_order_relaxed);
    size_t used = budget.used();
    size_t peakUsed = budget.peak();
    if (peakConns - std::min(peakConns, conns) < kTrimAfterDroppedConnections &&
        peakUsed - std::min(peakUsed, used) < kTrimAfterInputDropBytes) {
      return;
    }
    malloc_trim(0);
    // A sanitizer build runs on an allocator of its own, which keeps freed
    // pages until told.
    if (__sanitizer_purge_allocator != nullptr) __sanitizer_purge_allocator();
    peakConnections.store(conns, std::memory_order_relaxed);
    budget.resetPeak();
  }

  InputBudget budget;
  std::atomic<size_t> connections{0};
  std::atomic<size_t> peakConnections{0};
  size_t maxConnections = SIZE_MAX;
  std::vector<std::unique_ptr<Worker>>* workers = nullptr;
};

// No idle connection: later than any other time.
constexpr int64_t kNeverIdle = INT64_MAX;

// One thread's share of the server: its io_context, its own acceptor on the
// shared port, and the connections it accepted.
struct Worker {
  Worker(const Handler& h, const ServerOptions& o, Shared& s) : handler(h), options(o), shared(s) {}

  void accept();
  void acceptAfter(std::chrono::milliseconds delay);
  void onAccept(beast::error_code ec, tcp::socket socket);
  void admit();
  void start(tcp::socket socket);
  void shutdown();
  void run();
  void trimEverySecond();

  // Idle connections, new or kept alive, in the order they went idle.
  void goIdle(Session* s);
  void wake(Session* s);
  void publishOldestIdle();
  void closeLongestIdle();
  // Frees a connection slot for one more client by closing the server's
  // longest-idle connection, here or (asked) on its own thread; says where.
  enum class SlotFreed { none, here, elsewhere };
  SlotFreed freeSlot();

  asio::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  tcp::socket waiting{ioc};  // accepted at the cap, until room is made
  asio::steady_timer retry{ioc};
  asio::steady_timer trim{ioc};
  const Handler& handler;
  const ServerOptions& options;
  Shared& shared;
  Session* sessions = nullptr;  // intrusive lists, touched on this thread only
  Session* idleHead = nullptr;
  Session* idleTail = nullptr;
  // When the longest-idle connection of this thread went idle (steady-clock
  // ticks), for the other threads to compare.
  std::atomic<int64_t> oldestIdle{kNeverIdle};
  BufferPool pool;
  // Idle connections of this thread that kept their read buffer to read into.
  size_t idleReaders = 0;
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
        ex_(worker.handler, worker.options, worker.shared.budget),
        ctx_(ctx::Context::background().withCancel(cancel_)) {
    next_ = worker_.sessions;
    if (next_ != nullptr) next_->prev_ = this;
    worker_.sessions = this;
    beast::error_code ec;
    tcp::endpoint remote = stream_.socket().remote_endpoint(ec);
    if (!ec) {
      asio::ip::address addr = remote.address();
      // An IPv4 client of the dual-stack socket is shown as IPv4.
      if (addr.is_v6() && addr.to_v6().is_v4_mapped()) {
        addr = asio::ip::make_address_v4(asio::ip::v4_mapped, addr.to_v6());
      }
      std::string text = addr.to_string();
      remote_ = addr.is_v6() ? "[" + text + "]" : text;
      remote_.push_back(':');
      appendNumber(remote.port(), remote_);
    }
  }

  ~Session() {
    if (idle_) worker_.wake(this);
    if (readingIdle_) --worker_.idleReaders;
    if (prev_ != nullptr) {
      prev_->next_ = next_;
    } else {
      worker_.sessions = next_;
    }
    if (next_ != nullptr) next_->prev_ = prev_;
    cancel_.cancel();
    if (!closed_) worker_.shared.disconnected();
  }

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Session* next() const { return next_; }

  // The idle list's links, kept by Worker.
  Session* idlePrev = nullptr;
  Session* idleNext = nullptr;
  Clock::time_point idleSince;

  void start() {
    beast::error_code ec;
    stream_.socket().set_option(tcp::no_delay(true), ec);
    // A new connection has the header time limit from its accept on.
    headerDeadline_ = Clock::now() + options_.headerTimeout;
    awaitInput(headerDeadline_, false);
  }

  // Ends the connection now; pending operations finish as aborted.
  void close() {
    if (closed_) return;
    closed_ = true;
    // Its descriptor is free from now on.
    worker_.shared.disconnected();
    if (idle_) worker_.wake(this);
    cancel_.cancel();
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
    timer_.cancel();
  }

  void markIdle(bool on) { idle_ = on; }

  // Whether the client sent bytes the server has not read yet.
  bool inputWaiting() {
    beast::error_code ec;
    return stream_.socket().available(ec) > 0 && !ec;
  }

 private:
  using Then = void (Session::*)(beast::error_code);

  template <class F>
  auto bind(F f) {
    return beast::bind_front_handler(f, shared_from_this());
  }

  // Waits, holding no buffer, until a request starts to arrive or the
  // deadline passes. Meanwhile the connection counts as idle, new or kept
  // alive after an answer: when the server needs room for a new one, those
  // that waited longest are closed first.
  void awaitInput(Clock::time_point deadline, bool keptAlive) {
    waiting_ = true;
    keptAlive_ = keptAlive;
    worker_.goIdle(this);
    timer_.expires_at(deadline);
    timer_.async_wait(bind(&Session::onWaitEnd));
    stream_.socket().async_wait(tcp::socket::wait_read, bind(&Session::onReadable));
  }

  void onWaitEnd(beast::error_code ec) {
    // The request came first (the timer's end may already have been queued).
    if (ec == asio::error::operation_aborted || !waiting_) return;
    close();
  }

  void onReadable(beast::error_code ec) {
    waiting_ = false;
    if (idle_) worker_.wake(this);
    timer_.cancel();
    if (ec) {
      if (!isQuiet(ec) && ec != asio::error::operation_aborted) logFailure(ec, "wait for request");
      return close();
    }
    if (keptAlive_) headerDeadline_ = Clock::now() + options_.headerTimeout;
    readHeader();
  }

  void readHeader() {
    ex_.next();
    ex_.unparkBuffers(worker_.pool);
    stream_.expires_at(headerDeadline_);
    // Read the request line and header fields before the header deadline.
    readUntil(Exchange::Goal::header, &Session::onHeader);
  }

  // Reads until the parser reaches `goal`, then calls `then` with the
  // outcome; every read asks the exchange for its read space first.
  void readUntil(Exchange::Goal goal, Then then) {
    goal_ = goal;
    then_ = then;
    readMore();
  }

  void readMore() {
    beast::error_code ec = ex_.parse(goal_);
    if (ec != bhttp::error::need_more) return (this->*then_)(ec);
    asio::mutable_buffer space;
    if ((ec = ex_.readSpace(space))) return (this->*then_)(ec);
    // Read what the client sends next, within the deadline already set.
    stream_.async_read_some(space, bind(&Session::onRead));
  }

  void onRead(beast::error_code ec, size_t n) {
    if (readingIdle_) endIdleRead(ec);
    if (ec == asio::error::eof) return (this->*then_)(ex_.endOfInput());
    if (ec) return (this->*then_)(ec);
    ex_.commit(n);
    readMore();
  }

  void onHeader(beast::error_code ec) {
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
    readUntil(Exchange::Goal::message, &Session::onBody);
  }

  void onBody(beast::error_code ec) {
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
    if (ex_.buffered()) {
      // A pipelined request is already here.
      headerDeadline_ = Clock::now() + options_.headerTimeout;
      return readHeader();
    }
    if (worker_.idleReaders < kIdleReadersPerThread) return readWhileIdle();
    ex_.parkBuffers(worker_.pool);
    awaitInput(Clock::now() + options_.idleTimeout, true);
  }

  // While its thread has few such connections, an idle one keeps its read
  // buffer and has its read wait in the event queue as it is; a bare wait
  // for input costs a system call to arm it again for every request.
  void readWhileIdle() {
    ++worker_.idleReaders;
    readingIdle_ = true;
    worker_.goIdle(this);
    ex_.next();
    ex_.parkBody(worker_.pool);
    stream_.expires_after(options_.idleTimeout);
    readUntil(Exchange::Goal::header, &Session::onHeader);
  }

  // The idle read ended: with the first bytes of a request, whose header
  // time limit starts now, or with the connection's end.
  void endIdleRead(beast::error_code ec) {
    readingIdle_ = false;
    --worker_.idleReaders;
    if (idle_) worker_.wake(this);
    if (ec) return;
    headerDeadline_ = Clock::now() + options_.headerTimeout;
    stream_.expires_at(headerDeadline_);
  }

  // Closes our side, then reads and drops what the client still sends for a
  // moment, so that it receives the answer rather than a reset. The dropped
  // bytes go through one scratch buffer per thread, so a crowd of refused
  // connections lingers holding nothing.
  void lingerClose() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (!ec) stream_.socket().non_blocking(true, ec);
    if (ec) return close();
    waiting_ = true;
    timer_.expires_after(kLingerTimeout);
    timer_.async_wait(bind(&Session::onWaitEnd));
    drain();
  }

  void drain() {
    // Discard input until the client closes or the linger time ends.
    stream_.socket().async_wait(tcp::socket::wait_read, bind(&Session::onDrainable));
  }

  void onDrainable(beast::error_code ec) {
    if (ec || closed_) return close();
    thread_local std::array<char, size_t{16} << 10> scratch;
    for (int reads = 0; reads < 4; ++reads) {
      stream_.socket().read_some(asio::buffer(scratch), ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again) return drain();
      if (ec) return close();
    }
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
  asio::steady_timer timer_{stream_.get_executor()};  // waits between reads
  Exchange ex_;
  std::vector<asio::const_buffer> rest_;  // the part of an answer still to send
  std::string remote_;
  ctx::CancelState cancel_;
  ctx::Context ctx_;
  Clock::time_point headerDeadline_;
  Exchange::Goal goal_ = Exchange::Goal::header;
  Then then_ = nullptr;
  bool closed_ = false;
  bool waiting_ = false;
  bool keptAlive_ = false;  // waiting after an answer, not since the accept
  bool idle_ = false;
  bool readingIdle_ = false;  // reading while idle into its own buffer (see readWhileIdle)
  Session* prev_ = nullptr;
  Session* next_ = nullptr;
};

// The input of serveBytes as a synchronous stream: it hands out the bytes
// in order, at most `most` per read when that is not 0, then reports the end
// of the stream.
class InputStream {
 public:
  InputStream(std::string_view in, size_t most) : in_(in), most_(most) {}

  size_t read_some(asio::mutable_buffer buffer, beast::error_code& ec) {
    ec = {};
    if (in_.empty()) {
      ec = asio::error::eof;
      return 0;
    }
    size_t n = asio::buffer_copy(
        buffer, asio::buffer(in_.data(), most_ == 0 ? in_.size() : std::min(most_, in_.size())));
    in_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view in_;
  size_t most_;
};

// readUntil over an InputStream.
beast::error_code readSync(Exchange& ex, InputStream& in, Exchange::Goal goal) {
  for (;;) {
    beast::error_code ec = ex.parse(goal);
    if (ec != bhttp::error::need_more) return ec;
    asio::mutable_buffer space;
    if ((ec = ex.readSpace(space))) return ec;
    size_t n = in.read_some(space, ec);
    if (ec == asio::error::eof) return ex.endOfInput();
    if (ec) return ec;
    ex.commit(n);
  }
}

void appendBuffers(const std::array<asio::const_buffer, 2>& buffers, std::string& out) {
  for (const asio::const_buffer& b : buffers)
    out.append(static_cast<const char*>(b.data()), b.size());
}

void Worker::accept() {
  if (stopping) return;
  // Take the next connection on this thread's own acceptor.
  acceptor.async_accept(
      ioc, [this](beast::error_code ec, tcp::socket socket) { onAccept(ec, std::move(socket)); });
}

void Worker::acceptAfter(std::chrono::milliseconds delay) {
  retry.expires_after(delay);
  retry.async_wait([this](beast::error_code ec) {
    if (!ec && !stopping) accept();
  });
}

void Worker::onAccept(beast::error_code ec, tcp::socket socket) {
  if (stopping || ec == asio::error::operation_aborted) return;
  if (ec == asio::error::no_descriptors ||
      ec == boost::system::errc::too_many_files_open_in_system) {
    // Out of descriptors: an idle connection makes way for the new client.
    switch (freeSlot()) {
      case SlotFreed::here:
        return accept();
      case SlotFreed::elsewhere:
        return acceptAfter(kEvictRetryDelay);
      case SlotFreed::none:
        return acceptAfter(kAcceptRetryDelay);
    }
  }
  if (ec) {
    // Try again shortly instead of spinning.
    logFailure(ec, "accept");
    return acceptAfter(kAcceptRetryDelay);
  }
  waiting = std::move(socket);
  admit();
}

// Starts the accepted connection, at the cap once an idle one made way for
// it; until then it waits, its request unread, and this thread accepts no
// other.
void Worker::admit() {
  if (shared.atCap()) {
    switch (freeSlot()) {
      case SlotFreed::here:
        break;
      case SlotFreed::elsewhere:
        // The other thread closes it shortly; this client need not wait.
        retry.expires_after(kEvictRetryDelay);
        retry.async_wait([this](beast::error_code ec) {
          if (!ec && !stopping) start(std::move(waiting));
        });
        return;
      case SlotFreed::none:
        // Every connection is in the middle of a request.
        retry.expires_after(kAcceptRetryDelay);
        retry.async_wait([this](beast::error_code ec) {
          if (!ec && !stopping) admit();
        });
        return;
    }
  }
  start(std::move(waiting));
}

void Worker::start(tcp::socket socket) {
  shared.connected();
  std::make_shared<Session>(std::move(socket), *this)->start();
  accept();
}

void Worker::goIdle(Session* s) {
  s->markIdle(true);
  s->idleSince = Clock::now();
  s->idlePrev = idleTail;
  s->idleNext = nullptr;
  if (idleTail != nullptr) {
    idleTail->idleNext = s;
  } else {
    idleHead = s;
    publishOldestIdle();
  }
  idleTail = s;
}

void Worker::wake(Session* s) {
  s->markIdle(false);
  bool wasHead = idleHead == s;
  if (s->idlePrev != nullptr) {
    s->idlePrev->idleNext = s->idleNext;
  } else {
    idleHead = s->idleNext;
  }
  if (s->idleNext != nullptr) {
    s->idleNext->idlePrev = s->idlePrev;
  } else {
    idleTail = s->idlePrev;
  }
  s->idlePrev = s->idleNext = nullptr;
  if (wasHead) publishOldestIdle();
}

void Worker::publishOldestIdle() {
  oldestIdle.store(
      idleHead != nullptr ? idleHead->idleSince.time_since_epoch().count() : kNeverIdle,
      std::memory_order_relaxed);
}

void Worker::closeLongestIdle() {
  while (Session* s = idleHead) {
    // Bytes that came but are not read yet are a request begun: its
    // connection leaves the idle list, and its read takes them shortly.
    if (!s->inputWaiting()) return s->close();
    wake(s);
  }
}

Worker::SlotFreed Worker::freeSlot() {
  Worker* longest = nullptr;
  int64_t since = kNeverIdle;
  for (const auto& w : *shared.workers) {
    int64_t t = w->oldestIdle.load(std::memory_order_relaxed);
    if (t < since) {
      since = t;
      longest = w.get();
    }
  }
  if (longest == nullptr) return SlotFreed::none;
  if (longest == this) {
    closeLongestIdle();
    return SlotFreed::here;
  }
  asio::post(longest->ioc, [longest] { longest->closeLongestIdle(); });
  return SlotFreed::elsewhere;
}

void Worker::trimEverySecond() {
  trim.expires_after(kTrimInterval);
  trim.async_wait([this](beast::error_code ec) {
    if (ec || stopping) return;
    shared.trimAfterLoad();
    trimEverySecond();
  });
}

void Worker::shutdown() {
  stopping = true;
  beast::error_code ec;
  acceptor.close(ec);
  waiting.close(ec);
  retry.cancel();
  trim.cancel();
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

// The connection cap: the configured one, else the open-file limit less the
// descriptors the server keeps for itself. (Past the open-file limit,
// running out of descriptors makes room the same way.)
size_t connectionCap(const ServerOptions& o, size_t threads) {
  if (o.maxConnections != 0) return o.maxConnections;
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  size_t reserved = kReservedFiles + threads * kReservedFilesPerThread;
  return rl.rlim_cur > reserved ? static_cast<size_t>(rl.rlim_cur) - reserved : 1;
}

}  // namespace

struct Server::Impl {
  Handler handler;
  ServerOptions options;
  std::unique_ptr<Shared> shared;
  std::vector<std::unique_ptr<Worker>> workers;
  uint16_t port = 0;
  // Guards the fields below: listen, start, run and stop may come from
  // different threads.
  std::mutex mu;
  bool listening = false;
  bool started = false;
  bool stopped = false;

  static std::error_code openAcceptor(tcp::acceptor& a, const tcp::endpoint& at, bool dualStack,
                                      bool sharePort) {
    beast::error_code ec;
    a.open(at.protocol(), ec);
    if (!ec && dualStack) a.set_option(asio::ip::v6_only(false), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec && sharePort) a.set_option(reusePort(true), ec);
    if (!ec) a.bind(at, ec);
    if (!ec && sharePort) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) a.close();
    return ec;
  }

  // Binds `n` acceptors to one port at `addr` (the first picks it when the
  // port is 0), after a plain bind has shown the port free: SO_REUSEPORT
  // would let this process share a port another server already listens on.
  std::error_code bindAll(const asio::ip::address& addr, bool dualStack, unsigned n) {
    uint16_t bound = options.port;
    if (bound != 0) {
      asio::io_context probeContext;
      tcp::acceptor probe(probeContext);
      if (std::error_code ec = openAcceptor(probe, tcp::endpoint(addr, bound), dualStack, false)) {
        return ec;
      }
    }
    for (unsigned i = 0; i < n; ++i) {
      auto w = std::make_unique<Worker>(handler, options, *shared);
      if (std::error_code ec =
              openAcceptor(w->acceptor, tcp::endpoint(addr, bound), dualStack, true)) {
        workers.clear();
        return ec;
      }
      if (i == 0) bound = w->acceptor.local_endpoint().port();
      workers.push_back(std::move(w));
    }
    port = bound;
    return {};
  }

  std::error_code listenLocked() {
    if (listening) return {};
    unsigned n = options.threads != 0 ? options.threads : usableCpus();
    shared = std::make_unique<Shared>(options.maxBufferedInputBytes);
    shared->workers = &workers;
    shared->maxConnections = connectionCap(options, n);
    std::error_code err;
    if (options.host.empty()) {
      // Every interface: one dual-stack socket takes IPv6 and IPv4 alike; a
      // machine without IPv6 listens on IPv4 alone.
      err = bindAll(asio::ip::address_v6::any(), true, n);
      if (err == std::errc::address_family_not_supported ||
          err == std::errc::address_not_available || err == std::errc::invalid_argument) {
        err = bindAll(asio::ip::address_v4::any(), false, n);
      }
    } else {
      beast::error_code ec;
      asio::ip::address addr = asio::ip::make_address(options.host, ec);
      if (ec) return ec;
      err = bindAll(addr, false, n);
    }
    if (err) return err;
    listening = true;
    return {};
  }

  // Starts accepting on every worker; all but the first get a thread of
  // their own, the first too unless the caller serves it.
  std::error_code startLocked(bool callerServesFirst) {
    if (started || stopped) return std::make_error_code(std::errc::operation_not_permitted);
    if (std::error_code ec = listenLocked()) return ec;
    started = true;
    workers[0]->trimEverySecond();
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
  InputBudget budget(options.maxBufferedInputBytes);
  Exchange ex(h, options, budget);
  InputStream in(input, readBytes);
  std::string out;
  for (;;) {
    ex.next();
    AnswerSpan span;
    span.begin = out.size();
    beast::error_code ec = readSync(ex, in, Exchange::Goal::header);
    if (!ec && !ex.parser().is_done()) {
      if (ex.wantsContinue()) out.append(kContinue);
      ec = readSync(ex, in, Exchange::Goal::message);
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
