// One thread's share of the server: its io_context, its own acceptor on the
// shared port, the connections it accepted, and freeing a slot at the cap.
#include "http/worker.h"

#include <boost/asio/post.hpp>
#include <cstdio>
#include <exception>
#include <memory>

#include "http/limits.h"
#include "http/session.h"

namespace http {

void Worker::accept() {
  if (stopping) return;
  // Take the next connection on this thread's own acceptor.
  acceptor.async_accept(
      ioc, [this](beast::error_code ec, tcp::socket socket) { onAccept(ec, std::move(socket)); });
}

void Worker::acceptAfter(std::chrono::milliseconds delay) {
  retry.expires_after(delay);
  retry.async_wait([this](beast::error_code ec) {
    if (!ec && !stopping) accept();
  });
}

void Worker::onAccept(beast::error_code ec, tcp::socket socket) {
  if (stopping || ec == asio::error::operation_aborted) return;
  if (ec == asio::error::no_descriptors ||
      ec == boost::system::errc::too_many_files_open_in_system) {
    // Out of descriptors: an idle connection makes way for the new client.
    switch (freeSlot()) {
      case SlotFreed::here:
        return accept();
      case SlotFreed::elsewhere:
        return acceptAfter(kEvictRetryDelay);
      case SlotFreed::none:
        return acceptAfter(kAcceptRetryDelay);
    }
  }
  if (ec) {
    // Try again shortly instead of spinning.
    logFailure(ec, "accept");
    return acceptAfter(kAcceptRetryDelay);
  }
  waiting = std::move(socket);
  admit();
}

// Starts the accepted connection, at the cap once an idle one made way for
// it; until then it waits, its request unread, and this thread accepts no
// other.
void Worker::admit() {
  if (shared.atCap()) {
    switch (freeSlot()) {
      case SlotFreed::here:
        break;
      case SlotFreed::elsewhere:
        // The other thread closes it shortly; this client need not wait.
        retry.expires_after(kEvictRetryDelay);
        retry.async_wait([this](beast::error_code ec) {
          if (!ec && !stopping) start(std::move(waiting));
        });
        return;
      case SlotFreed::none:
        // Every connection is in the middle of a request.
        retry.expires_after(kAcceptRetryDelay);
        retry.async_wait([this](beast::error_code ec) {
          if (!ec && !stopping) admit();
        });
        return;
    }
  }
  start(std::move(waiting));
}

void Worker::start(tcp::socket socket) {
  shared.connected();
  std::make_shared<Session>(std::move(socket), *this)->start();
  accept();
}

void Worker::closeLongestIdle() {
  while (Session* s = idle.longest()) {
    // Bytes that came but are not read yet are a request begun: its
    // connection leaves the idle list, and its read takes them shortly.
    if (!s->inputWaiting()) return s->close();
    idle.removeLongest();
  }
}

Worker::SlotFreed Worker::freeSlot() {
  Worker* longest = nullptr;
  int64_t since = kNeverIdle;
  for (const auto& w : *shared.workers) {
    int64_t t = w->idle.oldestIdle();
    if (t < since) {
      since = t;
      longest = w.get();
    }
  }
  if (longest == nullptr) return SlotFreed::none;
  if (longest == this) {
    closeLongestIdle();
    return SlotFreed::here;
  }
  asio::post(longest->ioc, [longest] { longest->closeLongestIdle(); });
  return SlotFreed::elsewhere;
}

void Worker::trimEverySecond() {
  trim.expires_after(kTrimInterval);
  trim.async_wait([this](beast::error_code ec) {
    if (ec || stopping) return;
    shared.trimAfterLoad();
    trimEverySecond();
  });
}

void Worker::shutdown() {
  stopping = true;
  beast::error_code ec;
  acceptor.close(ec);
  waiting.close(ec);
  retry.cancel();
  trim.cancel();
  for (Session* s = sessions; s != nullptr; s = s->next()) s->close();
}

void Worker::run() {
  for (;;) {
    try {
      ioc.run();
      return;
    } catch (const std::exception& e) {
      // Keep serving the other connections of this thread.
      std::fprintf(stderr, "http: %s\n", e.what());
    }
  }
}

}  // namespace http
