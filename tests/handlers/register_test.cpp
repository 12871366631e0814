// The registration routes: page, step moves, capability answer, code check.
#include "models/register.h"

#include <gtest/gtest.h>

#include <string>

#include "handlers/routes.h"
#include "handlers/step_flow_request.h"
#include "kit/kit.h"
#include "views/register.h"

namespace {

using stepflowtest::HX;
using stepflowtest::kHTML;
using stepflowtest::Routed;

// Renders the expected whole page through the view itself, so answers are compared byte for byte
// without a stored copy. The last two state fields stay empty.
std::string page(int64_t step, std::string method) {
  const models::RegisterState s{step, std::move(method), "", ""};
  return kit::renderToString(views::RegisterPage(s));
}
// The same state as in page(), rendered as the part that a step request with HX-Request: true gets
// back.
std::string fragment(int64_t step, std::string method) {
  const models::RegisterState s{step, std::move(method), "", ""};
  return kit::renderToString(views::RegisterStepWithStepper(s));
}

TEST(RegisterRoutes, RegisterIsThePageAtStepOne) {
  // The header makes no difference on this route, unlike the step routes, where it picks the
  // fragment over the page.
  for (HX hx : {HX::kAbsent, HX::kTrue}) {
    Routed got("GET", "/register", hx);
    EXPECT_EQ(got.w.status(), 200);
    EXPECT_EQ(got.contentType(), kHTML);
    EXPECT_EQ(got.body(), page(1, ""));
  }
}

TEST(RegisterRoutes, StepSegmentsForHtmx) {
  struct Case {
    std::string_view segment;
    int64_t want;
  };
  // A leading zero or plus sign is accepted, and whatever isn't a number from 1 to 3 becomes step
  // 1. 4294967298 is 2^32 + 2: cut down to 32 bits it would be 2, so expecting 1 proves that the
  // value isn't narrowed before the range check.
  const Case cases[] = {
      {"1", 1},          {"2", 2}, {"3", 3},  {"02", 2},  {"+2", 2},
      {"0", 1},          {"4", 1}, {"-3", 1}, {"abc", 1}, {"99999999999999999999", 1},
      {"4294967298", 1},
  };
  for (const Case& c : cases) {
    const std::string target = "/register/step/" + std::string(c.segment);
    Routed got("GET", target, HX::kTrue);
    EXPECT_EQ(got.w.status(), 200) << target;
    EXPECT_EQ(got.contentType(), kHTML) << target;
    // With no method in the query, the state carries "passkey".
    EXPECT_EQ(got.body(), fragment(c.want, "passkey")) << target;
  }
}

TEST(RegisterRoutes, MethodPicksTheSecondStep) {
  struct Case {
    std::string_view query;
    std::string carried;  // what the state carries
    std::string_view id;  // what the step shows
  };
  // Method names match exactly. "QR-CODE" and "sms" show the passkey button, yet the state still
  // carries the text as sent. A missing or empty value becomes "passkey", the first of two values
  // wins, and a parameter of another name is ignored.
  const Case cases[] = {
      {"", "passkey", R"(id="btn-register-passkey")"},
      {"?method=", "passkey", R"(id="btn-register-passkey")"},
      {"?method=passkey", "passkey", R"(id="btn-register-passkey")"},
      {"?method=QR-CODE", "QR-CODE", R"(id="btn-register-passkey")"},
      {"?method=sms", "sms", R"(id="btn-register-passkey")"},
      {"?method=%3Cb%3E", "<b>", R"(id="btn-register-passkey")"},
      {"?method=security-key", "security-key", R"(id="btn-register-security-key")"},
      {"?method=qr-code", "qr-code", R"(id="btn-verify-code")"},
      {"?method=qr-code&method=security-key", "qr-code", R"(id="btn-verify-code")"},
      {"?auth-method=security-key", "passkey", R"(id="btn-register-passkey")"},
  };
  for (const Case& c : cases) {
    const std::string target = "/register/step/2" + std::string(c.query);
    Routed got("GET", target, HX::kTrue);
    EXPECT_EQ(got.w.status(), 200) << target;
    EXPECT_EQ(got.contentType(), kHTML) << target;
    EXPECT_EQ(got.body(), fragment(2, c.carried)) << target;
    // Comparing with the view alone would still pass if the view chose the wrong panel, so the
    // button's id is checked on its own.
    EXPECT_NE(got.body().find(c.id), std::string_view::npos) << target;
    // Without the header, the same step and method come back inside the whole page.
    Routed full("GET", target, HX::kAbsent);
    EXPECT_EQ(full.body(), page(2, c.carried)) << target;
  }
}

TEST(RegisterRoutes, HostileMethodIsEchoedNowhere) {
  // Percent-decoded, these are a script element, a quote followed by an event attribute, and a
  // bold tag.
  const std::string_view hostile[] = {"%3Cscript%3Ealert(1)%3C%2Fscript%3E",
                                      "%22%20onmouseover%3D%22alert(1)", "%3Cb%3E"};
  // Both raw and escaped forms are listed, so even a correctly escaped echo of the method fails
  // the test.
  const std::string_view traces[] = {"script>alert",      "&lt;script", "onmouseover",
                                     "&#34; onmouseover", "<b>",        "&lt;b&gt;",
                                     "alert(1)"};
  for (std::string_view q : hostile) {
    for (HX hx : {HX::kTrue, HX::kAbsent}) {
      Routed got("GET", "/register/step/2?method=" + std::string(q), hx);
      EXPECT_EQ(got.w.status(), 200);
      for (std::string_view t : traces) {
        EXPECT_EQ(got.body().find(t), std::string_view::npos) << q << " shows " << t;
      }
    }
  }
}

TEST(RegisterRoutes, QRStepPageHasTheFrame) {
  Routed got("GET", "/register/step/2?method=qr-code", HX::kAbsent);
  std::string_view body = got.body();
  // rfind with position 0 can match only at the start, which makes it a "starts with" test.
  EXPECT_EQ(body.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(body.find("<title>Register - Teyo - Teyo Ovel Wallet</title>"), std::string_view::npos);
  // At step 2 the stepper marks step 1 as completed and step 2 as active.
  EXPECT_NE(body.find(R"(<div class="stepper-item completed" data-step="1">)"),
            std::string_view::npos);
  EXPECT_NE(body.find(R"(<div class="stepper-item active" data-step="2">)"),
            std::string_view::npos);
  EXPECT_NE(body.find("Already have an account?"), std::string_view::npos);
}

TEST(RegisterRoutes, CapabilitiesAreAllSupported) {
  for (HX hx : {HX::kAbsent, HX::kTrue}) {
    Routed got("GET", "/register/capabilities", hx);
    std::string_view body = got.body();
    EXPECT_EQ(got.w.status(), 200);
    EXPECT_EQ(got.contentType(), kHTML);
    // The answer begins with its own div rather than a doctype, so it is a fragment even when
    // HX-Request is absent.
    EXPECT_EQ(body.rfind("<div", 0), 0u);
    const models::DeviceCapabilities all{true, true, true};
    EXPECT_EQ(body, kit::renderToString(views::CapabilitiesResult(all)));
    size_t rows = 0;
    // Counts the supported rows by searching again from one character past each hit; three are
    // expected, as many as there are flags in the state.
    for (size_t at = body.find(R"(class="capability-item supported")"); at != body.npos;
         at = body.find(R"(class="capability-item supported")", at + 1)) {
      ++rows;
    }
    EXPECT_EQ(rows, 3u);
    EXPECT_NE(
        body.find(R"(data-platform="true" data-cross-platform="true" data-conditional="true")"),
        std::string_view::npos);
    EXPECT_EQ(body.find("<style"), std::string_view::npos);
    EXPECT_EQ(body.find("stepper"), std::string_view::npos);
  }
}

TEST(RegisterRoutes, VerifyCodeCompletesWhateverTheBody) {
  // The step doesn't depend on the code: an empty body, an empty code and broken percent-encoding
  // all lead to step 3, just as 123456 does.
  const std::string_view bodies[] = {"", "code=", "code=123456", "code=%3Cscript%3E",
                                     "%%%malformed"};
  for (std::string_view b : bodies) {
    Routed frag("POST", "/register/verify-code", HX::kTrue, b);
    EXPECT_EQ(frag.w.status(), 200) << b;
    EXPECT_EQ(frag.contentType(), kHTML) << b;
    // The state carries an empty method here, not the "passkey" that the step route fills in.
    EXPECT_EQ(frag.body(), fragment(3, "")) << b;
    EXPECT_EQ(frag.body().find("script%3E"), std::string_view::npos);
    Routed full("POST", "/register/verify-code", HX::kAbsent, b);
    EXPECT_EQ(full.w.status(), 200) << b;
    EXPECT_EQ(full.body(), page(3, "")) << b;
  }
}

TEST(RegisterRoutes, OtherMethods) {
  struct Case {
    std::string_view method, target, allow;
  };
  // The code check is routed for POST, and GET and HEAD on its path reach the catch-all page, so
  // its Allow value lists all three. The other paths take GET and HEAD only.
  const Case cases[] = {
      {"DELETE", "/register/verify-code", "GET, HEAD, POST"},
      {"PUT", "/register/verify-code", "GET, HEAD, POST"},
      {"POST", "/register", "GET, HEAD"},
      {"POST", "/register/step/2", "GET, HEAD"},
      {"POST", "/register/capabilities", "GET, HEAD"},
  };
  for (const Case& c : cases) {
    Routed got(c.method, c.target, HX::kAbsent);
    EXPECT_EQ(got.w.status(), 405) << c.method << " " << c.target;
    EXPECT_EQ(got.w.header().get("Allow"), c.allow) << c.method << " " << c.target;
  }
}

}  // namespace
