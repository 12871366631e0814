// The shared shape of the refill tests: a record spoiled in every field, then
// changed in shape, must come back equal to a fresh one.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

namespace refilltest {

template <class Record>
struct Case {
  const char* name;
  void (*change)(Record&);
};

// For each case: a copy of `want`, spoiled, changed, then refilled, equals `want`.
template <class Record, class Spoil, class Refill>
void expectRefillRestores(const Record& want, Spoil spoil, Refill refill,
                          std::initializer_list<Case<Record>> cases) {
  for (const Case<Record>& c : cases) {
    SCOPED_TRACE(c.name);
    Record d = want;
    spoil(d);
    c.change(d);
    ASSERT_FALSE(d == want);
    refill(d);
    EXPECT_TRUE(d == want);
  }
}

}  // namespace refilltest
