/*
 * Renders the sign-in page and the bare step fragment, and compares both with text made by
 * rendering their inner components. Because the expected text is built that way, a change to a
 * step's wording does not break these tests, while a change to the frame's order or nesting does.
 * Both tests walk the same step keys through the same kind of state.
 */
#include "views/login_page.h"

#include <gtest/gtest.h>

#include <string>

#include "layouts/centered.h"
#include "views/login.h"
#include "views/step_flow_test_util.h"
#include "views/step_frame.h"

namespace {

using stepflowtest::contains;
using stepflowtest::count;
using stepflowtest::render;

// The last three keys name no step, so the frame is also checked around the fallback step.
const std::string_view kSteps[] = {"1",  "qr", "recovery",          "success",
                                   "QR", "",   "<script>x</script>"};

TEST(LoginPage, FrameWithoutHeaderAroundTheStepAndFooter) {
  for (std::string_view step : kSteps) {
    const models::LoginState state{std::string(step), "", ""};
    std::string got = render(views::LoginPage(state));
    EXPECT_EQ(got.rfind("<!DOCTYPE html>", 0), 0u) << step;
    EXPECT_TRUE(contains(got, "<title>Sign In - Teyo - Teyo Ovel Wallet</title>")) << step;
    // One unbroken string: anything written between the step, indicator, messages, footer and
    // scripts fails here.
    EXPECT_TRUE(contains(got, R"(<wa-card><div id="step-content" class="step-content">)" +
                                  render(views::LoginStepContent(state)) +
                                  R"(</div><div id="htmx-indicator" class="htmx-indicator">)"
                                  R"(<wa-spinner></wa-spinner></div>)" +
                                  render(views::stepFlowMessages()) + R"(<footer slot="footer">)" +
                                  render(views::LoginFooter()) + "</footer>" +
                                  render(views::busyScripts()) + "</wa-card>"))
        << step;
    EXPECT_EQ(count(got, R"(id="step-content")"), 1u) << step;
    EXPECT_EQ(count(got, R"(id="htmx-indicator")"), 1u) << step;
    EXPECT_EQ(count(got, "stepper-container"), 0u) << step;
    EXPECT_EQ(count(got, "onboarding-stepper"), 0u) << step;
    EXPECT_EQ(count(got, R"(slot="header")"), 0u) << step;
    EXPECT_FALSE(contains(got, "<script>x</script>")) << step;
  }
}

TEST(LoginStepWithOOB, OnlyTheStep) {
  for (std::string_view step : kSteps) {
    const models::LoginState state{std::string(step), "", ""};
    std::string got = render(views::LoginStepWithOOB(state));
    // Both sides would change together if the step itself gained frame parts, so the checks below
    // look for those directly.
    EXPECT_EQ(got, render(views::LoginStepContent(state))) << step;
    EXPECT_FALSE(got.empty()) << step;
    EXPECT_FALSE(contains(got, "stepper-container")) << step;
    EXPECT_FALSE(contains(got, "hx-swap-oob")) << step;
    EXPECT_FALSE(contains(got, R"(id="htmx-indicator")")) << step;
    EXPECT_FALSE(contains(got, "<footer")) << step;
  }
}

}  // namespace
