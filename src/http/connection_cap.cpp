// What the server's threads share: the connection count against its cap,
// the input budget, and when to hand memory freed after a load back.
#include "http/connection_cap.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>

#include "http/limits.h"

// Present only when a sanitizer's allocator is linked in.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace http {

void Shared::trimAfterLoad() {
  size_t conns = connections.load(std::memory_order_relaxed);
  size_t peakConns = peakConnections.load(std::memory_order_relaxed);
  size_t used = budget.used();
  size_t peakUsed = budget.peak();
  if (peakConns - std::min(peakConns, conns) < kTrimAfterDroppedConnections &&
      peakUsed - std::min(peakUsed, used) < kTrimAfterInputDropBytes) {
    return;
  }
  malloc_trim(0);
  // A sanitizer build runs on an allocator of its own, which keeps freed
  // pages until told.
  if (__sanitizer_purge_allocator != nullptr) __sanitizer_purge_allocator();
  peakConnections.store(conns, std::memory_order_relaxed);
  budget.resetPeak();
}

size_t connectionCap(const ServerOptions& o, size_t threads) {
  if (o.maxConnections != 0) return o.maxConnections;
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  size_t reserved = kReservedFiles + threads * kReservedFilesPerThread;
  return rl.rlim_cur > reserved ? static_cast<size_t>(rl.rlim_cur) - reserved : 1;
}

}  // namespace http
