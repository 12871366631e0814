// The kernel's table of TCP connections, for tests that wait on what the
// server did with a connection instead of on time.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace http_test {

// The kernel's view of the server's end of a loopback TCP connection, from
// /proc/net/tcp and tcp6: a test waits on it instead of on time, to know that
// the server read what was sent, or closed its end.
struct ServerEnd {
  bool found = false;  // false once the kernel has let the server's end go
  int state = 0;       // a TCP state as the kernel numbers it
  size_t unread = 0;   // bytes received that the server has not read
  bool open() const { return found && (state == kEstablished || state == kCloseWait); }
  static constexpr int kEstablished = 1;
  static constexpr int kCloseWait = 8;
};

// The two ports of a loopback connection.
struct Ports {
  unsigned client = 0;
  unsigned server = 0;
};

inline Ports ports(int clientFd) {
  sockaddr_storage local{}, peer{};
  socklen_t n = sizeof local, m = sizeof peer;
  if (::getsockname(clientFd, reinterpret_cast<sockaddr*>(&local), &n) != 0 ||
      ::getpeername(clientFd, reinterpret_cast<sockaddr*>(&peer), &m) != 0) {
    return {};
  }
  auto port = [](const sockaddr_storage& a) -> unsigned {
    return ntohs(a.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(a).sin6_port
                                         : reinterpret_cast<const sockaddr_in&>(a).sin_port);
  };
  return {port(local), port(peer)};
}

// The server's ends of the connections `of`, in one look at the table.
inline std::vector<ServerEnd> serverEnds(const std::vector<Ports>& of) {
  std::vector<ServerEnd> ends(of.size());
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
      // "sl: local rem st tx_queue:rx_queue ...", addresses as HEX:PORT.
      std::istringstream fields(line);
      std::string sl, at, to, state, queues;
      fields >> sl >> at >> to >> state >> queues;
      auto portOf = [](const std::string& addr) {
        return static_cast<unsigned>(std::stoul(addr.substr(addr.find(':') + 1), nullptr, 16));
      };
      if (at.empty() || to.empty()) continue;
      for (size_t k = 0; k < of.size(); ++k) {
        if (portOf(at) != of[k].server || portOf(to) != of[k].client) continue;
        ends[k].found = true;
        ends[k].state = std::stoi(state, nullptr, 16);
        ends[k].unread = std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
      }
    }
  }
  return ends;
}

inline ServerEnd serverEnd(Ports p) { return serverEnds({p})[0]; }
inline ServerEnd serverEnd(int clientFd) { return serverEnd(ports(clientFd)); }

// Waits until `done()` holds, for at most `timeout`; false when it never
// did. What it waits on gives no event, so it looks again after 1 ms, then
// less often, up to every 32 ms.
template <class Done>
bool waitUntil(Done done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (int pause = 1; !done(); pause = std::min(2 * pause, 32)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ::poll(nullptr, 0, pause);
  }
  return true;
}

}  // namespace http_test
