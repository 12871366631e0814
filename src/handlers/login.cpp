/*
 * Answers the login routes with the full page, a single step, or the QR poll status. The poll
 * result comes from a process-wide counter, not from the client's own progress.
 */
#include "views/login.h"

#include <string>

#include "handlers/routes.h"
#include "htmx/request.h"
#include "views/login_page.h"

namespace handlers {

void handleLogin(http::ResponseWriter& w, http::Request& r) {
  const models::LoginState state{"1", "", ""};
  kit::render(views::LoginPage(state), w.body(), r.context());
}

void handleLoginStep(http::ResponseWriter& w, http::Request& r) {
  // The step key is compared by the step switch, never parsed here.
  std::string_view step = r.pathValue("step");
  // An empty step becomes "1"; other text passes through unchanged.
  const models::LoginState state{step.empty() ? std::string("1") : std::string(step), "", ""};
  if (htmx::IsRequest(r)) {
    kit::render(views::LoginStepWithOOB(state), w.body(), r.context());
  } else {
    kit::render(views::LoginPage(state), w.body(), r.context());
  }
}

void handleLoginQRStatus(http::ResponseWriter& w, http::Request& r) {
  // Call this once per request: each call uses up one poll of the shared count.
  if (countQRPoll()) {
    kit::render(views::QRStatusSuccess(), w.body(), r.context());
  } else {
    kit::render(views::QRStatusWaiting(), w.body(), r.context());
  }
}

}  // namespace handlers
