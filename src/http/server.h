// The HTTP/1.1 server: one io_context per thread, each with its own
// SO_REUSEPORT acceptor, so a connection lives its whole life on one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "http/handler.h"

namespace http {

struct ServerOptions {
  std::string host = "0.0.0.0";
  uint16_t port = 8080;  // 0 picks a free port
  unsigned threads = 0;  // 0: one per core
  // A client must finish its request line and headers within this time.
  std::chrono::milliseconds headerTimeout = std::chrono::seconds(60);
  // A keep-alive connection with no request in flight is closed after this.
  std::chrono::milliseconds idleTimeout = std::chrono::seconds(120);
  size_t maxHeaderBytes = size_t{1} << 20;  // request line + headers
  size_t maxBodyBytes = size_t{10} << 20;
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
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Raises the open-file limit to the hard limit.
void raiseOpenFileLimit();

}  // namespace http
