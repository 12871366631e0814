#include "components/stepper.h"

#include "components_assets.h"

namespace components {

kit::Component stepperStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::stepper_css << "</style>"_html; };
}

kit::Component stepperLine(bool completed) {
  return [completed](kit::Renderer& r) {
    r << R"(<div class=")"_html << kit::Classes{"stepper-line", {"completed", completed}}
      << R"("></div>)"_html;
  };
}

kit::Component stepperItem(int stepNum, std::string_view label, int currentStep) {
  return [stepNum, label, currentStep](kit::Renderer& r) {
    const bool done = stepNum < currentStep;
    r << R"(<div class=")"_html
      << kit::Classes{"stepper-item", {"active", stepNum == currentStep}, {"completed", done}}
      << R"(" data-step=")"_html << stepNum << R"("><div class="stepper-number">)"_html;
    if (done) {
      r << R"(<wa-icon name="check" style="font-size: 14px;"></wa-icon>)"_html;
    } else {
      r << stepNum;
    }
    r << R"(</div><span class="stepper-label">)"_html << label << "</span></div>"_html;
  };
}

kit::Component OnboardingStepper(int currentStep, std::span<const std::string_view> steps) {
  return [currentStep, steps](kit::Renderer& r) {
    r << stepperStyles() << R"(<div class="onboarding-stepper">)"_html;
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
