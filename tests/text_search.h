// Text lookups the markup tests share.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Non-overlapping occurrences of `needle` in `hay`.
inline std::size_t count(std::string_view hay, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = hay.find(needle); at != std::string_view::npos;
       at = hay.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

inline bool contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

// What lies between each `open` and the next `close` after it, in order.
inline std::vector<std::string> between(std::string_view hay, std::string_view open,
                                        std::string_view close) {
  std::vector<std::string> out;
  for (std::size_t at = hay.find(open); at != std::string_view::npos;) {
    at += open.size();
    const std::size_t end = hay.find(close, at);
    if (end == std::string_view::npos) break;
    out.emplace_back(hay.substr(at, end - at));
    at = hay.find(open, end + close.size());
  }
  return out;
}

// `got` without its frame: `framed` is the frame rendered with `marker` where
// the content goes. nullopt when `got` does not sit in that frame.
inline std::optional<std::string> unframe(std::string_view got, std::string_view framed,
                                          std::string_view marker) {
  const std::size_t at = framed.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view before = framed.substr(0, at);
  const std::string_view after = framed.substr(at + marker.size());
  if (got.size() < before.size() + after.size() || !got.starts_with(before) ||
      !got.ends_with(after)) {
    return std::nullopt;
  }
  return std::string(got.substr(before.size(), got.size() - before.size() - after.size()));
}

// Whether every needle is found, each after the end of the one before.
inline bool inOrder(std::string_view hay, std::initializer_list<std::string_view> needles) {
  std::size_t from = 0;
  for (std::string_view n : needles) {
    const std::size_t at = hay.find(n, from);
    if (at == std::string_view::npos) return false;
    from = at + n.size();
  }
  return true;
}

// How many elements and attributes a piece of markup has: a text can change
// neither unless it escapes its place. Script and style bodies are skipped.
struct Shape {
  std::size_t elements = 0;
  std::size_t attributes = 0;
  bool operator==(const Shape&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Shape& s) {
  return os << "{elements " << s.elements << ", attributes " << s.attributes << "}";
}

inline Shape markupShape(std::string_view html) {
  Shape shape;
  std::size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  while ((i = html.find('<', i)) != std::string_view::npos) {
    ++i;
    if (i >= html.size() || html[i] == '/' || html[i] == '!') continue;
    std::size_t nameEnd = i;
    while (nameEnd < html.size() && !isSpace(html[nameEnd]) && html[nameEnd] != '>') ++nameEnd;
    std::string_view name = html.substr(i, nameEnd - i);
    ++shape.elements;
    i = nameEnd;
    // Attributes up to the end of the tag; values are quoted.
    while (i < html.size() && html[i] != '>') {
      if (isSpace(html[i])) {
        ++i;
        continue;
      }
      ++shape.attributes;
      while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>') ++i;
      if (i < html.size() && html[i] == '=') {
        i += 2;  // `="`
        i = html.find('"', i);
        if (i == std::string_view::npos) return shape;
        ++i;
      }
    }
    if (name == "script" || name == "style") {
      std::string closing = "</" + std::string(name) + ">";
      i = html.find(closing, i);
      if (i == std::string_view::npos) return shape;
    }
  }
  return shape;
}

// The value of `attr` in the first tag that contains `anchor`, still escaped;
// nullopt when there is no such tag or attribute.
inline std::optional<std::string> attrOfTag(std::string_view html, std::string_view anchor,
                                            std::string_view attr) {
  std::size_t at = html.find(anchor);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t start = html.rfind('<', at);
  std::size_t end = html.find('>', at);
  if (start == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
  std::string_view tag = html.substr(start, end - start);
  std::string key = " " + std::string(attr) + "=\"";
  std::size_t k = tag.find(key);
  if (k == std::string_view::npos) return std::nullopt;
  k += key.size();
  std::size_t close = tag.find('"', k);
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(tag.substr(k, close - k));
}
