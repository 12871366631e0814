// The HTTP/1.1 server's outer shell: binding a Worker per thread to one port
// with SO_REUSEPORT, starting, running and stopping them.
#include "http/server.h"

#include <sys/resource.h>
#include <sys/socket.h>

#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "http/connection_cap.h"
#include "http/cpus.h"
#include "http/worker.h"

namespace http {
namespace {

using reusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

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

}  // namespace http
