// One connection's request-to-answer step, whatever carries its bytes: the
// parse loop over the read buffer, its growth and its charge to the input
// budget, the refusals, the serialised answer and the buffers parked between
// requests. Private to src/http: it names Boost.
#pragma once

#include <array>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ctx/context.h"
#include "http/errors.h"
#include "http/handler.h"
#include "http/header_scanner.h"
#include "http/input_budget.h"
#include "http/request_parser.h"
#include "http/server.h"

namespace http {

namespace asio = boost::asio;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Buffers parked by a thread's idle connections.
struct BufferPool {
  std::vector<beast::flat_buffer> reads;
  std::vector<std::string> bodies;
};

// The parser over the connection buffer, the reused Request and
// ResponseWriter, the refusals a parse error turns into, and the serialised
// answer. Session drives it over a socket and serveBytes over a string, so
// both take exactly the same path. It also keeps the connection's share of
// the input budget.
class Exchange final : private InputAllowance {
 public:
  // What a read is for: the request line and header fields, or all of it.
  enum class Goal { header, message };

  Exchange(const Handler& h, const ServerOptions& o, InputBudget& budget)
      : handler_(h), options_(o), share_(budget), scanner_(o) {}
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  RequestParser& parser() { return *parser_; }
  bool buffered() const { return buffer_.size() > 0; }

  // Clears the last request and starts parsing the next one.
  void next();

  // Parses what the buffer holds toward `goal`: no error once it is reached,
  // need_more when it takes more input, else why the request cannot go on.
  beast::error_code parse(Goal goal);

  // Space to read the next input into, the buffer grown (and charged to the
  // budget) when it has too little; an error when the request may hold no
  // more: its header or a chunk line is too long, or the budget is full.
  beast::error_code readSpace(asio::mutable_buffer& out);
  void commit(size_t n) { buffer_.commit(n); }

  // The input ended: nothing when no request had begun, else the parser's
  // verdict on a request cut short.
  beast::error_code endOfInput();

  // After the header fields: whether the client holds its body back until
  // told "100 Continue".
  bool wantsContinue() const {
    return !parser_->is_done() && parser_->expectsContinue() && req_.versionMinor == 1;
  }

  // Answers the request the parser completed.
  void respond(const ctx::Context& c, std::string_view remote);

  // Answers a request the parser refused, closing the connection after it;
  // false when `ec` is no fault of the request (a timeout, a reset, the end
  // of the input), which gets no answer. Whatever the request held is freed
  // first: a refused connection lingers a moment holding nothing.
  bool refuse(const beast::error_code& ec);

  bool keepAlive() const { return keepAlive_; }
  bool headOnly() const { return headOnly_; }

  // The answer to send: status line and header fields, then the body unless
  // the request was HEAD or the status has none.
  std::array<asio::const_buffer, 2> answer();

  // While the connection waits bare for its next request it holds no read or
  // body buffer: both go to its thread's pool (or are freed when that is full
  // or they grew past the free share).
  void parkBuffers(BufferPool& pool);

  // The body buffer alone goes to the pool: the connection waits reading
  // into its own read buffer, and whichever request comes next on this
  // thread renders into a body that was just used, still in the caches.
  void parkBody(BufferPool& pool);

  // Takes parked buffers back when a request arrives.
  void unparkBuffers(BufferPool& pool);

  // Keeps the connection's buffers for reuse unless one request made them
  // big: of the request's, nothing beyond the free share stays.
  void releaseLargeBuffers();

 private:
  std::string_view unparsed() const {
    auto data = buffer_.cdata();
    return {static_cast<const char*>(data.data()), data.size()};
  }

  // The request input the connection holds: its read buffer and what the
  // request's strings and fields keep.
  size_t held() const { return buffer_.capacity() + req_.heldBytes(); }

  bool hold(size_t bytes) { return share_.hold(bytes); }
  void settle() override { share_.settle(held()); }
  bool allow(size_t more) override { return hold(held() + more); }

  // Frees all the request holds and its charge (after refusing it).
  void releaseInput();

  // Runs the header scanner over what arrived since the last look, before
  // the parser reads it: empty lines before the request line are dropped,
  // and a large header is charged to the budget before the parser copies
  // its fields.
  void checkHeaderLines();

  const Handler& handler_;
  const ServerOptions& options_;
  InputShare share_;  // of the budget, for what this connection holds
  beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  Request req_;
  ResponseWriter res_;
  std::string head_;
  HeaderScanner scanner_;
  size_t consumed_ = 0;           // taken by the parser, from the request's first byte
  size_t waitedOn_ = 0;           // unparsed body bytes when the parser last wanted more
  bool waitedOnTrailer_ = false;  // and it had the last chunk's whole line
  bool keepAlive_ = false;
  bool headOnly_ = false;
};

}  // namespace http
