// Small text helpers for the step-flow view tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/html.h"
#include "kit/kit.h"
#include "models/auth.h"
#include "models/login.h"
#include "models/register.h"
#include "text_search.h"
#include "views/authorize.h"
#include "views/login.h"
#include "views/login_page.h"
#include "views/register.h"
#include "views/welcome.h"
#include "views_assets.h"

namespace stepflowtest {

using ::contains;
using ::count;

inline std::string render(const kit::Component& c) { return kit::renderToString(c); }

// A flow's style element: the frame's shared rules, then the flow's own.
inline std::string flowStyles(kit::Html rules) {
  return "<style>" + std::string(views::assets::indicator_css.view()) +
         std::string(views::assets::step_frame_css.view()) + std::string(rules.view()) + "</style>";
}

// Every document of each flow, as its stylesheets meet it: each whole page,
// and each answer htmx puts into a page appended to that page.
inline std::vector<std::string> welcomePages() {
  std::vector<std::string> pages;
  for (int step : {1, 2, 3}) pages.push_back(render(views::WelcomePage(step)));
  return pages;
}

inline std::vector<std::string> loginPages() {
  std::vector<std::string> pages;
  for (const char* key : {"1", "qr", "recovery", "success"}) {
    pages.push_back(render(views::LoginPage(models::LoginState{key, "", ""})));
  }
  for (const kit::Component& answer : {views::QRStatusWaiting(), views::QRStatusSuccess()}) {
    pages.push_back(pages[1] + render(answer));
  }
  return pages;
}

inline std::vector<std::string> registerPages() {
  std::vector<std::string> pages;
  for (const auto& [step, method] : {std::pair<int64_t, const char*>{1, "passkey"},
                                     {2, "passkey"},
                                     {2, "security-key"},
                                     {2, "qr-code"},
                                     {3, ""}}) {
    pages.push_back(render(views::RegisterPage(models::RegisterState{step, method, "", ""})));
  }
  for (bool all : {true, false}) {
    const models::DeviceCapabilities caps{all, all, false};
    pages.push_back(pages[0] + render(views::CapabilitiesResult(caps)));
  }
  return pages;
}

inline std::vector<std::string> authorizePages() {
  std::vector<std::string> pages;
  for (const char* type : {"connect", "sign", "transaction"}) {
    pages.push_back(render(views::AuthorizePage(models::DefaultAuthRequest(type))));
  }
  for (const kit::Component& answer :
       {views::AuthResultSuccess("connect"), views::AuthResultSuccess("sign"),
        views::AuthResultSuccess("transaction"), views::AuthResultDenied()}) {
    pages.push_back(pages[0] + render(answer));
  }
  return pages;
}

// The attributes of every step move.
inline constexpr std::string_view kMove =
    R"(hx-target="#step-content" hx-swap="innerHTML transition:true" hx-indicator="#htmx-indicator")";

// A flow's footer: a question, then a plain button that loads the other flow's
// whole document; no styles and no step move.
inline void expectFooterLink(std::string_view footer, std::string_view question,
                             std::string_view href, std::string_view label) {
  EXPECT_TRUE(inOrder(
      footer, {">" + std::string(question) + "</span>",
               R"(<wa-button appearance="plain" size="s" onclick="window.location.href = ')" +
                   std::string(href) + "'\">" + std::string(label) + "</wa-button>"}))
      << footer;
  EXPECT_FALSE(contains(footer, "<style")) << footer;
  EXPECT_FALSE(contains(footer, "hx-get")) << footer;
}

}  // namespace stepflowtest
