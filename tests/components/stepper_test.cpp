/*
 * Checks the onboarding stepper from its parts up to the whole: stylesheet, line, single item,
 * then the full component. The stylesheet is compared as parsed rules through style_rules, while
 * markup is compared as exact strings built by item() and styles(). The state of a step depends
 * only on its number against the current one: lower is completed, equal is active, higher is
 * pending.
 */
#include "components/stepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/style_rules.h"
#include "components_assets.h"

namespace {

using components::OnboardingStepper;
using components::stepperItem;
using components::stepperLine;
using components::stepperStyles;

// Steps are numbered from 1 in this order, so "Learn" is step 2.
constexpr std::string_view kThree[] = {"Welcome", "Learn", "Get Started"};

// The full stepper writes this block ahead of its markup, so whole-output comparisons start with
// it.
std::string styles() { return kit::renderToString(stepperStyles()); }

const std::string kCheck = R"(<wa-icon name="check" style="font-size: 14px;"></wa-icon>)";

// Expected markup of one step. Both inner and label go in as they are: inner may be the check
// icon's markup, and a label with special characters must be passed already escaped.
std::string item(int n, std::string_view cls, std::string_view inner, std::string_view label) {
  std::string s = R"(<div class="stepper-item)";
  // The space is added with the class, so a pending step gets exactly "stepper-item" with no
  // trailing blank.
  if (!cls.empty()) s += " " + std::string(cls);
  s += R"(" data-step=")" + std::to_string(n) + R"("><div class="stepper-number">)";
  s += std::string(inner) + R"(</div><span class="stepper-label">)" + std::string(label) +
       "</span></div>";
  return s;
}

TEST(StepperStyles, OneWholeBlockWithTheSheetsRules) {
  // Comparing against an empty list, rather than testing a flag, makes a failure print the
  // differing rules.
  EXPECT_EQ(style_rules::blockMisses(styles(), components::assets::stepper_css.view()),
            std::vector<std::string>{});
}

// Every state of every item and line, before the first step to past the last.
TEST(StepperStyles, ClassesAndRulesAgree) {
  std::vector<std::string> steppers;
  // With three labels, 0 leaves all steps pending and 4 completes them all. A single rendering
  // would not do: at step 1 nothing is completed yet, so the sheet's rules for that class would
  // look unused.
  for (int step = 0; step <= 4; ++step) {
    steppers.push_back(kit::renderToString(OnboardingStepper(step, kThree)));
  }
  // The dots are a second form of progress no view writes yet.
  EXPECT_EQ(style_rules::disagreements(style_rules::Sheet(components::assets::stepper_css.view()),
                                       steppers, {"progress-dots", "progress-dot"}),
            std::vector<std::string>{});
}

// The rules a reader needs whatever the layout: the current step's number and
// label in colours that keep their contrast, and labels only where they fit.
TEST(StepperStyles, ReadableCurrentStepAndLabelsWhereTheyFit) {
  // Sheet stores rules by media text and selector, so the label's "none" and "block" are separate
  // entries and do not override each other. The media text and the values must match the sheet's
  // spelling, inner spaces included.
  EXPECT_EQ(
      style_rules::misses(
          components::assets::stepper_css.view(),
          {
              {"", ".stepper-item.active .stepper-number", "color", "var(--wa-color-neutral-05)"},
              {"", ".stepper-item.active .stepper-label", "color",
               "light-dark(color-mix(in oklab, var(--wa-color-primary), black 45%), "
               "var(--wa-color-primary))"},
              {"", ".stepper-label", "display", "none"},
              {"@media (min-width: 480px)", ".stepper-label", "display", "block"},
          }),
      std::vector<std::string>{});
}

TEST(StepperLine, CompletedFlag) {
  EXPECT_EQ(kit::renderToString(stepperLine(false)), R"(<div class="stepper-line"></div>)");
  EXPECT_EQ(kit::renderToString(stepperLine(true)),
            R"(<div class="stepper-line completed"></div>)");
}

TEST(StepperItem, StatesByNumber) {
  struct Case {
    int stepNum, current;
    std::string want;
  };
  // The step stays at 2 while the current one moves around it. A completed step shows the icon in
  // place of its number but keeps the number in data-step; 0 and -5 count simply as lower than any
  // step.
  const Case cases[] = {
      {2, 1, item(2, "", "2", "Learn")},
      {2, 2, item(2, "active", "2", "Learn")},
      {2, 3, item(2, "completed", kCheck, "Learn")},
      {2, 0, item(2, "", "2", "Learn")},
      {2, -5, item(2, "", "2", "Learn")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::renderToString(stepperItem(c.stepNum, "Learn", c.current)), c.want)
        << "step " << c.stepNum << " at current " << c.current;
  }
}

TEST(StepperItem, LabelIsEscaped) {
  EXPECT_EQ(kit::renderToString(stepperItem(1, R"(<script>alert(1)</script>" onmouseover=")", 1)),
            item(1, "active", "1", "&lt;script&gt;alert(1)&lt;/script&gt;&#34; onmouseover=&#34;"));
}

TEST(OnboardingStepper, ThreeLabelsAtEveryCurrentStep) {
  auto line = [](bool done) { return kit::renderToString(stepperLine(done)); };
  struct Case {
    int current;
    std::string body;
  };
  // A line is completed when the step before it is: at current 2 the first line is done and the
  // second is not. A space follows each item, and the last item has no line after it.
  const Case cases[] = {
      {0, item(1, "", "1", "Welcome") + " " + line(false) + item(2, "", "2", "Learn") + " " +
              line(false) + item(3, "", "3", "Get Started") + " "},
      {1, item(1, "active", "1", "Welcome") + " " + line(false) + item(2, "", "2", "Learn") + " " +
              line(false) + item(3, "", "3", "Get Started") + " "},
      {2, item(1, "completed", kCheck, "Welcome") + " " + line(true) +
              item(2, "active", "2", "Learn") + " " + line(false) +
              item(3, "", "3", "Get Started") + " "},
      {3, item(1, "completed", kCheck, "Welcome") + " " + line(true) +
              item(2, "completed", kCheck, "Learn") + " " + line(true) +
              item(3, "active", "3", "Get Started") + " "},
      {4, item(1, "completed", kCheck, "Welcome") + " " + line(true) +
              item(2, "completed", kCheck, "Learn") + " " + line(true) +
              item(3, "completed", kCheck, "Get Started") + " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::renderToString(OnboardingStepper(c.current, kThree)),
              styles() + R"(<div class="onboarding-stepper">)" + c.body + "</div>")
        << "current step " << c.current;
  }
}

TEST(OnboardingStepper, OneLabelHasNoLine) {
  constexpr std::string_view one[] = {"Only"};
  // The space after the item stays even though no line follows.
  EXPECT_EQ(kit::renderToString(OnboardingStepper(1, one)),
            styles() + R"(<div class="onboarding-stepper">)" + item(1, "active", "1", "Only") +
                " </div>");
}

TEST(OnboardingStepper, NoLabelsGivesStylesAndAnEmptyStepper) {
  // The current step of 2 lies past the end of an empty list and must have no effect.
  EXPECT_EQ(kit::renderToString(OnboardingStepper(2, {})),
            styles() + R"(<div class="onboarding-stepper"></div>)");
}

TEST(OnboardingStepper, HostileLabelsAreText) {
  const std::vector<std::string_view> labels = {"<b>", R"(" onmouseover="x)"};
  std::string got = kit::renderToString(OnboardingStepper(1, labels));
  EXPECT_NE(got.find(R"(<span class="stepper-label">&lt;b&gt;</span>)"), std::string::npos);
  EXPECT_NE(got.find(R"(<span class="stepper-label">&#34; onmouseover=&#34;x</span>)"),
            std::string::npos);
  EXPECT_EQ(got.find("<b>"), std::string::npos);
}

TEST(OnboardingStepper, CancelledContextWritesNothing) {
  ctx::CancelState state;
  const ctx::Context cancelled = ctx::Context::background().withCancel(state);
  state.cancel();
  std::string out;
  // Cancelling comes before rendering, so not even the style block may be written; the call still
  // returns true.
  EXPECT_TRUE(kit::render(OnboardingStepper(1, kThree), out, cancelled));
  EXPECT_EQ(out, "");
}

}  // namespace
