#include "views/step_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "components/style_rules.h"
#include "layouts/centered.h"
#include "views/authorize.h"
#include "views/login.h"
#include "views/step_flow_test_util.h"
#include "views_assets.h"

namespace {

using ::attrOfTag;
using ::inOrder;
using ::unframe;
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

TEST(StepFrame, PageWithTheStepperInTheHeaderOnlyWhenGiven) {
  struct Case {
    const char* title;
    bool stepper;
  };
  const Case cases[] = {{"A <title>", true}, {"Sign In - Teyo", false}};
  for (const Case& c : cases) {
    const std::string got = render(
        views::StepFramePage(c.title, c.stepper ? kStepper : kit::Component(), kStep, kFooter));
    SCOPED_TRACE(std::string(c.title) + "\n" + got);
    // The card around the frame, the page script after it.
    const std::optional<std::string> framed =
        unframe(got, card(c.title, "<i>frame</i>"_html), "<i>frame</i>");
    ASSERT_TRUE(framed.has_value());
    const std::string& inner = *framed;
    const std::string header =
        R"(<div slot="header" id="stepper-container" hx-swap-oob:inherited="true"><ol>the stepper</ol></div>)";
    EXPECT_EQ(inner.starts_with(header), c.stepper) << inner;
    EXPECT_EQ(count(inner, "stepper-container"), c.stepper ? 1u : 0u);
    EXPECT_EQ(count(inner, R"(slot="header")"), c.stepper ? 1u : 0u);
    // The step, the busy spinner, the two announcers, then the footer.
    EXPECT_TRUE(inOrder(
        inner,
        {R"(<div id="step-content" class="step-content"><p>the step</p></div>)",
         R"(<div id="htmx-indicator" class="htmx-indicator"><wa-spinner></wa-spinner></div>)",
         R"(<div id="step-status" class="step-status" role="status"></div>)",
         R"(<div id="step-alert" class="step-alert" role="alert")"}))
        << inner;
    EXPECT_EQ(attrOfTag(inner, R"(id="step-alert")", "data-failure"),
              "Couldn't load the next step. Check your connection and try again.");
    EXPECT_TRUE(inner.ends_with(R"(<footer slot="footer"><p>the footer</p></footer>)")) << inner;
  }
}

TEST(StepFrame, FragmentEndsWithTheOutOfBandStepper) {
  EXPECT_EQ(
      render(views::StepFrameFragment(kStep, kStepper)),
      R"(<p>the step</p><div id="stepper-container" hx-swap-oob="innerHTML"><ol>the stepper</ol></div>)");
  EXPECT_EQ(render(views::StepFrameFragment(kStep, {})), "<p>the step</p>");
}

TEST(StepFrame, FlowStylesStartWithTheSharedRules) {
  const std::string got = render(views::stepFlowStyles(".flow-rule { color: red; }"_html));
  EXPECT_EQ(got.rfind("<style>", 0), 0u);
  EXPECT_EQ(count(got, "<style>"), 1u);
  // The flow's own rules come last, so that they may override the frame's.
  EXPECT_TRUE(got.ends_with(".flow-rule { color: red; }</style>"));
  EXPECT_EQ(
      style_rules::blockMisses(got, stepflowtest::flowStyles(".flow-rule { color: red; }"_html)),
      std::vector<std::string>{});
}

// The shared sheets against every flow page they come with: the approval
// view carries the indicator's rules, the three step flows both.
TEST(StepFrame, ClassesAndRulesAgree) {
  std::vector<std::string> steps;
  for (const auto& flow :
       {stepflowtest::welcomePages(), stepflowtest::loginPages(), stepflowtest::registerPages()}) {
    steps.insert(steps.end(), flow.begin(), flow.end());
  }
  std::vector<std::string> all = stepflowtest::authorizePages();
  all.insert(all.end(), steps.begin(), steps.end());
  EXPECT_EQ(
      style_rules::disagreements(style_rules::Sheet(views::assets::step_frame_css.view()), steps),
      std::vector<std::string>{});
  EXPECT_EQ(
      style_rules::disagreements(style_rules::Sheet(views::assets::indicator_css.view()), all),
      std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: the step announcer heard but
// not seen, and the focused heading's ring.
TEST(StepFrame, HiddenAnnouncerAndFocusRing) {
  EXPECT_EQ(style_rules::misses(
                views::assets::indicator_css.view(),
                {
                    {"", ".step-status", "position", "absolute"},
                    {"", ".step-status", "width", "1px"},
                    {"", ".step-status", "height", "1px"},
                    {"", ".step-status", "overflow", "hidden"},
                    {"", ".step-status", "clip-path", "inset(50%)"},
                    {"", ":is(#step-content, #auth-content) [tabindex=\"-1\"]:focus-visible",
                     "outline", "var(--wa-focus-ring)"},
                }),
            std::vector<std::string>{});
}

// Each inline script of the flows and the approval view is one whole script
// element: its file cannot end the element early or open a comment in it.
TEST(StepScripts, EachIsOneWholeScriptElement) {
  struct Case {
    std::string_view name;
    kit::Component script;
  };
  const Case cases[] = {
      {"sign-in step 1", views::loginStep1Scripts()},
      {"recovery", views::recoveryScripts()},
      {"approval tabs", views::tabScripts()},
      {"busy content", views::busyScripts()},
  };
  for (const Case& c : cases) {
    const std::string got = render(c.script);
    EXPECT_EQ(got.rfind("<script>", 0), 0u) << c.name;
    EXPECT_EQ(count(got, "</script"), 1u) << c.name;
    EXPECT_TRUE(got.ends_with("</script>")) << c.name;
    EXPECT_EQ(count(got, "<!--"), 0u) << c.name;
  }
  // The connected poll answer carries its timer script the same way.
  const std::string connected = render(views::QRStatusSuccess());
  EXPECT_EQ(count(connected, "<script>"), 1u);
  EXPECT_EQ(count(connected, "</script"), 1u);
  EXPECT_EQ(count(connected, "<!--"), 0u);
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
