// Request helpers shared by the sign-in and approval handler tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "ctx/context.h"
#include "handlers/routes.h"
#include "handlers/step_flow_request.h"
#include "http/handler.h"
#include "http/mux.h"

namespace signintest {

// One request through the route table; `contentType` replaces the form type
// that a body otherwise gets.
struct Answer {
  http::ResponseWriter w;
  http::Request r;
  Answer(std::string_view method, std::string_view target, stepflowtest::HX hx,
         std::string_view body = "", std::string_view contentType = "") {
    static const http::ServeMux& mux = []() -> const http::ServeMux& {
      static http::ServeMux m;
      handlers::RegisterRoutes(m);
      return m;
    }();
    stepflowtest::fill(r, method, target, hx, body);
    if (!contentType.empty()) r.header.set("Content-Type", contentType);
    http::serveRequest(mux.handler(), w, r);
  }
  std::string_view body() const { return w.bodyView(); }
  std::string_view contentType() const { return w.header().get("Content-Type"); }
};

using HandlerFn = void (*)(http::ResponseWriter&, http::Request&);

// Each handler, called with a request whose context is already cancelled,
// leaves an empty 200 answer.
inline void expectCancelledAnswersEmpty(std::initializer_list<HandlerFn> handlers,
                                        std::string_view method, std::string_view target,
                                        std::string_view body, std::string_view step) {
  ctx::CancelState cancel;
  const ctx::Context cancelled = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  int i = 0;
  for (HandlerFn handler : handlers) {
    http::ResponseWriter w;
    http::Request r;
    stepflowtest::fill(r, method, target, stepflowtest::HX::kTrue, body);
    if (!step.empty()) r.setPathValue("step", step);
    r.setContext(&cancelled);
    handler(w, r);
    w.finish();
    EXPECT_EQ(w.status(), 200) << "handler " << i;
    EXPECT_EQ(w.bodyView(), "") << "handler " << i;
    ++i;
  }
}

}  // namespace signintest
