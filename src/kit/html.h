// Trusted markup. A value of this type is written to the output as it stands;
// everything else is escaped. It can be made only from a string literal
// (`"<div>"_html`) or from an embedded asset file, never from data.
#pragma once

#include <cstddef>
#include <string_view>

namespace kit {

class Html {
 public:
  // For the build's embedded .js/.css files. Not for data.
  static constexpr Html trusted(std::string_view s) { return Html(s); }
  constexpr std::string_view view() const { return s_; }

 private:
  friend constexpr Html operator""_html(const char* s, std::size_t n);
  explicit constexpr Html(std::string_view s) : s_(s) {}
  std::string_view s_;
};

constexpr Html operator""_html(const char* s, std::size_t n) {
  return Html(std::string_view(s, n));
}

}  // namespace kit

using kit::operator""_html;
