// Small text helpers for the step-flow view tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "kit/html.h"
#include "kit/kit.h"
#include "text_search.h"
#include "views_assets.h"

namespace stepflowtest {

using ::contains;
using ::count;

inline std::string render(const kit::Component& c) { return kit::renderToString(c); }

// A flow's style element: the frame's shared rules, then the flow's own.
inline std::string flowStyles(kit::Html rules) {
  return "<style>" + std::string(views::assets::indicator_css.view()) +
         std::string(views::assets::step_frame_css.view()) + std::string(rules.view()) + "</style>";
}

// The attributes of every step move.
inline constexpr std::string_view kMove =
    R"(hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")";

// A flow's footer: a question, then a plain button that loads the other flow's
// whole document; no styles and no step move.
inline void expectFooterLink(std::string_view footer, std::string_view question,
                             std::string_view href, std::string_view label) {
  EXPECT_TRUE(inOrder(
      footer, {">" + std::string(question) + "</span>",
               R"(<wa-button appearance="plain" size="s" onclick="window.location.href = ')" +
                   std::string(href) + "'\">" + std::string(label) + "</wa-button>"}))
      << footer;
  EXPECT_FALSE(contains(footer, "<style")) << footer;
  EXPECT_FALSE(contains(footer, "hx-get")) << footer;
}

}  // namespace stepflowtest
