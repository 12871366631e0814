/*
 * Builds the page around a multi-step flow and the fragments that later replace its steps.
 * StepFramePage writes the full card once; StepFrameFragment then supplies new content and, if
 * given, a new stepper for the same element ids. The components hold references to their parts, so
 * those must outlive the render.
 */
#include "views/step_frame.h"

#include <limits>

#include "layouts/centered.h"
#include "views_assets.h"

namespace views {

namespace {

kit::Component frameBody(const kit::Component& stepper, const kit::Component& content,
                         const kit::Component& footer) {
  return [&stepper, &content, &footer](kit::Renderer& r) {
    if (!stepper.empty()) {
      // clang-format off
      r << R"h(<div slot="header" id="stepper-container" hx-swap-oob:inherited="true">)h"_html << stepper
        << "</div>"_html;
      // clang-format on
    }
    // clang-format off
    r << R"h(<div id="step-content" class="step-content">)h"_html << content << R"h(</div>
             <div id="htmx-indicator" class="htmx-indicator"><wa-spinner></wa-spinner></div>)h"_html
      << stepFlowMessages() << R"h(<footer slot="footer">)h"_html << footer << "</footer>"_html << busyScripts();
    // clang-format on
  };
}

}  // namespace

kit::Component StepFramePage(std::string_view title, const kit::Component& stepper,
                             const kit::Component& content, const kit::Component& footer) {
  return [title, &stepper, &content, &footer](kit::Renderer& r) {
    r << layouts::CenteredCard(title, frameBody(stepper, content, footer));
  };
}

// The stepper is swapped by innerHTML, so the header element and its id survive for the next step.
// An empty stepper leaves the header as it is.
kit::Component StepFrameFragment(const kit::Component& content, const kit::Component& stepper) {
  return [&content, &stepper](kit::Renderer& r) {
    r << content;
    if (!stepper.empty()) {
      // clang-format off
      r << R"h(<div id="stepper-container" hx-swap-oob="innerHTML">)h"_html << stepper << "</div>"_html;
      // clang-format on
    }
  };
}

kit::Component stepFlowStyles(kit::Html rules) {
  return [rules](kit::Renderer& r) {
    // The flow's own rules come last, so at equal specificity they override the shared ones.
    r << "<style>"_html << assets::indicator_css << assets::step_frame_css << rules
      << "</style>"_html;
  };
}

kit::Component stepMessages(kit::Html failure) {
  return [failure](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div id="step-status" class="step-status" role="status"></div>
             <div id="step-alert" class="step-alert" role="alert"
               data-failure=")h"_html << failure << R"h("></div>)h"_html;
    // clang-format on
  };
}

kit::Component stepFlowMessages() {
  return stepMessages("Couldn't load the next step. Check your connection and try again."_html);
}

kit::Component busyScripts() { return stepScript(assets::step_frame_busy_js); }

kit::Component stepScript(kit::Html source) {
  return [source](kit::Renderer& r) { r << "<script>"_html << source << "</script>"_html; };
}

// Both comparisons run in 64 bits before the cast. 4294967297, which a plain cast would typically
// turn into 1, becomes 2147483647 instead.
int stepperStep(int64_t step) {
  constexpr int64_t kMin = std::numeric_limits<int>::min();
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  return static_cast<int>(step < kMin ? kMin : (step > kMax ? kMax : step));
}

}  // namespace views
