// Builds requests for the welcome and registration handler tests and runs
// them the way the server does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "handlers/routes.h"
#include "http/handler.h"
#include "http/mux.h"
#include "http/url.h"

namespace stepflowtest {

enum class HX { kAbsent, kTrue, kOther };

inline void fill(http::Request& r, std::string_view method, std::string_view target, HX hx,
                 std::string_view body = "") {
  r.method = std::string(method);
  r.target = std::string(target);
  ASSERT_TRUE(http::parseTarget(target, r.url)) << target;
  if (hx == HX::kTrue) r.header.set("HX-Request", "true");
  if (hx == HX::kOther) r.header.set("HX-Request", "True");
  r.body = std::string(body);
  if (!body.empty()) r.header.set("Content-Type", "application/x-www-form-urlencoded");
}

// One request through the route table, answered as the server answers it.
struct Routed {
  http::ResponseWriter w;
  http::Request r;
  Routed(std::string_view method, std::string_view target, HX hx, std::string_view body = "") {
    static const http::ServeMux& mux = []() -> const http::ServeMux& {
      static http::ServeMux m;
      handlers::RegisterRoutes(m);
      return m;
    }();
    fill(r, method, target, hx, body);
    http::serveRequest(mux.handler(), w, r);
  }
  std::string_view body() const { return w.bodyView(); }
  std::string_view contentType() const { return w.header().get("Content-Type"); }
};

inline constexpr std::string_view kHTML = "text/html; charset=utf-8";

}  // namespace stepflowtest
