// A child test server and a small blocking HTTP/1.1 client for load tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace load {

// How to start the test server.
struct Launch {
  std::vector<std::string> args;
  // Entries ("NAME=value") added to this process's environment.
  std::vector<std::string> env;
  // The CPUs the child may run on; empty: this process's.
  std::vector<int> cpus;
  // The child's open-file limit, soft and hard; 0: this process's.
  unsigned long openFiles = 0;
};

// Starts the test server, waits for its "PORT=" line; kills it when
// destroyed.
class TestServer {
 public:
  explicit TestServer(Launch how);
  explicit TestServer(std::vector<std::string> args = {}, std::vector<std::string> env = {})
      : TestServer(Launch{std::move(args), std::move(env), {}, 0}) {}
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  bool alive() const;
  // Open file descriptors and resident memory (KiB) of the child.
  int openFiles() const;
  long residentKiB() const;
  // Threads of the child.
  int threads() const;

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};

// How a test server that was to stop by itself ended.
struct Exited {
  int status = -1;  // its exit status; -1 when killed or still running at the time limit
  std::string err;  // what it wrote to standard error
};

// Runs the test server until it ends by itself, for at most `timeout`.
Exited runToExit(Launch how, std::chrono::milliseconds timeout = std::chrono::seconds(10));

struct Response {
  int status = 0;
  std::string head;  // status line and headers
  std::string body;
  long contentLength = -1;
  std::string header(std::string_view name) const;  // first value, case-insensitive
};

class Connection {
 public:
  explicit Connection(uint16_t port);
  ~Connection();
  Connection(Connection&& o) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool send(std::string_view bytes);
  // Reads one whole response (headers, then Content-Length bytes). False on
  // a closed connection, a timeout or a malformed answer.
  bool read(Response& out, std::chrono::milliseconds timeout = std::chrono::seconds(10),
            bool headOnly = false);
  // Reads up to n bytes of whatever arrives.
  size_t readSome(size_t n, std::chrono::milliseconds timeout);
  // True when the peer closed the connection within `timeout`.
  bool closedByPeer(std::chrono::milliseconds timeout);
  void close();

 private:
  bool fill(std::chrono::milliseconds timeout);
  int fd_ = -1;
  std::string buf_;
};

// "GET /path HTTP/1.1" with Host and the extra header lines.
std::string request(std::string_view method, std::string_view target,
                    std::string_view extraHeaders = "", std::string_view body = "");

}  // namespace load
