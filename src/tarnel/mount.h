#pragma once

#include <vector>

#include "http/handler.h"
#include "http/mux.h"
#include "tarnel/options.h"

namespace tarnel {

// The whole application: the route table inside Middleware and, when
// SSE.Enabled, SSEMiddleware.
http::Handler Handler(const std::vector<Option>& opts);

// Registers Handler(opts) on `mux` under the base path: at "/" for "/" or
// "", else at BasePath + "/" behind a prefix stripper.
void Mount(http::ServeMux& mux, const std::vector<Option>& opts);

}  // namespace tarnel
