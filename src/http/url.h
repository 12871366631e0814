// Percent-encoding and the request-target, shared by the query, form, mux and
// server code.
#pragma once

#include <string>
#include <string_view>

#include "http/request.h"

namespace http {

// Appends the percent-decoding of `in` to `out`, with "+" as a space when
// `plusAsSpace` (query and form text). False on a malformed escape; `out` then
// holds an unspecified part of the text.
bool percentDecode(std::string_view in, std::string& out, bool plusAsSpace);

// Appends `path` escaped for a Location header: bytes outside the path
// characters of RFC 3986 (controls, space, "%", "?", "#", "\", non-ASCII, ...)
// become %XX, so a decoded path can neither end the header nor leave the site.
void appendEscapedPath(std::string_view path, std::string& out);
// Appends a raw query with any byte outside visible ASCII escaped.
void appendEscapedQuery(std::string_view rawQuery, std::string& out);

// Splits an origin-form ("/path?query") or absolute-form ("http://host/path")
// request-target into `url`. False for any other form, a "#", or a malformed
// escape in the path.
bool parseTarget(std::string_view target, URL& url);

// Whether `value` is a host as a Host field may name it: a reg-name (with
// percent-escapes), an IPv4 address or a bracketed IPv6 or future literal,
// then an optional ":" and port digits. The empty value is one too.
bool validHost(std::string_view value);

}  // namespace http
