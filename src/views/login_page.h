// The sign-in page shells: the step-flow frame without header or stepper.
#pragma once

#include "kit/kit.h"
#include "models/login.h"

namespace views {

// The whole sign-in document: the step area with the step for `state`, the
// spinner and the footer. The card has no header.
kit::Component LoginPage(const models::LoginState& state);
// The htmx answer: only the step; sign-in fragments carry no stepper.
kit::Component LoginStepWithOOB(const models::LoginState& state);

}  // namespace views
