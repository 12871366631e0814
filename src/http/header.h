// Header fields: an ordered list of name/value pairs, names matched without
// regard to case. Used for both request and response headers.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http {

class Header {
 public:
  // The first value of `name`, or empty when absent.
  std::string_view get(std::string_view name) const;
  bool has(std::string_view name) const;
  // Every value of `name`, in order.
  std::vector<std::string_view> values(std::string_view name) const;
  // Replaces all values of `name` with one.
  void set(std::string_view name, std::string_view value);
  void add(std::string_view name, std::string_view value);
  void del(std::string_view name);
  void clear() { size_ = 0; }
  // Heap bytes the fields hold, live or kept for reuse.
  size_t heldBytes() const;
  // Clears and frees every field.
  void release();
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  struct Field {
    std::string name;
    std::string value;
  };
  // Fields in order; only the first size() entries are live (the rest keep
  // their capacity for reuse on the next request of a connection).
  const Field* begin() const { return fields_.data(); }
  const Field* end() const { return fields_.data() + size_; }

 private:
  std::vector<Field> fields_;
  size_t size_ = 0;
};

// Heap bytes a string holds beyond its own object (none while it is short
// enough to stay inside it).
size_t heapBytes(const std::string& s);

// ASCII case-insensitive comparison of header names.
bool equalFold(std::string_view a, std::string_view b);

}  // namespace http
