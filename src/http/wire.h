// How an answer goes on the wire: its status line and header fields, the
// handler's fields made safe, the safety fields, Date and the framing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "http/header.h"

namespace http {

// Whether an answer of this status carries a body (and Content-Length).
inline bool statusHasBody(int status) { return status != 204 && status != 304; }

// Appends an answer's status line and header fields, through the empty line
// that ends them: the handler's fields (those the server states itself left
// out), the safety fields it did not set, Date, the connection's fate, and
// Content-Length for `bodyBytes` when the status has a body.
void appendAnswerHead(int status, const Header& fields, size_t bodyBytes, bool keepAlive,
                      bool http10, std::string& out);

void appendNumber(uint64_t n, std::string& out);

// The Date field value for this second, rebuilt once a second per thread.
std::string_view httpDate();

}  // namespace http
