// One connection over its socket: reads with deadlines, answers through its
// Exchange, and loops while the connection is kept alive, in one explicit
// state.
#include "http/session.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/http/error.hpp>
#include <cerrno>
#include <tuple>

#include "http/limits.h"
#include "http/wire.h"

namespace http {

Session::Session(tcp::socket socket, Worker& worker)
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

Session::~Session() {
  enter(State::closed);
  if (prev_ != nullptr) {
    prev_->next_ = next_;
  } else {
    worker_.sessions = next_;
  }
  if (next_ != nullptr) next_->prev_ = prev_;
  cancel_.cancel();
}

void Session::enter(State next) {
  // Closed is final: a completion queued before the close changes nothing.
  if (state_ == State::closed) return;
  if (isIdle(state_)) worker_.idle.remove(idleLink_);
  if (state_ == State::idleReading) --worker_.idleReaders;
  state_ = next;
  if (isIdle(next)) worker_.idle.add(idleLink_);
  if (next == State::idleReading) ++worker_.idleReaders;
  // Its descriptor is free from now on.
  if (next == State::closed) worker_.shared.disconnected();
}

void Session::start() {
  beast::error_code ec;
  stream_.socket().set_option(tcp::no_delay(true), ec);
  // A new connection has the header time limit from its accept on.
  headerDeadline_ = Clock::now() + options_.headerTimeout;
  awaitInput(headerDeadline_, State::silent);
}

void Session::close() {
  if (state_ == State::closed) return;
  enter(State::closed);
  cancel_.cancel();
  beast::error_code ec;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
  stream_.close();
  timer_.cancel();
}

bool Session::inputWaiting() {
  beast::error_code ec;
  return stream_.socket().available(ec) > 0 && !ec;
}

// Waits, holding no buffer, until a request starts to arrive or the deadline
// passes. Meanwhile the connection counts as idle, new or kept alive after an
// answer: when the server needs a slot for a new one, those that waited
// longest are closed first.
void Session::awaitInput(Clock::time_point deadline, State idle) {
  enter(idle);
  timer_.expires_at(deadline);
  timer_.async_wait(bind(&Session::onWaitEnd));
  stream_.socket().async_wait(tcp::socket::wait_read, bind(&Session::onReadable));
}

void Session::onWaitEnd(beast::error_code ec) {
  if (ec == asio::error::operation_aborted) return;
  // The request came first (the timer's end may already have been queued).
  if (state_ != State::silent && state_ != State::idleWaiting && state_ != State::lingering) {
    return;
  }
  close();
}

void Session::onReadable(beast::error_code ec) {
  timer_.cancel();
  if (ec) {
    if (!isQuiet(ec) && ec != asio::error::operation_aborted) logFailure(ec, "wait for request");
    return close();
  }
  if (state_ == State::idleWaiting) headerDeadline_ = Clock::now() + options_.headerTimeout;
  readHeader();
}

void Session::readHeader() {
  enter(State::readingHeader);
  ex_.next();
  ex_.unparkBuffers(worker_.pool);
  stream_.expires_at(headerDeadline_);
  // Read the request line and header fields before the header deadline.
  readMore();
}

// Reads until the parser reaches the goal of the state (the header, or the
// whole message), then hands on the outcome; every read asks the exchange for
// its read space first.
void Session::readMore() {
  if (state_ == State::closed) return;
  Exchange::Goal goal =
      state_ == State::readingBody ? Exchange::Goal::message : Exchange::Goal::header;
  beast::error_code ec = ex_.parse(goal);
  if (ec != bhttp::error::need_more) return readDone(ec);
  asio::mutable_buffer space;
  if ((ec = ex_.readSpace(space))) return readDone(ec);
  // Read what the client sends next, within the deadline already set.
  stream_.async_read_some(space, bind(&Session::onRead));
}

void Session::onRead(beast::error_code ec, size_t n) {
  if (state_ == State::closed) return;
  if (state_ == State::idleReading) endIdleRead(ec);
  if (ec == asio::error::eof) return readDone(ex_.endOfInput());
  if (ec) return readDone(ec);
  ex_.commit(n);
  readMore();
}

void Session::readDone(beast::error_code ec) {
  if (state_ == State::readingBody) return onBody(ec);
  onHeader(ec);
}

void Session::onHeader(beast::error_code ec) {
  if (isEndOfStream(ec)) return close();
  if (ec) return fail(ec, "read header");
  if (ex_.parser().is_done()) return respond();
  if (ex_.wantsContinue()) {
    enter(State::writing);
    stream_.expires_after(options_.writeTimeout);
    // Invite the body the client holds back until told to send it.
    asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                      bind(&Session::onContinue));
    return;
  }
  readBody();
}

void Session::onContinue(beast::error_code ec, size_t) {
  if (isEndOfStream(ec)) return close();
  if (ec) return fail(ec, "write continue");
  readBody();
}

void Session::readBody() {
  enter(State::readingBody);
  stream_.expires_after(options_.bodyTimeout);
  // Read the body, whose declared size already passed the limit.
  readMore();
}

void Session::onBody(beast::error_code ec) {
  if (isEndOfStream(ec)) return close();
  if (ec) return fail(ec, "read body");
  respond();
}

void Session::respond() {
  ex_.unparkBuffers(worker_.pool);
  ex_.respond(ctx_, remote_);
  writeAnswer();
}

void Session::writeAnswer() {
  enter(State::writing);
  // Send the status line, header fields and body in one write. Most answers
  // fit the socket's send buffer: the kernel takes them at once, with no
  // timer armed and no wait for the socket.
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

// One non-blocking send of `buffers`: the bytes the kernel took, 0 when it had
// no room; `ec` set when the connection failed.
template <class Buffers>
size_t Session::sendNow(const Buffers& buffers, beast::error_code& ec) {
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

void Session::onWrite(beast::error_code ec, size_t) {
  if (isEndOfStream(ec)) return close();
  if (ec) return fail(ec, "write");
  if (!ex_.keepAlive()) return lingerClose();
  awaitRequest();
}

void Session::awaitRequest() {
  ex_.releaseLargeBuffers();
  if (ex_.buffered()) {
    // A pipelined request is already here.
    headerDeadline_ = Clock::now() + options_.headerTimeout;
    return readHeader();
  }
  if (worker_.idleReaders < kIdleReadersPerThread) return readWhileIdle();
  ex_.parkBuffers(worker_.pool);
  awaitInput(Clock::now() + options_.idleTimeout, State::idleWaiting);
}

// While its thread has few such connections, an idle one keeps its read
// buffer and has its read wait in the event queue as it is; a bare wait for
// input costs a system call to arm it again for every request.
void Session::readWhileIdle() {
  enter(State::idleReading);
  ex_.next();
  ex_.parkBody(worker_.pool);
  stream_.expires_after(options_.idleTimeout);
  readMore();
}

// The idle read ended: with the first bytes of a request, whose header time
// limit starts now, or with the connection's end.
void Session::endIdleRead(beast::error_code ec) {
  enter(State::readingHeader);
  if (ec) return;
  headerDeadline_ = Clock::now() + options_.headerTimeout;
  stream_.expires_at(headerDeadline_);
}

// Closes our side, then reads and drops what the client still sends for a
// moment, so that it receives the answer rather than a reset. The dropped
// bytes go through one scratch buffer per thread, so a crowd of refused
// connections lingers holding nothing.
void Session::lingerClose() {
  beast::error_code ec;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
  if (!ec) stream_.socket().non_blocking(true, ec);
  if (ec) return close();
  enter(State::lingering);
  timer_.expires_after(kLingerTimeout);
  timer_.async_wait(bind(&Session::onWaitEnd));
  drain();
}

void Session::drain() {
  // Discard input until the client closes or the linger time ends.
  stream_.socket().async_wait(tcp::socket::wait_read, bind(&Session::onDrainable));
}

void Session::onDrainable(beast::error_code ec) {
  if (ec || state_ == State::closed) return close();
  thread_local std::array<char, size_t{16} << 10> scratch;
  for (int reads = 0; reads < 4; ++reads) {
    stream_.socket().read_some(asio::buffer(scratch), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) return drain();
    if (ec) return close();
  }
  drain();
}

// The one place errors land: a refused request is answered, the rest end the
// connection.
void Session::fail(beast::error_code ec, const char* what) {
  if (state_ != State::closed && ex_.refuse(ec)) return writeAnswer();
  if (!isQuiet(ec)) logFailure(ec, what);
  close();
}

}  // namespace http
