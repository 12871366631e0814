// The welcome routes: the landing page, the catch-all and the step moves.
#include "views/welcome.h"

#include <gtest/gtest.h>

#include <string>

#include "handlers/routes.h"
#include "handlers/step_flow_request.h"
#include "handlers/step_param.h"
#include "kit/kit.h"

namespace {

using stepflowtest::HX;
using stepflowtest::kHTML;
using stepflowtest::Routed;

// Expected answers come from the views themselves, so a change of markup needs no change here.
std::string page(int step) { return kit::renderToString(views::WelcomePage(step)); }
std::string fragment(int step) { return kit::renderToString(views::WelcomeStepWithStepper(step)); }

TEST(ParseStepNumber, SignedDecimalInOneToThreeElseOne) {
  struct Case {
    std::string_view in;
    int want;
  };
  // One sign and any number of leading zeros are allowed, but the rest must be ASCII digits to the
  // end: spaces, a second sign, hex, fractions, exponents and the full-width digit all give 1.
  // 4294967298 is 2^32 + 2 and would pass as 2 if it were narrowed to 32 bits before the range
  // check.
  const Case cases[] = {
      {"1", 1},
      {"2", 2},
      {"3", 3},
      {"02", 2},
      {"0003", 3},
      {"+2", 2},
      {"+03", 3},
      {"0", 1},
      {"4", 1},
      {"-2", 1},
      {"-0", 1},
      {"", 1},
      {"+", 1},
      {"-", 1},
      {"++2", 1},
      {"+-2", 1},
      {"--2", 1},
      {" 2", 1},
      {"2 ", 1},
      {"2a", 1},
      {"two", 1},
      {"abc", 1},
      {"0x2", 1},
      {"2.0", 1},
      {"1e0", 1},
      {"３", 1},
      {"<script>", 1},
      {"99999999999999999999", 1},
      {"-99999999999999999999", 1},
      {"9223372036854775807", 1},
      {"4294967298", 1},
      {"000000000000000000000000000002", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handlers::parseStepNumber(c.in), c.want) << "got step for \"" << c.in << "\"";
  }
}

TEST(WelcomeRoutes, WholeDocumentAtStepOne) {
  struct Case {
    std::string_view target;
    HX hx;
  };
  // Paths without a GET route of their own, such as "/nope" or a step path with a trailing slash,
  // get the landing page with status 200, not a 404. HX-Request doesn't turn any of these into a
  // fragment.
  const Case cases[] = {
      {"/", HX::kAbsent},
      {"/welcome", HX::kAbsent},
      {"/nope", HX::kAbsent},
      {"/welcome/step/2/", HX::kAbsent},
      {"/welcome/step/", HX::kTrue},
      {"/welcome/qr-scanner", HX::kTrue},
      {"/connections", HX::kAbsent},
      {"/favicon.ico", HX::kAbsent},
      {"/register/verify-code", HX::kAbsent},
      {"/welcome", HX::kTrue},
      {"/", HX::kTrue},
  };
  const std::string want = page(1);
  for (const Case& c : cases) {
    Routed got("GET", c.target, c.hx);
    EXPECT_EQ(got.w.status(), 200) << c.target;
    EXPECT_EQ(got.contentType(), kHTML) << c.target;
    EXPECT_EQ(got.body(), want) << c.target;
  }
}

TEST(WelcomeRoutes, StepSegmentsForHtmx) {
  struct Case {
    std::string_view segment;
    int want;
  };
  // "%2B2" gives 2 because the segment is percent-decoded to "+2" before it is parsed.
  const Case cases[] = {
      {"1", 1},
      {"2", 2},
      {"3", 3},
      {"02", 2},
      {"+2", 2},
      {"%2B2", 2},
      {"0", 1},
      {"4", 1},
      {"-2", 1},
      {"abc", 1},
      {"two", 1},
      {"99999999999999999999", 1},
      {"%3Cscript%3E", 1},
  };
  for (const Case& c : cases) {
    const std::string target = "/welcome/step/" + std::string(c.segment);
    Routed got("GET", target, HX::kTrue);
    EXPECT_EQ(got.w.status(), 200) << target;
    EXPECT_EQ(got.contentType(), kHTML) << target;
    EXPECT_EQ(got.body(), fragment(c.want)) << target;
    EXPECT_EQ(got.body().rfind("<style>", 0), 0u) << target;
    // Besides the step, the fragment carries an out-of-band part: htmx puts its content into the
    // element with the id stepper-container, wherever the main target is.
    EXPECT_NE(got.body().find(R"(<div id="stepper-container" hx-swap-oob="innerHTML">)"),
              std::string_view::npos);
  }
}

TEST(WelcomeRoutes, StepWithoutTheExactHeaderIsThePage) {
  // kOther sends "True", which must count as no htmx request because the value is compared
  // exactly.
  for (HX hx : {HX::kAbsent, HX::kOther}) {
    Routed got("GET", "/welcome/step/2", hx);
    EXPECT_EQ(got.w.status(), 200);
    EXPECT_EQ(got.contentType(), kHTML);
    EXPECT_EQ(got.body(), page(2));
  }
  // The fallback to step 1 holds for the whole page as well as for the fragment.
  Routed bad("GET", "/welcome/step/9", HX::kAbsent);
  EXPECT_EQ(bad.body(), page(1));
}

TEST(WelcomeRoutes, OtherMethods) {
  struct Case {
    std::string_view method, target, allow;
  };
  // The catch-all takes GET and HEAD only, so PUT on an unknown path is answered with 405 rather
  // than 404.
  const Case cases[] = {
      {"POST", "/welcome", "GET, HEAD"},
      {"POST", "/", "GET, HEAD"},
      {"DELETE", "/welcome/step/2", "GET, HEAD"},
      {"PUT", "/nope", "GET, HEAD"},
  };
  for (const Case& c : cases) {
    Routed got(c.method, c.target, HX::kAbsent);
    EXPECT_EQ(got.w.status(), 405) << c.method << " " << c.target;
    EXPECT_EQ(got.w.header().get("Allow"), c.allow) << c.method << " " << c.target;
    EXPECT_EQ(got.body(), "Method Not Allowed\n");
  }
}

TEST(WelcomeHandlers, CancelledContextLeavesAnEmptyAnswer) {
  ctx::CancelState state;
  const ctx::Context cancelled = ctx::Context::background().withCancel(state);
  state.cancel();
  // The handlers are called directly, without the route table, so the "step" path value has to be
  // set by hand. The request gets the context's address, which is why the context is declared
  // outside the loop and outlives each call.
  for (auto handler : {handlers::handleWelcome, handlers::handleWelcomeStep}) {
    http::ResponseWriter w;
    http::Request r;
    stepflowtest::fill(r, "GET", "/welcome/step/2", HX::kTrue);
    r.setPathValue("step", "2");
    r.setContext(&cancelled);
    handler(w, r);
    w.finish();
    // Nothing is rendered once the context is cancelled, and the status still reads 200.
    EXPECT_EQ(w.status(), 200);
    EXPECT_EQ(w.bodyView(), "");
  }
}

}  // namespace
