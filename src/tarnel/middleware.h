#pragma once

#include <vector>

#include "ctx/context.h"
#include "http/handler.h"
#include "tarnel/options.h"

namespace tarnel {

// The request-context key under which Middleware stores its Config.
inline constexpr ctx::Key configContextKey{"tarnel.config"};

// Stores the htmx summary and the configuration in each request's context.
http::Middleware Middleware(const std::vector<Option>& opts);

// Labels the answer as an event stream when Accept is exactly
// "text/event-stream"; always calls the next handler.
http::Middleware SSEMiddleware();

}  // namespace tarnel
