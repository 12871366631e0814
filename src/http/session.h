// One connection over its socket: reads with deadlines, answers through its
// Exchange, and loops while the connection is kept alive, in one explicit
// state. Private to src/http: it names Boost.
#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ctx/context.h"
#include "http/exchange.h"
#include "http/idle_list.h"
#include "http/worker.h"

namespace http {

class Session : public std::enable_shared_from_this<Session> {
 public:
  using Clock = std::chrono::steady_clock;

  // Where the connection stands. The idle states put it on its thread's idle
  // list, where it may be closed to free a slot for a new client.
  enum class State {
    silent,         // idle: new, nothing sent yet (a bare wait for input)
    idleWaiting,    // idle: kept alive after an answer, holding no buffer
    idleReading,    // idle: kept alive, a read waiting in its own buffer
    readingHeader,  // the request line and header fields
    readingBody,
    writing,    // an answer, or a "100 Continue"
    lingering,  // after a refusal, dropping input until the client closes
    closed,
  };

  Session(tcp::socket socket, Worker& worker);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Session* next() const { return next_; }

  void start();

  // Ends the connection now; pending operations finish as aborted.
  void close();

  // Whether the client sent bytes the server has not read yet.
  bool inputWaiting();

 private:
  template <class F>
  auto bind(F f) {
    return beast::bind_front_handler(f, shared_from_this());
  }

  // The one place the state changes, and with it the idle list, the count
  // of idle readers and the connection count.
  void enter(State next);
  static bool isIdle(State s) {
    return s == State::silent || s == State::idleWaiting || s == State::idleReading;
  }

  void awaitInput(Clock::time_point deadline, State idle);
  void onWaitEnd(beast::error_code ec);
  void onReadable(beast::error_code ec);
  void readHeader();
  void readMore();
  void onRead(beast::error_code ec, size_t n);
  void readDone(beast::error_code ec);
  void onHeader(beast::error_code ec);
  void onContinue(beast::error_code ec, size_t);
  void readBody();
  void onBody(beast::error_code ec);
  void respond();
  void writeAnswer();
  template <class Buffers>
  size_t sendNow(const Buffers& buffers, beast::error_code& ec);
  void onWrite(beast::error_code ec, size_t);
  void awaitRequest();
  void readWhileIdle();
  void endIdleRead(beast::error_code ec);
  void lingerClose();
  void drain();
  void onDrainable(beast::error_code ec);
  void fail(beast::error_code ec, const char* what);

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
  State state_ = State::silent;
  IdleLink idleLink_{this};
  Session* prev_ = nullptr;
  Session* next_ = nullptr;
};

}  // namespace http
