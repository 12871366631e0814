#include "views/login_page.h"

#include "views/login.h"
#include "views/step_frame.h"

namespace views {

kit::Component LoginPage(const models::LoginState& state) {
  return [&state](kit::Renderer& r) {
    r << StepFramePage("Sign In - Teyo", kit::Component(), LoginStepContent(state), LoginFooter());
  };
}

kit::Component LoginStepWithOOB(const models::LoginState& state) {
  return [&state](kit::Renderer& r) { r << StepFrameFragment(LoginStepContent(state), {}); };
}

}  // namespace views
