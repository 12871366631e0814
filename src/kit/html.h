// Trusted markup. A value of this type is written to the output as it stands;
// everything else is escaped. It can be made only from a string literal
// (`"<div>"_html`) or from an embedded asset file, never from data: both ways
// in are consteval, so a string known only at run time cannot become one.
//
// Markup literals are written as markup: indented, an element or a short run
// per line. When the literal is compiled, every line break is dropped together
// with the indentation after it, so
//
//   R"(<div class="card">
//        <span>Title</span> <span>Text</span>
//      </div>)"_html
//
// is the bytes `<div class="card"><span>Title</span> <span>Text</span></div>`.
// A space that must stay stands inside a line; a space or tab right before a
// line break is a compile error, since nobody could see it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kit {

namespace detail {

// A literal's bytes with its line breaks and their indentation dropped, kept
// in the template parameter object that the literal names.
template <std::size_t N>
struct CompactMarkup {
  char bytes[N > 0 ? N : 1] = {};
  std::size_t size = 0;

  consteval CompactMarkup(const char (&s)[N]) {  // NOLINT: built from the literal itself
    std::size_t i = 0;
    const std::size_t n = N - 1;  // without the terminating NUL
    while (i < n) {
      if (s[i] == '\n') {
        if (size > 0 && (bytes[size - 1] == ' ' || bytes[size - 1] == '\t')) {
          throw "markup literal: a space or tab before a line break";
        }
        ++i;
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
        continue;
      }
      bytes[size++] = s[i++];
    }
  }
};

}  // namespace detail

class Html {
 public:
  // For the build's embedded .js/.css files. consteval, not constexpr: a
  // run-time string (`Html::trusted(user.Name)`) does not compile.
  static consteval Html trusted(std::string_view s) { return Html(s); }
  constexpr std::string_view view() const { return s_; }

 private:
  template <detail::CompactMarkup M>
  friend consteval Html operator""_html();
  explicit constexpr Html(std::string_view s) : s_(s) {}
  std::string_view s_;
};

template <detail::CompactMarkup M>
consteval Html operator""_html() {
  return Html(std::string_view(M.bytes, M.size));
}

}  // namespace kit

using kit::operator""_html;
