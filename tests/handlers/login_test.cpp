// The sign-in routes: the page, the step moves and the QR status polls.
#include "views/login.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "handlers/routes.h"
#include "handlers/sign_in_checks.h"
#include "handlers/step_flow_request.h"
#include "kit/kit.h"
#include "text_search.h"
#include "views/login_page.h"
#include "views/welcome.h"

namespace {

using stepflowtest::HX;
using stepflowtest::kHTML;
using stepflowtest::Routed;

// The status polls answer with this type although their body is a rendered view; the pages and
// steps use kHTML.
constexpr std::string_view kText = "text/plain; charset=utf-8";

models::LoginState state(std::string_view step) { return {std::string(step), "", ""}; }
std::string page(std::string_view step) {
  const models::LoginState s = state(step);
  return kit::renderToString(views::LoginPage(s));
}
std::string fragment(std::string_view step) {
  const models::LoginState s = state(step);
  return kit::renderToString(views::LoginStepWithOOB(s));
}
// Rendered once, on first use. Initialising a function's static is thread-safe in C++, so the
// polling threads below may call this and connected() at the same time.
const std::string& waiting() {
  static const std::string s = kit::renderToString(views::QRStatusWaiting());
  return s;
}
const std::string& connected() {
  static const std::string s = kit::renderToString(views::QRStatusSuccess());
  return s;
}

// One poll straight through the handler, as the server completes it.
std::string poll() {
  http::ResponseWriter w;
  http::Request r;
  stepflowtest::fill(r, "GET", "/login/qr-status", HX::kTrue);
  handlers::handleLoginQRStatus(w, r);
  w.finish();
  // Copied into a string because the view refers to the response, which is gone once this returns.
  return std::string(w.bodyView());
}

// The page ignores the htmx header: both requests must give the same whole page.
TEST(LoginRoutes, PageWithFooterAndNoStepper) {
  for (HX hx : {HX::kAbsent, HX::kTrue}) {
    Routed got("GET", "/login", hx);
    EXPECT_EQ(got.w.status(), 200);
    EXPECT_EQ(got.contentType(), kHTML);
    EXPECT_EQ(got.body(), page("1"));
    EXPECT_TRUE(contains(got.body(), "<title>Sign In - Teyo - "));
    EXPECT_TRUE(contains(got.body(), "Don't have an account?"));
    EXPECT_TRUE(contains(got.body(), "Welcome Back"));
    EXPECT_FALSE(contains(got.body(), "stepper"));
    EXPECT_FALSE(contains(got.body(), R"(slot="header")"));
  }
}

// The fragment must leave out what belongs to the page around it, such as the footer and the
// doctype. Any header value other than the exact one gets the whole page.
TEST(LoginRoutes, QRStepAsFragmentOnlyForTheExactHeader) {
  Routed frag("GET", "/login/step/qr", HX::kTrue);
  EXPECT_EQ(frag.w.status(), 200);
  EXPECT_EQ(frag.contentType(), kHTML);
  EXPECT_EQ(frag.body(), fragment("qr"));
  EXPECT_EQ(frag.body().rfind("<style", 0), 0u);
  EXPECT_TRUE(contains(frag.body(), R"(id="qr-status")"));
  EXPECT_FALSE(contains(frag.body(), "Don't have an account?"));
  EXPECT_FALSE(contains(frag.body(), "stepper-container"));
  EXPECT_FALSE(contains(frag.body(), "<!DOCTYPE"));

  for (HX hx : {HX::kAbsent, HX::kOther}) {
    Routed whole("GET", "/login/step/qr", hx);
    EXPECT_EQ(whole.contentType(), kHTML);
    EXPECT_EQ(whole.body(), page("qr"));
    EXPECT_TRUE(contains(whole.body(), R"(id="qr-status")"));
    EXPECT_TRUE(contains(whole.body(), "Don't have an account?"));
  }
}

// The segment is decoded once and then compared exactly. "%71r" becomes "qr" and matches, while
// "QR" and "qr%20", which decodes to "qr " with a space, are unknown and fall back to step 1.
TEST(LoginRoutes, StepKeyIsTheRawDecodedSegment) {
  struct Case {
    std::string_view target;
    std::string want;
  };
  const Case cases[] = {
      {"/login/step/QR", fragment("1")},
      {"/login/step/2", fragment("1")},
      {"/login/step/%71r", fragment("qr")},
      {"/login/step/recovery", fragment("recovery")},
      {"/login/step/success", fragment("success")},
      {"/login/step/1", fragment("1")},
      {"/login/step/%3Cscript%3E", fragment("1")},
      {"/login/step/qr%20", fragment("1")},
  };
  for (const Case& c : cases) {
    Routed got("GET", c.target, HX::kTrue);
    EXPECT_EQ(got.w.status(), 200) << c.target;
    EXPECT_EQ(got.contentType(), kHTML) << c.target;
    EXPECT_EQ(got.body(), c.want) << c.target;
    EXPECT_FALSE(contains(got.body(), "<script>alert")) << c.target;
  }
  // An empty last segment is no step: the catch-all answers the welcome page.
  Routed empty("GET", "/login/step/", HX::kTrue);
  EXPECT_EQ(empty.body(), kit::renderToString(views::WelcomePage(1)));
}

// The route table never delivers an empty step, since "/login/step/" goes to the catch-all, so
// this case is reached by calling the handler directly.
TEST(LoginHandlers, EmptyStepValueMeansStepOne) {
  http::ResponseWriter w;
  http::Request r;
  stepflowtest::fill(r, "GET", "/login/step/x", HX::kTrue);
  handlers::handleLoginStep(w, r);
  EXPECT_EQ(w.bodyView(), fragment("1"));
}

TEST(QRStatusRoute, FreshCounterWaitsTwiceThenConnects) {
  // The counter is shared by the whole process, so it has to be reset or polls made by other tests
  // would shift the sequence.
  handlers::qrPollCount = 0;
  const std::string want[] = {waiting(), waiting(), connected(), waiting(), waiting(), connected()};
  for (int i = 0; i < 6; ++i) {
    Routed got("GET", "/login/qr-status", HX::kTrue);
    EXPECT_EQ(got.w.status(), 200) << "poll " << i + 1;
    EXPECT_EQ(got.contentType(), kText) << "poll " << i + 1;
    EXPECT_EQ(got.body(), want[i]) << "poll " << i + 1;
  }
  EXPECT_TRUE(contains(connected(), "Phone connected!"));
  EXPECT_TRUE(contains(waiting(), "Waiting for your phone..."));
}

TEST(QRStatusRoute, OtherMethodsAreRefusedWithoutCounting) {
  // One poll counts as done. If the three refused requests were counted, the counter would read 4.
  // As they are not, the next poll is the second and waits, and the one after it is the third and
  // connects.
  handlers::qrPollCount = 1;
  for (std::string_view method : {"POST", "DELETE", "PUT"}) {
    Routed got(method, "/login/qr-status", HX::kTrue);
    EXPECT_EQ(got.w.status(), 405) << method;
    EXPECT_EQ(got.w.header().get("Allow"), "GET, HEAD") << method;
    EXPECT_EQ(got.body(), "Method Not Allowed\n") << method;
  }
  EXPECT_EQ(handlers::qrPollCount.load(), 1);
  EXPECT_EQ(poll(), waiting());
  EXPECT_EQ(poll(), connected());
}

TEST(QRStatusRoute, ConcurrentPollsSucceedExactlyEveryThirdTime) {
  // Poll up to a connected answer, so the count starts from a known place.
  handlers::qrPollCount = 0;
  while (poll() != connected()) {
  }
  constexpr int kThreads = 16;
  // A multiple of three, so exactly 1000 polls must connect and the cycle ends where it began. The
  // closing polls can then expect waiting, waiting, connected.
  constexpr int kPolls = 3000;
  std::atomic<int> next{0};
  std::atomic<int> connectedCount{0};
  std::atomic<int> strange{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // fetch_add returns the old value, so the tickets 0 to 2999 are each used for one poll,
      // however the threads interleave. Each of the 16 threads takes one more ticket to find out
      // that it is finished.
      while (next.fetch_add(1) < kPolls) {
        const std::string body = poll();
        if (body == connected()) {
          connectedCount.fetch_add(1);
        } else if (body != waiting()) {
          // Counts bodies that match neither answer, such as a torn or mixed one, which the
          // connected total alone would not reveal.
          strange.fetch_add(1);
        }
      }
    });
  }
  // The threads use the counters by reference, so all must have ended before the totals are read.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(connectedCount.load(), kPolls / 3);
  EXPECT_EQ(strange.load(), 0);
  EXPECT_EQ(poll(), waiting());
  EXPECT_EQ(poll(), waiting());
  EXPECT_EQ(poll(), connected());
}

// The poll handler runs here as well. The tests that check the poll sequence set the counter
// themselves first, so whatever this one leaves in it does not disturb them.
TEST(LoginHandlers, CancelledContextLeavesAnEmptyAnswer) {
  signintest::expectCancelledAnswersEmpty(
      {handlers::handleLogin, handlers::handleLoginStep, handlers::handleLoginQRStatus}, "GET",
      "/login/step/qr", "", "qr");
}

}  // namespace
