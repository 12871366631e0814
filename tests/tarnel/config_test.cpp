#include "tarnel/config.h"

#include <gtest/gtest.h>

#include "tarnel/options.h"

namespace {

TEST(Config, Defaults) {
  tarnel::Config c = tarnel::DefaultConfig();
  EXPECT_EQ(c.BasePath, "/");
  EXPECT_EQ(c.AppTitle, "Teyo Wallet");
  EXPECT_EQ(c.Theme, "dark");
  EXPECT_TRUE(c.HTMX.Transitions);
  EXPECT_FALSE(c.HTMX.ImplicitInheritance);
  EXPECT_TRUE(c.HTMX.SelfRequestsOnly);
  EXPECT_EQ(c.HTMX.Timeout, 0);
  EXPECT_EQ(c.HTMX.NoSwap, (std::vector<std::string>{"204", "304"}));
  EXPECT_TRUE(c.SSE.Enabled);
  EXPECT_TRUE(c.SSE.Reconnect);
  EXPECT_EQ(c.SSE.ReconnectDelay, 500);
  EXPECT_EQ(c.SSE.ReconnectMaxDelay, 60000);
  EXPECT_EQ(c.SSE.ReconnectMaxAttempts, 10);
  EXPECT_DOUBLE_EQ(c.SSE.ReconnectJitter, 0.3);
  EXPECT_FALSE(c.SSE.PauseInBackground);
  EXPECT_TRUE(c.Preload);
  EXPECT_TRUE(c.Morphing);
}

TEST(Config, EachDefaultOwnsItsNoSwapList) {
  tarnel::Config a = tarnel::DefaultConfig();
  tarnel::Config b = tarnel::DefaultConfig();
  a.HTMX.NoSwap.push_back("500");
  EXPECT_EQ(b.HTMX.NoSwap, (std::vector<std::string>{"204", "304"}));
  EXPECT_EQ(tarnel::DefaultConfig().HTMX.NoSwap, (std::vector<std::string>{"204", "304"}));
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
  tarnel::Config c = tarnel::buildConfig(tarnel::serverOptions());
  tarnel::Config d = tarnel::DefaultConfig();
  EXPECT_EQ(c.BasePath, d.BasePath);
  EXPECT_EQ(c.AppTitle, d.AppTitle);
  EXPECT_EQ(c.Theme, d.Theme);
  EXPECT_EQ(c.HTMX.Transitions, d.HTMX.Transitions);
  EXPECT_EQ(c.Preload, d.Preload);
}

TEST(Config, HelpersDescribeTheSettings) {
  tarnel::Config c = tarnel::DefaultConfig();
  EXPECT_EQ(c.ThemeClass(), "wa-theme-dark");
  EXPECT_EQ(c.HTMXConfigJSON(),
            R"({"transitions":true,"implicitInheritance":false,"selfRequestsOnly":true,)"
            R"("timeout":0,"noSwap":["204","304"]})");
}

}  // namespace
