#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/handler.h"
#include "http/mux.h"
#include "tarnel/options.h"

namespace tarnel {

// The whole application: the route table inside Middleware and, when
// SSE.Enabled, SSEMiddleware.
http::Handler Handler(const std::vector<Option>& opts);

// Why Mount could not register the application, or nothing when it did.
using MountError = std::optional<std::string>;

// Registers Handler(opts) on `mux` under the base path: at "/" for "/" or
// "", else at BasePath + "/" behind a prefix stripper. A base path the route
// patterns cannot hold registers nothing and comes back as the error, as
// does a pattern `mux` already has.
[[nodiscard]] MountError Mount(http::ServeMux& mux, const std::vector<Option>& opts);

// A base path as Mount uses it: "" for the root ("", "/"), else one that
// starts with "/" and has no slash at its end.
struct BasePath {
  std::string path;
  std::string error;  // why `path` is unusable; empty when it is usable
};

// Slashes have one meaning however many there are ("/app/" and "//app" are
// "/app"); anything else that a request path cannot carry as it stands is
// refused: no leading "/", "." or ".." segments, and bytes that a URL path
// carries only escaped or that a pattern reads as its own syntax.
BasePath cleanBasePath(std::string_view raw);

// Process start, before any thread: reads the local zone once, for every
// date the settings pages build (TZ then names the zone file, if unset).
// A request pipeline leaves the environment alone, so the program does this.
void pinLocalZone();

// The fatal log line: the local date and time, `message`, a line break, on
// standard error; then the process ends with status 1.
[[noreturn]] void fatal(std::string_view message);

}  // namespace tarnel
