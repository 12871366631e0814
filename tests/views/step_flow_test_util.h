// Small text helpers for the step-flow view tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kit/html.h"
#include "kit/kit.h"
#include "views_assets.h"

namespace stepflowtest {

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

inline std::string render(const kit::Component& c) { return kit::renderToString(c); }

// A flow's style element: the frame's shared rules, then the flow's own.
inline std::string flowStyles(kit::Html rules) {
  return "<style>" + std::string(views::assets::step_frame_css.view()) + std::string(rules.view()) +
         "</style>";
}

// The attributes of every step move.
inline constexpr std::string_view kMove =
    R"(hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")";

}  // namespace stepflowtest
