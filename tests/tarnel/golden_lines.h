// The form a kept answer's body is stored in, one tag to a line, so that a
// change of markup reads as a change of the lines it touches.
//
// The rule: a "\n" goes before every '<' except one that is the body's first
// byte. Nothing else changes, so a "\n" the body already has stays as it is.
// Undoing it deletes exactly the "\n" in front of each such '<': in stored
// text those are the only "\n" directly followed by '<' (a body's own "\n<"
// is stored as "\n\n<"), so the body comes back byte for byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace golden {

inline std::string toLines(std::string_view body) {
  std::string out;
  out.reserve(body.size() + body.size() / 16);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '<' && i > 0) out += '\n';
    out += body[i];
  }
  return out;
}

inline std::string fromLines(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\n' && i + 1 < stored.size() && stored[i + 1] == '<') continue;
    out += stored[i];
  }
  return out;
}

namespace detail {

// Line `n` (from 0) of `text`, or nothing when the text has fewer lines.
inline bool line(std::string_view text, std::size_t n, std::string_view& out) {
  std::size_t from = 0;
  for (; n > 0; --n) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) return false;
    from = end + 1;
  }
  std::size_t end = text.find('\n', from);
  out = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
  return true;
}

// A long line cut to a window that starts a little before `column`.
inline std::string shortened(std::string_view line, std::size_t column) {
  constexpr std::size_t kBefore = 40, kWidth = 120;
  std::size_t from = column < kBefore ? 0 : column - kBefore;
  if (from >= line.size()) from = line.size();
  std::string out = from > 0 ? "..." : "";
  out += line.substr(from, kWidth);
  if (line.size() - from > kWidth) out += "...";
  return out;
}

}  // namespace detail

// Where two stored texts first differ: the line's number (from 1) and that
// line of each, cut short around the first differing byte. Empty when equal.
inline std::string firstDifferentLine(std::string_view want, std::string_view got) {
  if (want == got) return {};
  std::size_t n = 0;
  std::string_view w, g;
  for (;; ++n) {
    bool hasW = detail::line(want, n, w), hasG = detail::line(got, n, g);
    if (!hasW || !hasG || w != g) {
      std::size_t column = 0;
      if (hasW && hasG) {
        std::size_t most = std::min(w.size(), g.size());
        while (column < most && w[column] == g[column]) ++column;
      }
      return "first difference at line " + std::to_string(n + 1) +
             "\n  want: " + (hasW ? detail::shortened(w, column) : "(no such line)") +
             "\n  got:  " + (hasG ? detail::shortened(g, column) : "(no such line)");
    }
  }
}

}  // namespace golden
