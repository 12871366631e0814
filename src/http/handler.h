#pragma once

#include <functional>

#include "http/request.h"
#include "http/response.h"

namespace http {

using Handler = std::function<void(ResponseWriter&, Request&)>;
using Middleware = std::function<Handler(Handler)>;

// Removes `prefix` from the path (and from the raw path when there is one)
// before calling `h`; answers 404 when the path does not start with it.
Handler StripPrefix(std::string prefix, Handler h);

// A handler answering 404 "404 page not found".
Handler NotFoundHandler();

}  // namespace http
