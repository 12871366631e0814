// serveBytes: one connection's whole request path over a string instead of a
// socket, the same Exchange as a Session drives, for tests and fuzzing.
#include "http/serve_bytes.h"

#include <algorithm>
#include <array>
#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>

#include "ctx/context.h"
#include "http/exchange.h"
#include "http/input_budget.h"

namespace http {
namespace {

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

}  // namespace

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
