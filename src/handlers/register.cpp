#include "models/register.h"

#include <string>

#include "handlers/routes.h"
#include "handlers/step_param.h"
#include "htmx/request.h"
#include "views/register.h"

namespace handlers {

namespace {

// The page or, for htmx, the step with its out-of-band stepper.
void renderRegisterState(http::ResponseWriter& w, http::Request& r,
                         const models::RegisterState& state) {
  if (htmx::IsRequest(r)) {
    kit::render(views::RegisterStepWithStepper(state), w.body(), r.context());
  } else {
    kit::render(views::RegisterPage(state), w.body(), r.context());
  }
}

}  // namespace

void handleRegister(http::ResponseWriter& w, http::Request& r) {
  const models::RegisterState state{1, "", "", ""};
  kit::render(views::RegisterPage(state), w.body(), r.context());
}

void handleRegisterStep(http::ResponseWriter& w, http::Request& r) {
  std::string_view method = r.queryValue("method");
  if (method.empty()) method = "passkey";
  const models::RegisterState state{parseStepNumber(r.pathValue("step")), std::string(method), "",
                                    ""};
  renderRegisterState(w, r, state);
}

void handleRegisterCapabilities(http::ResponseWriter& w, http::Request& r) {
  // The server detects nothing; the browser checks the real capabilities.
  const models::DeviceCapabilities caps{true, true, true};
  kit::render(views::CapabilitiesResult(caps), w.body(), r.context());
}

void handleRegisterVerifyCode(http::ResponseWriter& w, http::Request& r) {
  // Any code, even an empty one, completes the flow; nothing is read.
  const models::RegisterState state{3, "", "", ""};
  renderRegisterState(w, r, state);
}

}  // namespace handlers
