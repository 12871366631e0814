#pragma once

#include <functional>

#include "http/request.h"
#include "http/response.h"

namespace http {

using Handler = std::function<void(ResponseWriter&, Request&)>;
using Middleware = std::function<Handler(Handler)>;

// Removes `prefix` from the path (and from the raw path when there is one)
// before calling `h`, and puts it back afterwards; answers 404 when the path
// (or the raw path) does not start with it.
Handler StripPrefix(std::string prefix, Handler h);

// A handler answering 404 "404 page not found".
Handler NotFoundHandler();

// Runs `h` for one request and completes the answer the way the server sends
// it: an exception from `h` becomes 500; a request whose form held more than
// kMaxMultipartParts parts is answered 413 with "Connection: close", whatever
// `h` wrote (handlers may ignore form errors, the limit still holds); then
// finish() sniffs the Content-Type.
void serveRequest(const Handler& h, ResponseWriter& w, Request& r);

}  // namespace http
