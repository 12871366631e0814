// The sign-in flow's steps: the method choice with its passkey ceremonies,
// the QR step and its two poll answers, account recovery and success.
//
// Every step begins with loginStyles, so styles travel with each fragment.
// The step scripts are inline and keep their state in a closure of their own.
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "models/login.h"

namespace views {

// One step chosen by `state.Step`: exactly "qr", "recovery" or "success",
// anything else step 1.
kit::Component LoginStepContent(const models::LoginState& state);

// Step 1: the three method cards, the Sign In button and its script.
kit::Component LoginStep1();
// One method card; its id is "method-" + method, its spinner method + "-spinner"
// (the "qr-code" card has none).
kit::Component AuthMethodCard(std::string_view method, std::string_view icon,
                              std::string_view title, std::string_view description, bool disabled);
kit::Component LoginSuccessStep();
// The card footer with the link to registration (full page only).
kit::Component LoginFooter();
kit::Component loginStyles();
kit::Component loginStep1Scripts();

// The QR step: the code to scan and the `qr-status` element that polls itself.
kit::Component LoginQRStep();
// The poll answers: they begin with a custom element (sniffed as text/plain).
kit::Component QRStatusWaiting();
kit::Component QRStatusSuccess();

// Recovery with a backup code or a code from a phone, checked in the browser only.
kit::Component LoginRecoveryStep();
kit::Component recoveryScripts();

}  // namespace views
