// The server's whole request path over a string instead of a socket: the same
// parser, checks and refusals, keep-alive and pipelining loop and answer
// serialisation as one connection of http::Server, in process. For tests and
// fuzzing; time limits do not apply, since all the input is there at once.
// Implemented in serve_bytes.cpp over the Exchange a connection uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "http/handler.h"
#include "http/server.h"

namespace http {

// Where one answer lies in serveBytes' output: [begin, end), including a
// "100 Continue" sent before the request's body.
struct AnswerSpan {
  size_t begin = 0;
  size_t end = 0;
  // The answer to a HEAD request: its header fields say Content-Length, but
  // no body follows.
  bool headOnly = false;
};

// Serves `input` as the bytes a client sent on one connection and returns
// everything the server writes back, answers in request order. Serving stops
// at the end of the input (a request cut short gets no answer, as when the
// client closes) or after an answer with "Connection: close". When `answers`
// is given, each answer's span is appended to it. A `readBytes` other than 0
// hands the input over at most that many bytes at a time, as a network may
// split it; the answers must not depend on it.
std::string serveBytes(const Handler& h, std::string_view input, const ServerOptions& options = {},
                       std::vector<AnswerSpan>* answers = nullptr, size_t readBytes = 0);

}  // namespace http
