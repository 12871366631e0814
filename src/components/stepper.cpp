/*
 * Writes a row of numbered steps in which each state comes from comparing a step's 1-based number
 * with currentStep. OnboardingStepper writes the style block once, then a stepperItem for each
 * label with a stepperLine between neighbours. The closures keep views of the labels, not copies,
 * so the label text has to last until rendering.
 */
#include "components/stepper.h"

#include "components_assets.h"

namespace components {

kit::Component stepperStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::stepper_css << "</style>"_html; };
}

kit::Component stepperLine(bool completed) {
  return [completed](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class=")h"_html << kit::Classes{"stepper-line", {"completed", completed}} << R"h("></div>)h"_html;
    // clang-format on
  };
}

kit::Component stepperItem(int stepNum, std::string_view label, int currentStep) {
  return [stepNum, label, currentStep](kit::Renderer& r) {
    const bool active = stepNum == currentStep;
    // A currentStep beyond the last step marks them all done with none active; 0 marks none.
    const bool done = stepNum < currentStep;
    // clang-format off
    r << R"h(<div class=")h"_html << kit::Classes{"stepper-item", {"active", active}, {"completed", done}} << R"h("
               data-step=")h"_html << stepNum << R"h(">
               <div class="stepper-number">)h"_html;
    // clang-format on
    if (done) {
      r << R"h(<wa-icon name="check" style="font-size: 14px;"></wa-icon>)h"_html;
    } else {
      r << stepNum;
    }
    // clang-format off
    r << R"h(</div>
               <span class="stepper-label">)h"_html << label << R"h(</span>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component OnboardingStepper(int currentStep, std::span<const std::string_view> steps) {
  return [currentStep, steps](kit::Renderer& r) {
    r << stepperStyles() << R"h(<div class="onboarding-stepper">)h"_html;
    const int count = static_cast<int>(steps.size());
    for (int i = 0; i < count; ++i) {
      const int n = i + 1;
      r << stepperItem(n, steps[i], currentStep) << " "_html;
      if (n < count) r << stepperLine(n < currentStep);
    }
    r << "</div>"_html;
  };
}

}  // namespace components
