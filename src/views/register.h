// The registration flow: capability detection and the choice of a sign-in
// method, the three ways to register, the completion step with the backup
// codes, and the registration page shells.
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "models/register.h"

namespace views {

// The whole registration document at `state.Step`, stepper in the header.
kit::Component RegisterPage(const models::RegisterState& state);
// The htmx answer: the step, then the out-of-band stepper for it.
kit::Component RegisterStepWithStepper(const models::RegisterState& state);

// Step 1, a step 2 variant chosen by `state.Method` (exact; anything
// unknown is the passkey step), or step 3; any other step renders nothing.
kit::Component RegisterStepContent(const models::RegisterState& state);
kit::Component RegisterStep1();
kit::Component RegisterStep2Passkey();
kit::Component RegisterStep2SecurityKey();
kit::Component RegisterStep2QRCode();
kit::Component RegisterStep3();

// One capability row: a spinner while `loading`, else a check or a cross.
// `icon` is accepted for the row table's sake and written nowhere.
kit::Component CapabilityItem(std::string_view id, std::string_view icon, std::string_view label,
                              bool supported, bool loading);
// The answer that replaces the loading rows: the three rows, then
// capabilitiesScript. No wrapper element.
kit::Component CapabilitiesResult(const models::DeviceCapabilities& caps);
// The hidden `caps-data` element and the script that enables the choices.
kit::Component capabilitiesScript(const models::DeviceCapabilities& caps);
kit::Component registerStep1Scripts();
kit::Component step3Scripts();
// The browser-side credential ceremonies of step 2.
kit::Component passkeyRegistrationScript();
kit::Component securityKeyRegistrationScript();
kit::Component RegisterFooter();
kit::Component registerStyles();

}  // namespace views
