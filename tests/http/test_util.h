// Requests and bodies for the HTTP layer's tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "http/header.h"
#include "http/request.h"
#include "http/server.h"
#include "http/url.h"
#include "tcp_table.h"

namespace http_test {

// A request as the server builds it from a method and a request-target.
inline http::Request requestFor(std::string_view method, std::string_view target) {
  http::Request r;
  r.method.assign(method);
  r.target.assign(target);
  if (!http::parseTarget(target, r.url)) r.url.path.assign(target);
  return r;
}

// A multipart body (boundary "B") of `n` parts named `name`, each holding "v".
inline std::string multipartParts(size_t n, std::string_view name = "k") {
  std::string body;
  for (size_t i = 0; i < n; ++i) {
    body.append("--B\r\nContent-Disposition: form-data; name=\"").append(name);
    body.append("\"\r\n\r\nv\r\n");
  }
  return body + "--B--\r\n";
}

// An answer as a client reads it.
struct Response {
  int status = 0;
  std::string statusLine;
  http::Header header;
  std::string body;
};

// Fills status, status line and header fields from an answer's head (up to,
// not including, the blank line); false when the status line is too short.
inline bool parseHead(std::string_view head, Response& r) {
  size_t eol = head.find("\r\n");
  r.statusLine = std::string(head.substr(0, eol));
  if (r.statusLine.size() < 12) return false;
  std::from_chars(r.statusLine.data() + 9, r.statusLine.data() + 12, r.status);
  std::string_view fields = eol == std::string_view::npos ? "" : head.substr(eol + 2);
  while (!fields.empty()) {
    size_t e = fields.find("\r\n");
    std::string_view line = fields.substr(0, e);
    fields = e == std::string_view::npos ? "" : fields.substr(e + 2);
    size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    r.header.add(line.substr(0, colon), value);
  }
  return true;
}

// Options for a server on a free loopback port.
inline http::ServerOptions loopback(unsigned threads, http::ServerOptions o = {}) {
  o.host = "127.0.0.1";
  o.port = 0;
  o.threads = threads;
  return o;
}

// A blocking TCP connection to `port` on the loopback address; throws when
// there is none.
inline int connectLoopback(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("connect");
  }
  return fd;
}

// The same over IPv6 to [::1]; -1 when there is no IPv6 loopback.
inline int connectLoopback6(uint16_t port) {
  int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in6 addr{};
  addr.sin6_family = AF_INET6;
  addr.sin6_port = htons(port);
  addr.sin6_addr = in6addr_loopback;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether this machine has an IPv6 loopback to listen on.
inline bool hasIPv6Loopback() {
  int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 addr{};
  addr.sin6_family = AF_INET6;
  addr.sin6_addr = in6addr_loopback;
  bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace http_test
