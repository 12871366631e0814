// The welcome flow: the landing page's three introductory steps, their rows,
// the card footer and the welcome page shells.
#pragma once

#include <string_view>

#include "kit/kit.h"

namespace views {

// The whole welcome document at `currentStep`, with the stepper in the header.
kit::Component WelcomePage(int currentStep);
// The htmx answer: the step, then the out-of-band stepper for it.
kit::Component WelcomeStepWithStepper(int step);

// Step 1, 2 or 3; any other number renders nothing.
kit::Component WelcomeStepContent(int step);
kit::Component WelcomeStep1();
kit::Component WelcomeStep2();
kit::Component WelcomeStep3();
// A feature row; `variant` picks the tile colour ("security", "speed", "privacy").
kit::Component FeatureItem(std::string_view icon, std::string_view variant, std::string_view title,
                           std::string_view description);
kit::Component InfoCallout(std::string_view icon, std::string_view title,
                           std::string_view description);
// The network status line and the links to the product's site and docs.
kit::Component WelcomeFooter();
// A footer button that opens `address` in a new browsing context without
// `window.opener`; the address goes into the handler as a JSON string.
kit::Component OutsideSiteButton(std::string_view label, std::string_view address);
kit::Component welcomeStyles();

}  // namespace views
