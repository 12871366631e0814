// The frame shared by the welcome, registration and sign-in flows: a centred
// card whose step area htmx refills one step at a time.
//
// Element ids the steps rely on: `stepper-container` (header; target of the
// out-of-band stepper refresh), `step-content` (target of every step move),
// `htmx-indicator` (the spinner of step buttons), and the two message regions
// after it: `step-status` names each new step to a screen reader, `step-alert`
// says when a move failed. Every flow's style
// block starts with the rules it shares with the approval view
// (views::assets::indicator_css), then the frame's own (step_frame_css); see
// stepFlowStyles.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kit/kit.h"

namespace views {

inline constexpr std::array<std::string_view, 3> welcomeSteps{"Welcome", "Learn", "Get Started"};
inline constexpr std::array<std::string_view, 3> registerSteps{"Detect", "Register", "Complete"};

// The whole page: `CenteredCard(title)` holding, when `stepper` is not empty,
// the header `stepper-container`; then `step-content` with `content`, the
// spinner `htmx-indicator`, stepMessages, the footer slot with `footer` and
// busyScripts.
kit::Component StepFramePage(std::string_view title, const kit::Component& stepper,
                             const kit::Component& content, const kit::Component& footer);

// A step fragment: `content`, then, when `stepper` is not empty, the
// `stepper-container` that htmx moves into the header out of band.
kit::Component StepFrameFragment(const kit::Component& content, const kit::Component& stepper);

// One style element: the frame's shared opening rules, then `rules`.
kit::Component stepFlowStyles(kit::Html rules);

// A step script: an inline script from an embedded .js file that keeps its
// state in a closure of its own (no global, so not a kit script component).
kit::Component stepScript(kit::Html source);

// The message regions of a step page: `step-status`, a hidden live region,
// and `step-alert`, which shows `failure` when a move's answer is no success.
kit::Component stepMessages(kit::Html failure);
// The message regions of the step flows (a step that could not be loaded).
kit::Component stepFlowMessages();

// The page script of the content beside the spinner (`step-content` or
// `auth-content`): inert while the spinner shows a request; after a move, focus
// on the new step's heading, named in `step-status`; a failed move kept out
// and told in `step-alert`.
kit::Component busyScripts();

// A stored step number (64-bit) as the stepper's int: values past the int
// range saturate instead of wrapping back into 1..3.
int stepperStep(int64_t step);

}  // namespace views
