// One thread's share of the server: its io_context, its own acceptor on the
// shared port, the connections it accepted, and freeing a slot at the cap.
// Private to src/http: it names Boost.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <thread>

#include "http/connection_cap.h"
#include "http/errors.h"
#include "http/exchange.h"
#include "http/handler.h"
#include "http/idle_list.h"
#include "http/server.h"

namespace http {

using tcp = boost::asio::ip::tcp;

class Session;

struct Worker {
  Worker(const Handler& h, const ServerOptions& o, Shared& s) : handler(h), options(o), shared(s) {}

  void accept();
  void acceptAfter(std::chrono::milliseconds delay);
  void onAccept(beast::error_code ec, tcp::socket socket);
  void admit();
  void start(tcp::socket socket);
  void shutdown();
  void run();
  void trimEverySecond();

  // Closes this thread's longest-idle connection, passing over those whose
  // request has begun to arrive.
  void closeLongestIdle();
  // Frees a connection slot for one more client by closing the server's
  // longest-idle connection, here or (asked) on its own thread; says where.
  enum class SlotFreed { none, here, elsewhere };
  SlotFreed freeSlot();

  asio::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  tcp::socket waiting{ioc};  // accepted at the cap, until a slot is freed
  asio::steady_timer retry{ioc};
  asio::steady_timer trim{ioc};
  const Handler& handler;
  const ServerOptions& options;
  Shared& shared;
  Session* sessions = nullptr;  // an intrusive list, touched on this thread only
  // Connections waiting for a request, new or kept alive.
  IdleList idle;
  BufferPool pool;
  // Idle connections of this thread that kept their read buffer to read into.
  size_t idleReaders = 0;
  bool stopping = false;
  std::thread thread;
};

}  // namespace http
