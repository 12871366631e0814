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

// Process start, before any thread: reads the local zone once, for every
// date the settings pages build (TZ then names the zone file, if unset).
// A request pipeline leaves the environment alone, so the program does this.
void pinLocalZone();

}  // namespace tarnel
