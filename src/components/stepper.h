// The onboarding stepper: numbered circles joined by lines, showing which
// step of a flow is current and which are done.
#pragma once

#include <span>
#include <string_view>

#include "kit/kit.h"

namespace components {

// The style block, then the stepper for `currentStep` (1-based) over `steps`.
// `steps` must outlive the component; the flows pass static lists.
kit::Component OnboardingStepper(int currentStep, std::span<const std::string_view> steps);
// One step: its circle (a check once done, else its number) and its label.
kit::Component stepperItem(int stepNum, std::string_view label, int currentStep);
// The line after a step; completed once that step is done.
kit::Component stepperLine(bool completed);
// The stepper's style block, written on every render so that each
// out-of-band refresh carries its own copy.
kit::Component stepperStyles();

}  // namespace components
