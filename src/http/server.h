// The HTTP/1.1 server: one io_context per thread, each with its own
// SO_REUSEPORT acceptor, so a connection lives its whole life on one thread.
// Keep-alive and pipelining; every answer carries Content-Length and
// "X-Content-Type-Options: nosniff", every HTML answer a policy that forbids
// framing it (unless its handler set its own); a request the server cannot
// take is answered 400, 413, 431, 501 or 505 and its connection closed.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "http/handler.h"
#include "http/limits.h"

namespace http {

struct ServerOptions {
  // An address to listen on; empty for every interface, IPv6 and IPv4.
  std::string host;
  uint16_t port = 8080;  // 0 picks a free port
  unsigned threads = 0;  // 0: one per CPU this process may use (see cpus.h)
  // A client must finish its request line and headers within this time
  // (counted from the accept, or from the first byte of a later request).
  std::chrono::milliseconds headerTimeout = kHeaderTimeout;
  // A keep-alive connection with no request in flight is closed after this.
  std::chrono::milliseconds idleTimeout = kIdleTimeout;
  // Receiving the body once the headers are in; sending one answer.
  std::chrono::milliseconds bodyTimeout = kBodyTimeout;
  std::chrono::milliseconds writeTimeout = kWriteTimeout;
  size_t maxRequestLineBytes = kMaxRequestLineBytes;  // 414 beyond
  size_t maxHeaderLineBytes = kMaxHeaderLineBytes;    // one field line: 431 beyond
  size_t maxHeaderBytes = kMaxHeaderBytes;            // request line + headers: 431 beyond
  size_t maxHeaderFields = kMaxHeaderFields;          // fields of one request: 431 beyond
  size_t maxBodyBytes = kMaxBodyBytes;                // 413 beyond, before the body is read
  // Request input held across the whole server: 503 with Retry-After for a
  // request that would take it past this.
  size_t maxBufferedInputBytes = kMaxBufferedInputBytes;
  // Connections at once; 0 for as many as the open-file limit allows. At the
  // cap, or out of descriptors, the connection that has waited longest for
  // a request, kept alive after an answer or new and silent, is closed to
  // make room for a new client; one in the middle of a request never is
  // (new clients then wait until one is done).
  size_t maxConnections = 0;
};

class Server {
 public:
  Server(Handler handler, ServerOptions options = {});
  ~Server();  // stops and joins
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens; the bound port is then port().
  std::error_code listen();
  uint16_t port() const;
  // Starts the threads and returns.
  void start();
  // Serves on the calling thread plus the others until stop(); returns the
  // error that ended serving (none after stop()).
  std::error_code run();
  // Stops accepting, closes every connection and joins the threads; a
  // handler already running finishes first. Final: a stopped server does not
  // start again.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Raises the open-file limit to the hard limit.
void raiseOpenFileLimit();

}  // namespace http
