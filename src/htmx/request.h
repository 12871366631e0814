// Readers of the htmx request headers. Names match without regard to case,
// the first value counts, and values compare exactly: "True" is not "true".
#pragma once

#include <string_view>

#include "htmx/context.h"
#include "http/request.h"

namespace htmx {

bool IsRequest(const http::Request& r);
bool IsPartial(const http::Request& r);
bool IsBoosted(const http::Request& r);
std::string_view GetTarget(const http::Request& r);
std::string_view GetTrigger(const http::Request& r);
std::string_view GetCurrentURL(const http::Request& r);

Context ExtractContext(const http::Request& r);

}  // namespace htmx
