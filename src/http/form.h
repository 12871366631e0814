// Bounded form-body parsers. File parts of multipart bodies are skipped and
// never stored.
#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

#include "http/limits.h"
#include "http/request.h"

namespace http {

enum class FormErrc {
  malformed_query = 1,
  missing_boundary,
  malformed_multipart,
  too_many_parts,
};
std::error_code make_error_code(FormErrc e);

// "application/x-www-form-urlencoded" body into `out`, appending; a malformed
// pair is skipped and reported as malformed_query.
std::error_code parseUrlEncoded(std::string_view body, Values& out);
// "multipart/form-data" body with the boundary from `contentType`. Parts
// without a name, and file parts (a filename in Content-Disposition), are
// skipped; more than kMaxMultipartParts parts is too_many_parts. On an error
// the values of the parts read before it stay in `out`.
std::error_code parseMultipart(std::string_view contentType, std::string_view body, Values& out);

}  // namespace http

template <>
struct std::is_error_code_enum<http::FormErrc> : std::true_type {};
