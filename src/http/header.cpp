/*
 * Fields live in one vector whose first size_ entries count; the entries after them are spent,
 * their strings kept for reuse. Lookups scan the live entries in order, comparing names with
 * equalFold. Adding refills a spent entry before growing the vector, and set and del swap dropped
 * fields into the spent tail. release() frees it all.
 */
#include "http/header.h"

namespace http {

bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x == y) continue;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + ('a' - 'A'));
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + ('a' - 'A'));
    if (x != y) return false;
  }
  return true;
}

size_t heapBytes(const std::string& s) {
  // An empty string's capacity is the room inside the object itself, so only a larger one means a
  // heap block. The extra byte there is the terminating null.
  static const size_t inPlace = std::string().capacity();
  return s.capacity() > inPlace ? s.capacity() + 1 : 0;
}

size_t Header::heldBytes() const {
  size_t n = fields_.capacity() * sizeof(Field);
  for (const Field& f : fields_) n += heapBytes(f.name) + heapBytes(f.value);
  return n;
}

void Header::release() {
  // Swapping with an empty vector frees the storage, which the vector's own clear() would keep.
  std::vector<Field>().swap(fields_);
  size_ = 0;
}

// The view points into the field's own string, so changing or releasing the fields can invalidate
// it.
std::string_view Header::get(std::string_view name) const {
  for (const Field& f : *this) {
    if (equalFold(f.name, name)) return f.value;
  }
  return {};
}

bool Header::has(std::string_view name) const {
  for (const Field& f : *this) {
    if (equalFold(f.name, name)) return true;
  }
  return false;
}

std::vector<std::string_view> Header::values(std::string_view name) const {
  std::vector<std::string_view> out;
  for (const Field& f : *this) {
    if (equalFold(f.name, name)) out.push_back(f.value);
  }
  return out;
}

void Header::set(std::string_view name, std::string_view value) {
  for (size_t i = 0; i < size_; ++i) {
    if (equalFold(fields_[i].name, name)) {
      fields_[i].name.assign(name);
      fields_[i].value.assign(value);
      // Drop any later values of the same name.
      size_t keep = i + 1;
      // Setting X on X, X, B skips the second X, swaps B into its place and leaves size_ at 2.
      for (size_t j = i + 1; j < size_; ++j) {
        if (!equalFold(fields_[j].name, name)) {
          if (keep != j) std::swap(fields_[keep], fields_[j]);
          ++keep;
        }
      }
      size_ = keep;
      return;
    }
  }
  add(name, value);
}

void Header::add(std::string_view name, std::string_view value) {
  if (size_ == fields_.size()) fields_.emplace_back();
  // Reuse the strings of a field left over from an earlier request.
  fields_[size_].name.assign(name);
  fields_[size_].value.assign(value);
  ++size_;
}

void Header::del(std::string_view name) {
  size_t keep = 0;
  for (size_t j = 0; j < size_; ++j) {
    if (!equalFold(fields_[j].name, name)) {
      if (keep != j) std::swap(fields_[keep], fields_[j]);
      ++keep;
    }
  }
  size_ = keep;
}

}  // namespace http
