/*
 * Serves the welcome flow, as a whole page or, for htmx step requests, as the step with its
 * stepper.
 */
#include "views/welcome.h"

#include "handlers/routes.h"
#include "handlers/step_param.h"
#include "htmx/request.h"

namespace handlers {

void handleWelcome(http::ResponseWriter& w, http::Request& r) {
  kit::render(views::WelcomePage(1), w.body(), r.context());
}

void handleWelcomeStep(http::ResponseWriter& w, http::Request& r) {
  // Always 1 to 3: "2" gives 2, while "7" or "abc" gives 1.
  const int step = parseStepNumber(r.pathValue("step"));
  if (htmx::IsRequest(r)) {
    kit::render(views::WelcomeStepWithStepper(step), w.body(), r.context());
  } else {
    kit::render(views::WelcomePage(step), w.body(), r.context());
  }
}

}  // namespace handlers
