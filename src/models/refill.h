// Sample builders that write over an existing record (not part of the
// models' API).
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace models {

// Writes one row per table entry over `out`, in table order, keeping the
// storage of `out` and of the strings in it.
template <class Row, class Table, class Set>
void refill(std::vector<Row>& out, const Table& table, Set set) {
  out.resize(std::size(table));
  for (std::size_t i = 0; i < std::size(table); ++i) set(out[i], table[i]);
}

}  // namespace models
