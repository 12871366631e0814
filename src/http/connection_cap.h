// What the server's threads share: the connection count against its cap,
// the input budget, and when to hand memory freed after a load back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "http/input_budget.h"
#include "http/server.h"

namespace http {

struct Worker;

struct Shared {
  explicit Shared(size_t inputBudgetBytes) : budget(inputBudgetBytes) {}

  // One more connection; it keeps the high-water mark since the last trim.
  void connected() {
    size_t now = connections.fetch_add(1, std::memory_order_relaxed) + 1;
    size_t peak = peakConnections.load(std::memory_order_relaxed);
    while (now > peak &&
           !peakConnections.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
  }
  void disconnected() { connections.fetch_sub(1, std::memory_order_relaxed); }
  bool atCap() const { return connections.load(std::memory_order_relaxed) >= maxConnections; }

  // Once load has fallen well below its peak, hands the pages its buffers
  // freed back to the system: the allocator keeps them otherwise.
  void trimAfterLoad();

  InputBudget budget;
  std::atomic<size_t> connections{0};
  std::atomic<size_t> peakConnections{0};
  size_t maxConnections = SIZE_MAX;
  // Each other, to find the longest-idle connection of the server.
  std::vector<std::unique_ptr<Worker>>* workers = nullptr;
};

// The connection cap: the configured one, else the open-file limit less the
// descriptors the server keeps for itself. (Past the open-file limit,
// running out of descriptors frees a slot the same way.)
size_t connectionCap(const ServerOptions& o, size_t threads);

}  // namespace http
