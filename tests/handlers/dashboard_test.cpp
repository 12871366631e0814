// The dashboard route: the whole page for a browser load, the content
// fragment for an htmx request, the tab from the query.
#include "views/dashboard.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "handlers/routes.h"
#include "handlers/step_flow_request.h"
#include "kit/kit.h"
#include "models/dashboard.h"

namespace {

using stepflowtest::HX;
using stepflowtest::kHTML;
using stepflowtest::Routed;

// Both helpers render from a fresh DefaultDashboardData, so the comparisons hold only while that
// function returns the same data on each call.
std::string page(std::string_view tab) {
  return kit::renderToString(views::DashboardPage(models::DefaultDashboardData(), tab));
}
std::string fragment(std::string_view tab) {
  return kit::renderToString(views::DashboardContent(models::DefaultDashboardData(), tab));
}

// Calls the handler directly, as the route table would.
struct Direct {
  // Kept as a member so that a test can read status, headers and body after the constructor has
  // run the handler. The body is read as a view, so use it while this object lives.
  http::ResponseWriter w;
  http::Request r;
  // The request must be filled before the handler reads it, and the response finished before a
  // test looks at it.
  Direct(std::string_view target, HX hx) {
    stepflowtest::fill(r, "GET", target, hx);
    handlers::handleDashboard(w, r);
    w.finish();
  }
};

// Only a missing or empty tab becomes overview; other values reach the view unchanged. Both
// "tokens%20" and "tokens+" decode to "tokens " with a trailing space, which is a different tab
// from "tokens".
TEST(DashboardHandler, TabFromTheQueryAndFormFromTheHeader) {
  struct Case {
    std::string_view target;
    HX hx;
    std::string_view tab;  // the tab the answer is rendered for
    // True when the whole page is expected, which is the case unless the header is exactly "true".
    bool page;
  } cases[] = {
      {"/dashboard", HX::kAbsent, "overview", true},
      {"/dashboard?tab=", HX::kAbsent, "overview", true},
      {"/dashboard?tab=overview", HX::kAbsent, "overview", true},
      {"/dashboard?tab=tokens", HX::kAbsent, "tokens", true},
      {"/dashboard?tab=activity", HX::kAbsent, "activity", true},
      {"/dashboard?tab=tokens", HX::kOther, "tokens", true},  // "True" is not "true"
      {"/dashboard", HX::kTrue, "overview", false},
      {"/dashboard?tab=", HX::kTrue, "overview", false},
      {"/dashboard?tab=tokens", HX::kTrue, "tokens", false},
      {"/dashboard?tab=transactions", HX::kTrue, "transactions", false},
      {"/dashboard?tab=nfts", HX::kTrue, "nfts", false},
      {"/dashboard?tab=activity", HX::kTrue, "activity", false},
      {"/dashboard?tab=nfts&tab=tokens", HX::kTrue, "nfts", false},  // the first value counts
      {"/dashboard?other=1&tab=nfts", HX::kTrue, "nfts", false},
      {"/dashboard?tab=Overview", HX::kTrue, "Overview", false},
      {"/dashboard?tab=tokens%20", HX::kTrue, "tokens ", false},
      {"/dashboard?tab=tokens+", HX::kTrue, "tokens ", false},
      {"/dashboard?tab=settings", HX::kAbsent, "settings", true},
  };
  for (const Case& c : cases) {
    Direct d(c.target, c.hx);
    EXPECT_EQ(d.w.status(), 200) << c.target;
    EXPECT_EQ(d.w.header().get("Content-Type"), kHTML) << c.target;
    // The field c.page picks the form and the function page() renders it; the shared name does not
    // clash because the field is reached through c.
    EXPECT_EQ(d.w.bodyView(), c.page ? page(c.tab) : fragment(c.tab)) << c.target;
  }
}

// The table test would accept any markup the view renders for an unknown tab. This one fixes it as
// a literal, which also shows that the tab value is not echoed in the fragment.
TEST(DashboardHandler, UnknownTabFragmentIsTheBareContentElement) {
  for (std::string_view target :
       {"/dashboard?tab=Overview", "/dashboard?tab=tokens%20", "/dashboard?tab=settings",
        "/dashboard?tab=%3Cscript%3Ealert(1)%3C%2Fscript%3E"}) {
    Routed got("GET", target, HX::kTrue);
    EXPECT_EQ(got.w.status(), 200) << target;
    EXPECT_EQ(got.contentType(), kHTML) << target;
    EXPECT_EQ(got.body(), R"(<div id="dashboard-content"></div>)") << target;
  }
}

// The value decodes to a quote and ">" followed by a script element, which would close an
// attribute and start markup if it were written out as it is.
TEST(DashboardHandler, HostileTabInTheWholePageIsEscaped) {
  Routed got("GET", "/dashboard?tab=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E", HX::kAbsent);
  EXPECT_EQ(got.w.status(), 200);
  EXPECT_TRUE(got.body().starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(got.body().find("<script>alert(1)"), std::string_view::npos);
  // An unknown tab leaves the content element empty in the whole page too.
  EXPECT_NE(got.body().find(R"(<div id="dashboard-content"></div>)"), std::string_view::npos);
}

// Direct skips routing, so these requests go through the route table to show that the address
// leads to the handler with query and header intact.
TEST(DashboardRoutes, ServedThroughTheRouteTable) {
  Routed full("GET", "/dashboard?tab=tokens", HX::kAbsent);
  EXPECT_EQ(full.w.status(), 200);
  EXPECT_EQ(full.contentType(), kHTML);
  EXPECT_EQ(full.body(), page("tokens"));

  Routed part("GET", "/dashboard?tab=tokens", HX::kTrue);
  EXPECT_EQ(part.w.status(), 200);
  EXPECT_EQ(part.contentType(), kHTML);
  EXPECT_EQ(part.body(), fragment("tokens"));

  // For HEAD only the status and type are compared; the body is left out of the check.
  Routed head("HEAD", "/dashboard", HX::kAbsent);
  EXPECT_EQ(head.w.status(), 200);
  EXPECT_EQ(head.contentType(), kHTML);
}

TEST(DashboardRoutes, OtherMethodsAreNotAllowed) {
  for (std::string_view method : {"POST", "PUT", "DELETE", "PATCH"}) {
    Routed got(method, "/dashboard", HX::kTrue);
    EXPECT_EQ(got.w.status(), 405) << method;
    EXPECT_EQ(got.w.header().get("Allow"), "GET, HEAD") << method;
    EXPECT_EQ(got.body(), "Method Not Allowed\n") << method;
  }
}

TEST(DashboardHandler, CancelledContextLeavesAnEmptyAnswer) {
  ctx::CancelState state;
  const ctx::Context cancelled = ctx::Context::background().withCancel(state);
  // Cancelled before any handler runs. The requests hold only a pointer to the context, so the
  // context and its state are declared outside the loop and outlive them.
  state.cancel();
  for (HX hx : {HX::kAbsent, HX::kTrue}) {
    http::ResponseWriter w;
    http::Request r;
    stepflowtest::fill(r, "GET", "/dashboard?tab=tokens", hx);
    r.setContext(&cancelled);
    handlers::handleDashboard(w, r);
    w.finish();
    // The status stays 200: a cancelled rendering leaves the body empty and does not turn into an
    // error answer.
    EXPECT_EQ(w.status(), 200);
    EXPECT_EQ(w.bodyView(), "");
  }
}

}  // namespace
