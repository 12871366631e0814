// Counts allocations made on threads that opted in, for tests that a steady
// state allocates nothing. It replaces the global operator new, so one
// source file of a test executable includes it.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> gCountedAllocations{0};
inline thread_local bool tCountAllocations = false;

void* operator new(size_t n) {
  if (tCountAllocations) gCountedAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
