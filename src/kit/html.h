// Trusted markup. A value of this type is written to the output as it stands;
// everything else is escaped. It can be made only from a string literal
// (`"<div>"_html`) or from an embedded asset file, never from data: both ways
// in are consteval, so a string known only at run time cannot become one.
//
// Markup literals are written as markup: indented as the elements nest, a
// long tag wrapped between its attributes. When the literal is compiled, a
// line break and the indentation after it are dropped between tags and in
// text, and become one space inside a tag, so
//
//   R"h(<div class="card">
//         <wa-button variant="brand"
//           size="s">Send</wa-button> <span>Text</span>
//       </div>)h"_html
//
// is the bytes
// `<div class="card"><wa-button variant="brand" size="s">Send</wa-button> <span>Text</span></div>`.
// A space that must stay between two elements stands inside a line. Two
// things do not compile: a space or tab right before a line break (nobody
// could see it), and a line break inside a quoted value (a value is exactly
// what stands between its quotes: an address, an id or JSON must not gain a
// space by a wrap).
//
// A literal that follows a hole can start inside a tag. Where it starts is
// read from its first `<` or `>`: a `<` first means text; a `>` first means
// inside a tag, and inside a quoted value if an odd number of `"` stand
// before it. A literal with neither is text if it holds no `"`; otherwise it
// starts in a quoted value if its first `"` closes one (stands anywhere but
// right after a `=`), and in a tag if that `"` opens one.
#pragma once

#include <cstddef>
#include <string_view>

namespace kit {

namespace detail {

// Where a byte of markup stands, for what a line break there becomes.
enum class MarkupPlace { Text, Tag, Value };

// Where a literal of n bytes starts (see the head of this file).
consteval MarkupPlace startOfMarkup(const char* s, std::size_t n) {
  std::size_t quotes = 0;
  std::size_t firstQuote = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] == '<') return MarkupPlace::Text;
    if (s[i] == '>') return quotes % 2 == 1 ? MarkupPlace::Value : MarkupPlace::Tag;
    if (s[i] == '"' && quotes++ == 0) firstQuote = i;
  }
  if (quotes == 0) return MarkupPlace::Text;
  // A value's opening quote stands right after its `=`; any other closes one.
  return firstQuote > 0 && s[firstQuote - 1] == '=' ? MarkupPlace::Tag : MarkupPlace::Value;
}

// A literal's bytes with its line breaks compacted, kept in the template
// parameter object that the literal names.
template <std::size_t N>
struct CompactMarkup {
  char bytes[N > 0 ? N : 1] = {};
  std::size_t size = 0;

  consteval CompactMarkup(const char (&s)[N]) {  // NOLINT: built from the literal itself
    const std::size_t n = N - 1;                 // without the terminating NUL
    MarkupPlace place = startOfMarkup(s, n);
    char quote = '"';
    std::size_t i = 0;
    while (i < n) {
      const char c = s[i];
      if (c == '\n') {
        if (size > 0 && (bytes[size - 1] == ' ' || bytes[size - 1] == '\t')) {
          throw "markup literal: a space or tab before a line break";
        }
        if (place == MarkupPlace::Value) throw "markup literal: a line break in a quoted value";
        ++i;
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
        if (place == MarkupPlace::Tag) bytes[size++] = ' ';
        continue;
      }
      switch (place) {
        case MarkupPlace::Text:
          if (c == '<') place = MarkupPlace::Tag;
          break;
        case MarkupPlace::Tag:
          if (c == '>') {
            place = MarkupPlace::Text;
          } else if (c == '"' || c == '\'') {
            place = MarkupPlace::Value;
            quote = c;
          }
          break;
        case MarkupPlace::Value:
          if (c == quote) place = MarkupPlace::Tag;
          break;
      }
      bytes[size++] = c;
      ++i;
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
