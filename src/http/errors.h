// What each error of the request path means: a refusal and the status that
// answers it, or an end of the connection that is no fault of anyone.
// Private to src/http: it names Boost.
#pragma once

#include <boost/beast/core/error.hpp>
#include <string_view>

#include "http/refusal.h"

namespace http {

namespace beast = boost::beast;

// A refusal as an error the parser and the reads pass on.
beast::error_code refusal(Refusal r);

// The status that answers a request the parser refused, or 0 when `ec` is no
// fault of the request (a timeout, a reset, the end of the input). A version
// refusal is judged on `unparsed`, the input the parser stopped at; a bad
// Transfer-Encoding by whether the request had a Content-Length too.
int refusalStatus(const beast::error_code& ec, std::string_view unparsed, bool sawContentLength);

// The client closed the connection, between requests or in one.
bool isEndOfStream(const beast::error_code& ec);

// Errors that end a connection in the ordinary course of things.
bool isQuiet(const beast::error_code& ec);

void logFailure(const beast::error_code& ec, const char* what);

}  // namespace http
