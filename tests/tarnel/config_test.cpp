#include "tarnel/config.h"

#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "http/handler.h"
#include "tarnel/mount.h"
#include "tarnel/options.h"

namespace {

// Every setting as text, so two configs compare whole.
std::string describe(const tarnel::Config& c) {
  std::ostringstream out;
  out << "base " << c.BasePath << " | title " << c.AppTitle << " | theme " << c.Theme << " | htmx "
      << c.HTMX.Transitions << c.HTMX.ImplicitInheritance << c.HTMX.SelfRequestsOnly << " timeout "
      << c.HTMX.Timeout << " noswap";
  for (const auto& s : c.HTMX.NoSwap) out << " " << s;
  out << " | sse " << c.SSE.Enabled << c.SSE.Reconnect << " " << c.SSE.ReconnectDelay << " "
      << c.SSE.ReconnectMaxDelay << " " << c.SSE.ReconnectMaxAttempts << " "
      << c.SSE.ReconnectJitter << " " << c.SSE.PauseInBackground << " | preload " << c.Preload
      << " morphing " << c.Morphing;
  return out.str();
}

struct Served {
  std::string contentType, body;
};

// The welcome page as the application serves it.
Served serveWelcome(const std::vector<tarnel::Option>& opts, const char* accept = "") {
  http::Request r;
  r.method = "GET";
  r.target = r.url.path = "/welcome";
  r.host = "localhost";
  if (*accept) r.header.add("Accept", accept);
  http::ResponseWriter w;
  tarnel::Handler(opts)(w, r);
  w.finish();
  return {std::string(w.header().get("Content-Type")), w.bodyView()};
}

// The class list of the document element of a page.
std::set<std::string> documentClasses(const std::string& body) {
  const std::size_t html = body.find("<html ");
  const std::size_t key = body.find(" class=\"", html);
  std::set<std::string> classes;
  if (html == std::string::npos || key == std::string::npos || key > body.find('>', html)) {
    return classes;
  }
  const std::size_t from = key + 8;
  std::istringstream list(body.substr(from, body.find('"', from) - from));
  for (std::string c; list >> c;) classes.insert(c);
  return classes;
}

TEST(Config, DefaultsAreUsable) {
  const tarnel::Config c = tarnel::DefaultConfig();
  // Mount takes the base path as it stands.
  EXPECT_EQ(tarnel::cleanBasePath(c.BasePath).error, "");
  EXPECT_FALSE(c.AppTitle.empty());
  for (char ch : c.AppTitle) EXPECT_FALSE(std::iscntrl(static_cast<unsigned char>(ch)));
  // The theme's class is the one the pages put on their document element.
  EXPECT_TRUE(documentClasses(serveWelcome(tarnel::serverOptions()).body).contains(c.ThemeClass()))
      << c.ThemeClass();
  // The application answers an event-stream request as one.
  EXPECT_EQ(serveWelcome(tarnel::serverOptions(), "text/event-stream").contentType,
            "text/event-stream");
  // No timeout (0) or a positive one.
  EXPECT_GE(c.HTMX.Timeout, 0);
  // A reconnect backoff that starts after a wait, grows up to its cap, and
  // gives up at last; the jitter spreads clients without undoing the wait.
  EXPECT_GT(c.SSE.ReconnectDelay, 0);
  EXPECT_LE(c.SSE.ReconnectDelay, c.SSE.ReconnectMaxDelay);
  EXPECT_GT(c.SSE.ReconnectMaxAttempts, 0);
  EXPECT_GE(c.SSE.ReconnectJitter, 0.0);
  EXPECT_LT(c.SSE.ReconnectJitter, 1.0);
  // Statuses whose answers htmx leaves unswapped: each an HTTP status, once.
  EXPECT_FALSE(c.HTMX.NoSwap.empty());
  std::set<std::string> seen;
  for (const std::string& s : c.HTMX.NoSwap) {
    EXPECT_TRUE(seen.insert(s).second) << s << " twice";
    const bool status = s.size() == 3 && s[0] >= '1' && s[0] <= '5' &&
                        std::isdigit(static_cast<unsigned char>(s[1])) &&
                        std::isdigit(static_cast<unsigned char>(s[2]));
    EXPECT_TRUE(status) << s;
  }
}

TEST(Config, EachDefaultOwnsItsNoSwapList) {
  tarnel::Config a = tarnel::DefaultConfig();
  const std::vector<std::string> want = a.HTMX.NoSwap;
  tarnel::Config b = tarnel::DefaultConfig();
  a.HTMX.NoSwap.push_back("500");
  EXPECT_EQ(b.HTMX.NoSwap, want);
  EXPECT_EQ(tarnel::DefaultConfig().HTMX.NoSwap, want);
}

// The htmx config object says what the settings say, under htmx's own names,
// whatever the settings hold.
TEST(Config, HTMXConfigJSONCarriesTheSettings) {
  struct Case {
    const char* name;
    void (*change)(tarnel::Config&);
    std::vector<std::string> noSwap;  // as htmx reads them back
  } cases[] = {
      {"defaults", [](tarnel::Config&) {}, tarnel::DefaultConfig().HTMX.NoSwap},
      {"every switch turned",
       [](tarnel::Config& c) {
         c.HTMX.Transitions = !c.HTMX.Transitions;
         c.HTMX.ImplicitInheritance = !c.HTMX.ImplicitInheritance;
         c.HTMX.SelfRequestsOnly = !c.HTMX.SelfRequestsOnly;
         c.HTMX.Timeout = 30000;
         c.HTMX.NoSwap.clear();
       },
       {}},
      {"texts that need escaping",
       [](tarnel::Config& c) {
         c.HTMX.NoSwap = {"4\"04", "a\\b", "line\nbreak", ""};
       },
       // Control bytes are dropped, quotes and backslashes kept.
       {"4\"04", "a\\b", "linebreak", ""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    tarnel::Config c = tarnel::DefaultConfig();
    k.change(c);
    const nlohmann::json j = nlohmann::json::parse(c.HTMXConfigJSON(), nullptr, false);
    ASSERT_TRUE(j.is_object()) << c.HTMXConfigJSON();
    EXPECT_EQ(j.size(), 5u) << j.dump();
    EXPECT_EQ(j.value("transitions", !c.HTMX.Transitions), c.HTMX.Transitions);
    EXPECT_EQ(j.value("implicitInheritance", !c.HTMX.ImplicitInheritance),
              c.HTMX.ImplicitInheritance);
    EXPECT_EQ(j.value("selfRequestsOnly", !c.HTMX.SelfRequestsOnly), c.HTMX.SelfRequestsOnly);
    EXPECT_EQ(j.value("timeout", int64_t{-1}), c.HTMX.Timeout);
    EXPECT_EQ(j.value("noSwap", std::vector<std::string>{"<none>"}), k.noSwap);
  }
}

// Each option sets its own setting and leaves every other as it was.
TEST(Options, EachChangesOnlyItsSetting) {
  struct Case {
    const char* name;
    tarnel::Option option;
    void (*want)(tarnel::Config&);
  } cases[] = {
      {"base path", tarnel::WithBasePath("/app"), [](tarnel::Config& c) { c.BasePath = "/app"; }},
      {"title", tarnel::WithAppTitle("<T>"), [](tarnel::Config& c) { c.AppTitle = "<T>"; }},
      {"theme", tarnel::WithTheme("light"), [](tarnel::Config& c) { c.Theme = "light"; }},
      {"transitions", tarnel::WithTransitions(false),
       [](tarnel::Config& c) { c.HTMX.Transitions = false; }},
      {"preload", tarnel::WithPreload(false), [](tarnel::Config& c) { c.Preload = false; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    tarnel::Config want = tarnel::DefaultConfig();
    k.want(want);
    const tarnel::Config got = tarnel::buildConfig({k.option});
    EXPECT_EQ(describe(got), describe(want));
    EXPECT_NE(describe(got), describe(tarnel::DefaultConfig()));
  }
}

TEST(Options, ApplyInOrderLaterWins) {
  tarnel::Config c = tarnel::buildConfig(
      {tarnel::WithTheme("light"), tarnel::WithTheme("dark"), tarnel::WithBasePath("/app"),
       tarnel::WithAppTitle("<T>"), tarnel::WithTransitions(false), tarnel::WithPreload(false)});
  EXPECT_EQ(c.Theme, "dark");
  EXPECT_EQ(c.BasePath, "/app");
  EXPECT_EQ(c.AppTitle, "<T>");
  EXPECT_FALSE(c.HTMX.Transitions);
  EXPECT_FALSE(c.Preload);
}

TEST(Options, ServerOptionsEqualTheDefaults) {
  EXPECT_EQ(describe(tarnel::buildConfig(tarnel::serverOptions())),
            describe(tarnel::DefaultConfig()));
}

}  // namespace
