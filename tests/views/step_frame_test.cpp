#include "views/step_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "layouts/centered.h"
#include "views/step_flow_test_util.h"
#include "views_assets.h"

namespace {

using stepflowtest::count;
using stepflowtest::render;

const kit::Component kStep = [](kit::Renderer& r) { r << "<p>the step</p>"_html; };
const kit::Component kStepper = [](kit::Renderer& r) { r << "<ol>the stepper</ol>"_html; };
const kit::Component kFooter = [](kit::Renderer& r) { r << "<p>the footer</p>"_html; };

// The frame's card: `body`, then the page script.
std::string card(std::string_view title, kit::Html body) {
  const kit::Component children = [body](kit::Renderer& r) { r << body << views::busyScripts(); };
  return render(layouts::CenteredCard(title, children));
}

TEST(StepFrame, StepLists) {
  ASSERT_EQ(views::welcomeSteps.size(), 3u);
  EXPECT_EQ(views::welcomeSteps[0], "Welcome");
  EXPECT_EQ(views::welcomeSteps[1], "Learn");
  EXPECT_EQ(views::welcomeSteps[2], "Get Started");
  ASSERT_EQ(views::registerSteps.size(), 3u);
  EXPECT_EQ(views::registerSteps[0], "Detect");
  EXPECT_EQ(views::registerSteps[1], "Register");
  EXPECT_EQ(views::registerSteps[2], "Complete");
}

TEST(StepFrame, PageWithStepperInTheHeader) {
  EXPECT_EQ(
      render(views::StepFramePage("A <title>", kStepper, kStep, kFooter)),
      card(
          "A <title>",
          R"(<div slot="header" id="stepper-container" hx-swap-oob:inherited="true"><ol>the stepper</ol></div><div id="step-content" class="step-content"><p>the step</p></div><div id="htmx-indicator" class="htmx-indicator"><wa-spinner></wa-spinner></div><footer slot="footer"><p>the footer</p></footer>)"_html));
}

TEST(StepFrame, PageWithoutStepperHasNoHeader) {
  std::string got = render(views::StepFramePage("Sign In - Teyo", {}, kStep, kFooter));
  EXPECT_EQ(
      got,
      card(
          "Sign In - Teyo",
          R"(<div id="step-content" class="step-content"><p>the step</p></div><div id="htmx-indicator" class="htmx-indicator"><wa-spinner></wa-spinner></div><footer slot="footer"><p>the footer</p></footer>)"_html));
  EXPECT_EQ(count(got, "stepper-container"), 0u);
  EXPECT_EQ(count(got, R"(slot="header")"), 0u);
}

TEST(StepFrame, FragmentEndsWithTheOutOfBandStepper) {
  EXPECT_EQ(
      render(views::StepFrameFragment(kStep, kStepper)),
      R"(<p>the step</p><div id="stepper-container" hx-swap-oob="innerHTML"><ol>the stepper</ol></div>)");
  EXPECT_EQ(render(views::StepFrameFragment(kStep, {})), "<p>the step</p>");
}

TEST(StepFrame, FlowStylesStartWithTheSharedRules) {
  const std::string got = render(views::stepFlowStyles("p{}"_html));
  EXPECT_EQ(got, "<style>" + std::string(views::assets::indicator_css.view()) +
                     std::string(views::assets::step_frame_css.view()) + "p{}</style>");
  // The indicator shows whichever element the library marks.
  std::string_view css = got;
  EXPECT_NE(css.find(".htmx-request .htmx-indicator"), std::string_view::npos);
  EXPECT_NE(css.find(".htmx-request.htmx-indicator"), std::string_view::npos);
  EXPECT_NE(css.find(".htmx-request.step-content"), std::string_view::npos);
  EXPECT_NE(css.find("view-transition-name: step-content"), std::string_view::npos);
}

TEST(StepFrame, StepScriptIsOneInlineScript) {
  EXPECT_EQ(render(views::stepScript("(function () {})();"_html)),
            "<script>(function () {})();</script>");
}

TEST(StepFrame, StepperStepSaturates) {
  struct Case {
    int64_t in;
    int want;
  };
  const Case cases[] = {
      {1, 1},
      {3, 3},
      {0, 0},
      {-7, -7},
      // Wrapping would bring these back into 1..3.
      {(int64_t{1} << 32) + 2, std::numeric_limits<int>::max()},
      {-(int64_t{1} << 32) + 2, std::numeric_limits<int>::min()},
      {std::numeric_limits<int64_t>::max(), std::numeric_limits<int>::max()},
      {std::numeric_limits<int64_t>::min(), std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(views::stepperStep(c.in), c.want) << c.in;
}

}  // namespace
