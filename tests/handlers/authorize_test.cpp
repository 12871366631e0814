// The approval routes: the request page and its two answers.
#include "views/authorize.h"

#include <gtest/gtest.h>

#include <string>

#include "handlers/routes.h"
#include "handlers/sign_in_checks.h"
#include "handlers/step_flow_request.h"
#include "kit/json.h"
#include "kit/kit.h"
#include "models/auth.h"
#include "text_search.h"
#include "views/approve_vals.h"
#include "views/welcome.h"

namespace {

using signintest::Answer;
using stepflowtest::HX;
using stepflowtest::kHTML;

// Expected bodies come from the same view the route uses, so comparing them tests which kind the
// handler chose and whether it sent the whole page, not the markup itself.
std::string page(std::string_view kind) {
  const models::AuthRequest req = models::DefaultAuthRequest(kind);
  return kit::renderToString(views::AuthorizePage(req));
}
std::string approved(std::string_view kind) {
  return kit::renderToString(views::AuthResultSuccess(kind));
}

using approvaltest::approveVals;

// Each query is sent with and without the htmx header and must give the same whole page both
// times.
TEST(AuthorizeRoute, TabAndLabelByKindAlwaysTheWholePage) {
  struct Case {
    std::string_view query;
    std::string_view kind;
    // A kind that matches no tab is still kept as the type. With ?type=Sign the kind stays "Sign",
    // no tab is active and the label falls back to Allow.
    std::string_view activeTab;  // empty: none
    std::string_view label;
  };
  // A missing and an empty type both mean connect, case matters, and the first of two values
  // counts.
  const Case cases[] = {
      {"", "connect", "connect", "Allow"},
      {"?type=", "connect", "connect", "Allow"},
      {"?type=sign", "sign", "sign", "Sign"},
      {"?type=transaction", "transaction", "transaction", "Confirm"},
      {"?type=Sign", "Sign", "", "Allow"},
      {"?type=sign&type=transaction", "sign", "sign", "Sign"},
  };
  for (const Case& c : cases) {
    for (HX hx : {HX::kAbsent, HX::kTrue}) {
      const std::string target = "/authorize" + std::string(c.query);
      Answer got("GET", target, hx);
      EXPECT_EQ(got.w.status(), 200) << target;
      EXPECT_EQ(got.contentType(), kHTML) << target;
      EXPECT_EQ(got.body(), page(c.kind)) << target;
      // Searching backwards from position 0 can only match at the very start, so a result of 0
      // means the body begins with the doctype.
      EXPECT_EQ(got.body().rfind("<!DOCTYPE html>", 0), 0u) << target;
      EXPECT_TRUE(contains(got.body(), "<title>Authorize - Teyo - ")) << target;
      for (std::string_view tab : {"connect", "sign", "transaction"}) {
        // Comparing two booleans checks both directions: the chosen tab must carry the active mark
        // and the other two must lack it.
        EXPECT_EQ(contains(got.body(), R"(<wa-tab panel=")" + std::string(tab) + R"(" active>)"),
                  tab == c.activeTab)
            << target << " tab " << tab;
        EXPECT_TRUE(contains(got.body(), R"(<wa-tab-panel name=")" + std::string(tab) + R"(">)"))
            << target << " panel " << tab;
      }
      EXPECT_TRUE(contains(got.body(), R"(<wa-icon slot="start" name="check"></wa-icon> )" +
                                           std::string(c.label) + "</wa-button>"))
          << target;
      kit::Json want = {{"type", c.kind}};
      EXPECT_EQ(approveVals(got.body()), want.dump()) << target;
    }
  }
}

// Each value has to survive as an ordinary string inside the JSON object, and that object has to
// survive inside the page.
TEST(AuthorizeRoute, HostileKindsStayInsideEncodedJSON) {
  struct Case {
    std::string_view query;
    std::string_view json;
  };
  const Case cases[] = {
      {"%22", R"({"type":"\""})"},
      {"%5C", R"({"type":"\\"})"},
      {"%3C/script%3E", R"({"type":"\u003c/script\u003e"})"},
      {"%E2%80%A8", R"({"type":"\u2028"})"},
      {"%FF", "{\"type\":\"\xEF\xBF\xBD\"}"},
      {"js:x", R"({"type":"js:x"})"},
      {"%22%20onmouseover=%22x", R"({"type":"\" onmouseover=\"x"})"},
  };
  for (const Case& c : cases) {
    const std::string target = "/authorize?type=" + std::string(c.query);
    Answer got("GET", target, HX::kAbsent);
    EXPECT_EQ(got.w.status(), 200) << target;
    const std::string vals = approveVals(got.body());
    // The text must start with the object's brace whatever the kind is, so "js:x" can never stand
    // at its front.
    EXPECT_EQ(vals.rfind("{", 0), 0u) << target;
    EXPECT_EQ(vals, c.json) << target;
    // Parsing the text as well guards against a mistake in the expected strings of the table.
    EXPECT_TRUE(kit::Json::accept(vals)) << target;
    // Nothing of the value escapes the attribute or becomes markup.
    EXPECT_FALSE(contains(got.body(), "</script>\"")) << target;
    EXPECT_FALSE(contains(got.body(), "\" onmouseover")) << target;
  }
}

TEST(ApproveRoute, FormValueTypeBodyBeforeQuery) {
  // The boundary in the body has to match the one in the contentType column, and the line ends
  // have to be CRLF, or no part is found.
  const std::string multipart =
      "--XyZ\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\n"
      "transaction\r\n--XyZ--\r\n";
  // The first part is complete before the damage, since a second part opens and then ends without
  // headers or a closing boundary. Its value "sign" can therefore still be read.
  const std::string brokenMultipart =
      "--XyZ\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nsign\r\n--XyZ\r\nbroken";
  struct Case {
    std::string_view name, target, body, contentType, kind;
  };
  // Presence in the body decides, not content. With ?type=transaction and a body of "type=", the
  // empty body value hides the query and then falls back to connect. In "type=transaction&x=%zz"
  // the bad escape spoils only the second pair.
  const Case cases[] = {
      {"url-encoded sign", "/authorize/approve", "type=sign", "", "sign"},
      {"multipart transaction", "/authorize/approve", multipart,
       "multipart/form-data; boundary=XyZ", "transaction"},
      {"no body", "/authorize/approve", "", "", "connect"},
      {"query only", "/authorize/approve?type=transaction", "", "", "transaction"},
      {"body before query", "/authorize/approve?type=transaction", "type=sign", "", "sign"},
      {"empty body value is the first value", "/authorize/approve?type=transaction", "type=", "",
       "connect"},
      {"empty everywhere", "/authorize/approve?type=", "type=", "", "connect"},
      {"first body value", "/authorize/approve", "type=sign&type=transaction", "", "sign"},
      {"broken url-encoded keeps what was read", "/authorize/approve", "type=transaction&x=%zz", "",
       "transaction"},
      {"broken multipart keeps what was read", "/authorize/approve", brokenMultipart,
       "multipart/form-data; boundary=XyZ", "sign"},
      {"other kind", "/authorize/approve", "type=%3Cscript%3E", "", "<script>"},
  };
  for (const Case& c : cases) {
    Answer got("POST", c.target, HX::kTrue, c.body, c.contentType);
    EXPECT_EQ(got.w.status(), 200) << c.name;
    EXPECT_EQ(got.contentType(), kHTML) << c.name;
    EXPECT_EQ(got.body(), approved(c.kind)) << c.name;
  }
  // The loop compares the answer with the view's own output, so it would not notice wrong wording
  // in the view. These checks pin the text for each kind.
  EXPECT_TRUE(contains(approved("sign"), ">Signed</span>"));
  EXPECT_TRUE(contains(approved("transaction"), ">Sent</span>"));
  EXPECT_TRUE(contains(approved("transaction"), "Transaction ID: 0x8f4a2b1c..."));
  EXPECT_TRUE(contains(approved("connect"), ">Connected</span>"));
  // The kind "<script>" is accepted above, so the view must not write it out as markup.
  EXPECT_FALSE(contains(approved("<script>"), "<script>"));
}

// The tests above post with the header set; without it the answer must still be the bare result,
// not a whole page.
TEST(ApproveRoute, SameAnswerWithoutTheHtmxHeader) {
  Answer got("POST", "/authorize/approve", HX::kAbsent, "type=sign");
  EXPECT_EQ(got.body(), approved("sign"));
}

// The posted type must have no influence, so one rendering serves as the expected answer for both
// bodies.
TEST(DenyRoute, CancelledWhateverWasSent) {
  const std::string want = kit::renderToString(views::AuthResultDenied());
  EXPECT_TRUE(contains(want, ">Cancelled</span>"));
  EXPECT_TRUE(contains(want, "No access was granted."));
  for (std::string_view body : {"", "type=sign"}) {
    Answer got("POST", "/authorize/deny", HX::kTrue, body);
    EXPECT_EQ(got.w.status(), 200);
    EXPECT_EQ(got.contentType(), kHTML);
    EXPECT_EQ(got.body(), want);
  }
}

TEST(ApprovalRoutes, OtherMethods) {
  struct Case {
    std::string_view method, target, allow;
  };
  // GET and HEAD are listed for the two answer addresses because the catch-all page serves them
  // there. POST has no such fallback, so the page addresses list only GET and HEAD.
  const Case cases[] = {
      {"DELETE", "/authorize/deny", "GET, HEAD, POST"},
      {"PUT", "/authorize/approve", "GET, HEAD, POST"},
      {"POST", "/authorize", "GET, HEAD"},
      {"POST", "/login", "GET, HEAD"},
      {"POST", "/login/step/qr", "GET, HEAD"},
  };
  for (const Case& c : cases) {
    Answer got(c.method, c.target, HX::kAbsent);
    EXPECT_EQ(got.w.status(), 405) << c.method << " " << c.target;
    EXPECT_EQ(got.w.header().get("Allow"), c.allow) << c.method << " " << c.target;
    EXPECT_EQ(got.body(), "Method Not Allowed\n");
  }
  // A GET of an answer-only address is served by the catch-all.
  Answer get("GET", "/authorize/approve", HX::kAbsent);
  EXPECT_EQ(get.body(), kit::renderToString(views::WelcomePage(1)));
}

// The handlers are passed as functions, so the route table's method check does not apply and the
// page handler can share one POST request with the other two.
TEST(ApprovalHandlers, CancelledContextLeavesAnEmptyAnswer) {
  signintest::expectCancelledAnswersEmpty(
      {handlers::handleAuthorize, handlers::handleAuthorizeApprove, handlers::handleAuthorizeDeny},
      "POST", "/authorize/approve?type=sign", "type=sign", "");
}

}  // namespace
