// The settings route: always the whole page, and 405 for the page's "/api/"
// requests, which no route serves.
#include "models/settings.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "handlers/routes.h"
#include "handlers/step_flow_request.h"
#include "http/server.h"
#include "kit/kit.h"
#include "local_zone.h"
#include "views/settings.h"
#include "views/step_flow_test_util.h"

namespace {

using stepflowtest::count;
using stepflowtest::HX;
using stepflowtest::kHTML;
using stepflowtest::Routed;

struct TabCase {
  const char* query;   // after "/settings"
  const char* marked;  // the tab marked active, or nullptr
  std::string_view tab;
};
const TabCase kTabCases[] = {
    {"", "profile", "profile"},
    {"?tab=", "profile", "profile"},
    {"?tab=profile", "profile", "profile"},
    {"?tab=devices", "devices", "devices"},
    {"?tab=oauth", "oauth", "oauth"},
    {"?tab=notifications", "notifications", "notifications"},
    {"?tab=emails", "emails", "emails"},
    {"?tab=phones", "phones", "phones"},
    {"?tab=developer", "developer", "developer"},
    {"?tab=Profile", nullptr, "Profile"},
    {"?tab=billing", nullptr, "billing"},
    {"?tab=%22%3E%3Cb%3E", nullptr, "\"><b>"},
    {"?tab=devices&tab=oauth", "devices", "devices"},
};

// A whole second, so that the record of the second is the record of the moment.
constexpr models::TimePoint kFixedNow{std::chrono::sys_days{std::chrono::year{2024} / 6 / 15} +
                                      std::chrono::hours(12)};
models::TimePoint fixedNow() { return kFixedNow; }

// The handler reads the clock through the settings clock, which is held still
// here: the page it sends is the one rendered from the sample data of that
// moment, whenever the test runs (midnight and the turn of a second included).
class HandleSettingsAtAFixedTime : public ::testing::Test {
 protected:
  void SetUp() override { views::setSettingsClock(&fixedNow); }
  void TearDown() override { views::setSettingsClock(nullptr); }
};

TEST_F(HandleSettingsAtAFixedTime, WholePageForEveryTabWithOrWithoutHXRequest) {
  const models::SettingsData data = models::DefaultSettingsData(kFixedNow);
  for (const auto& c : kTabCases) {
    for (HX hx : {HX::kAbsent, HX::kTrue}) {
      SCOPED_TRACE(std::string(c.query) + (hx == HX::kTrue ? " HX-Request" : ""));
      http::ResponseWriter w;
      http::Request r;
      stepflowtest::fill(r, "GET", std::string("/settings") + c.query, hx);
      handlers::handleSettings(w, r);
      w.finish();
      EXPECT_EQ(w.status(), 200);
      EXPECT_EQ(w.header().get("Content-Type"), kHTML);
      std::string_view body = w.bodyView();
      EXPECT_EQ(body.rfind("<!DOCTYPE html>", 0), 0u);
      EXPECT_EQ(count(body, " active>"), c.marked ? 1u : 0u);
      if (c.marked) {
        EXPECT_EQ(count(body, std::string("<wa-tab panel=\"") + c.marked + "\" active>"), 1u);
      }
      EXPECT_EQ(count(body, "<wa-tab-panel name="), 7u);
      EXPECT_EQ(count(body, "<wa-dialog "), 5u);
      EXPECT_EQ(count(body.substr(body.find("</head>")), "<script>"), 1u);  // the page's own
      EXPECT_EQ(count(body, "\"><b>"), 0u);
      EXPECT_EQ(count(body, "<b>"), 0u);
      // The page of the sample data for the tab the handler passed on.
      EXPECT_EQ(body, kit::renderToString(views::SettingsPage(data, c.tab)));
    }
  }
}

models::TimePoint settingsClockAt;

// The page reads as one built from the sample values at the very moment of
// the clock, late in a second too, where calendar days span a change to
// summer time, and follows the clock into the next second.
TEST(HandleSettings, PageOfTheSecondReadsAsThePageOfTheMoment) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/America/New_York")) {
    GTEST_SKIP() << "no time zone data";
  }
  ScopedTZ tz("America/New_York");
  views::setSettingsClock([] { return settingsClockAt; });
  const models::TimePoint second = localTime(2025, 3, 20, 11, 59, 59);
  for (auto in : {std::chrono::milliseconds(1), std::chrono::milliseconds(999),
                  std::chrono::milliseconds(1001)}) {
    SCOPED_TRACE(in.count());
    settingsClockAt = second + in;
    http::ResponseWriter w;
    http::Request r;
    stepflowtest::fill(r, "GET", "/settings?tab=devices", HX::kAbsent);
    handlers::handleSettings(w, r);
    const models::SettingsData fresh = models::DefaultSettingsData(settingsClockAt);
    EXPECT_EQ(w.bodyView(), kit::renderToString(views::SettingsPage(fresh, "devices")));
  }
  views::setSettingsClock(nullptr);
}

TEST(SettingsRoute, GetServesThePageAndOtherMethodsAre405) {
  Routed get("GET", "/settings?tab=oauth", HX::kTrue);
  EXPECT_EQ(get.w.status(), 200);
  EXPECT_EQ(get.contentType(), kHTML);
  EXPECT_EQ(count(get.body(), R"(<wa-tab panel="oauth" active>)"), 1u);

  for (const char* method : {"POST", "PUT", "DELETE"}) {
    Routed other(method, "/settings", HX::kTrue);
    EXPECT_EQ(other.w.status(), 405) << method;
    EXPECT_EQ(other.w.header().get("Allow"), "GET, HEAD") << method;
  }
}

// The fourteen request shapes of the settings markup, with sample ids.
TEST(SettingsRoute, EveryAPIRequestOfThePageIs405) {
  struct Case {
    const char* method;
    const char* target;
  };
  const Case cases[] = {
      {"POST", "/api/settings/profile"},
      {"DELETE", "/api/devices/dev-2"},
      {"POST", "/api/settings/emails/email-2/resend"},
      {"DELETE", "/api/settings/emails/email-2"},
      {"POST", "/api/settings/phones/phone-2/test"},
      {"DELETE", "/api/settings/phones/phone-2"},
      {"POST", "/api/oauth/clients/client-1/revoke"},
      {"POST", "/api/settings/notifications"},
      {"POST", "/api/webhooks/wh-1/test"},
      {"DELETE", "/api/webhooks/wh-1"},
      {"POST", "/api/settings/emails"},
      {"POST", "/api/settings/phones"},
      {"POST", "/api/settings/api-keys"},
      {"POST", "/api/settings/webhooks"},
      {"PUT", "/api/devices/dev-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.target);
    Routed got(c.method, c.target, HX::kTrue, c.method[0] == 'P' ? "key=tx.incoming" : "");
    EXPECT_EQ(got.w.status(), 405);
    EXPECT_EQ(got.w.header().get("Allow"), "GET, HEAD");
    EXPECT_EQ(got.body(), "Method Not Allowed\n");
    EXPECT_EQ(got.contentType(), "text/plain; charset=utf-8");
    EXPECT_EQ(got.w.header().get("X-Content-Type-Options"), "nosniff");
  }
}

// HEAD through the real server: the GET answer's headers and no body.
TEST(SettingsRoute, HeadOverTheServerSendsHeadersOnly) {
  http::ServeMux mux;
  handlers::RegisterRoutes(mux);
  http::ServerOptions opts;
  opts.host = "127.0.0.1";
  opts.port = 0;
  opts.threads = 1;
  http::Server server(mux.handler(), opts);
  ASSERT_FALSE(server.listen());
  server.start();

  auto exchange = [&](std::string_view request) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(server.port());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string got;
    char buf[16384];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) got.append(buf, n);
    ::close(fd);
    return got;
  };
  std::string head = exchange("HEAD /settings HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
  std::string get = exchange("GET /settings HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
  server.stop();

  ASSERT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
  std::size_t headEnd = head.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  EXPECT_EQ(head.size(), headEnd + 4) << "HEAD carried a body";
  EXPECT_NE(head.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  std::size_t getEnd = get.find("\r\n\r\n");
  ASSERT_NE(getEnd, std::string::npos);
  std::string length = "Content-Length: " + std::to_string(get.size() - getEnd - 4) + "\r\n";
  EXPECT_NE(head.find(length), std::string::npos) << length;
}

}  // namespace
