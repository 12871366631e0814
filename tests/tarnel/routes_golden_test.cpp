// Every route's answer, byte for byte, against the answers kept in
// tests/golden/routes. A rewrite of the views that should not change what a
// browser receives runs this unchanged; a change that should is reviewed as
// the diff of those files. Each file holds the request line, the status and
// content type, a blank line, then the body with a line break before each tag
// (golden_lines.h has the rule and its inverse), so a diff shows the tags that
// changed. TARNEL_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "golden_lines.h"
#include "handlers/routes.h"
#include "local_zone.h"
#include "tarnel/mount.h"
#include "tarnel/options.h"
#include "views/settings.h"

#ifndef TARNEL_GOLDEN_DIR
#error "TARNEL_GOLDEN_DIR names the folder of kept answers"
#endif

namespace {

struct Case {
  const char* name;
  const char* method;
  const char* target;
  bool htmx = false;  // sent with HX-Request: true
  const char* body = nullptr;
};

// Each page, fragment, step and tab, and the POST answers.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"welcome-root", "GET", "/"},
      {"welcome", "GET", "/welcome"},
      {"welcome-other-path", "GET", "/no/such/page"},
      {"welcome-step-1-page", "GET", "/welcome/step/1"},
      {"welcome-step-1", "GET", "/welcome/step/1", true},
      {"welcome-step-2", "GET", "/welcome/step/2", true},
      {"welcome-step-3", "GET", "/welcome/step/3", true},
      {"welcome-step-9", "GET", "/welcome/step/9", true},
      {"register", "GET", "/register"},
      {"register-step-1", "GET", "/register/step/1", true},
      {"register-step-2-page", "GET", "/register/step/2"},
      {"register-step-2-passkey", "GET", "/register/step/2?method=passkey", true},
      {"register-step-2-security-key", "GET", "/register/step/2?method=security-key", true},
      {"register-step-2-qr-code", "GET", "/register/step/2?method=qr-code", true},
      {"register-step-3", "GET", "/register/step/3", true},
      {"register-capabilities", "GET", "/register/capabilities", true},
      {"register-verify-code", "POST", "/register/verify-code", true, "code=123456"},
      {"login", "GET", "/login"},
      {"login-step-1", "GET", "/login/step/1", true},
      {"login-step-qr", "GET", "/login/step/qr", true},
      {"login-step-qr-page", "GET", "/login/step/qr"},
      {"login-step-recovery", "GET", "/login/step/recovery", true},
      {"login-step-success", "GET", "/login/step/success", true},
      {"login-qr-status-1", "GET", "/login/qr-status", true},
      {"login-qr-status-2", "GET", "/login/qr-status", true},
      {"login-qr-status-3", "GET", "/login/qr-status", true},
      {"authorize", "GET", "/authorize"},
      {"authorize-sign", "GET", "/authorize?type=sign"},
      {"authorize-transaction", "GET", "/authorize?type=transaction"},
      {"authorize-approve-connect", "POST", "/authorize/approve", true, "type=connect"},
      {"authorize-approve-sign", "POST", "/authorize/approve", true, "type=sign"},
      {"authorize-approve-transaction", "POST", "/authorize/approve", true, "type=transaction"},
      {"authorize-deny", "POST", "/authorize/deny", true, "type=sign"},
      {"dashboard", "GET", "/dashboard"},
      {"dashboard-activity-page", "GET", "/dashboard?tab=activity"},
      {"dashboard-overview", "GET", "/dashboard?tab=overview", true},
      {"dashboard-transactions", "GET", "/dashboard?tab=transactions", true},
      {"dashboard-tokens", "GET", "/dashboard?tab=tokens", true},
      {"dashboard-nfts", "GET", "/dashboard?tab=nfts", true},
      {"dashboard-activity", "GET", "/dashboard?tab=activity", true},
      {"settings", "GET", "/settings"},
      {"settings-developer", "GET", "/settings?tab=developer"},
      {"not-allowed", "DELETE", "/dashboard"},
  };
  return all;
}

models::TimePoint fixedNow() {
  // A Tuesday afternoon, away from any month end or zone change.
  return std::chrono::sys_days{std::chrono::year{2026} / 3 / 17} + std::chrono::hours(14) +
         std::chrono::minutes(5);
}

// The answer as it is kept: the header lines, then the body in stored form.
std::string stored(const http::ServeMux& mux, const Case& c) {
  http::Request r;
  r.method = c.method;
  r.target = c.target;
  std::string target = c.target;
  size_t q = target.find('?');
  r.url.path = target.substr(0, q);
  if (q != std::string::npos) r.url.rawQuery = target.substr(q + 1);
  r.host = "localhost";
  if (c.htmx) r.header.set("HX-Request", "true");
  if (c.body != nullptr) {
    r.header.set("Content-Type", "application/x-www-form-urlencoded");
    r.body = c.body;
  }
  http::ResponseWriter w;
  mux.serve(w, r);
  w.finish();
  std::string out = std::string(c.method) + " " + c.target + (c.htmx ? " (htmx)" : "") + "\n";
  out += std::to_string(w.status()) + " " + std::string(w.header().get("Content-Type")) + "\n\n";
  out += golden::toLines(w.bodyView());
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RoutesGolden, EveryAnswerAsKept) {
  ScopedTZ zone("UTC");
  views::setSettingsClock(&fixedNow);
  handlers::qrPollCount = 0;
  http::ServeMux mux;
  ASSERT_EQ(tarnel::Mount(mux, tarnel::serverOptions()), std::nullopt);
  const bool update = std::getenv("TARNEL_UPDATE_GOLDEN") != nullptr;
  for (const Case& c : cases()) {
    const std::string path = std::string(TARNEL_GOLDEN_DIR) + "/" + c.name + ".txt";
    const std::string got = stored(mux, c);
    if (update) {
      std::ofstream(path, std::ios::binary) << got;
      continue;
    }
    const std::string want = readFile(path);
    EXPECT_FALSE(want.empty()) << path << " is missing; run with TARNEL_UPDATE_GOLDEN=1";
    if (!want.empty() && want != got)
      ADD_FAILURE() << path << ": " << golden::firstDifferentLine(want, got);
  }
  views::setSettingsClock(nullptr);
}

}  // namespace
