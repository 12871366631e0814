// The response a handler builds. The whole body is buffered, so every answer
// carries Content-Length; the server reuses one writer per connection.
#pragma once

#include <string>
#include <string_view>

#include "http/header.h"

namespace http {

class ResponseWriter {
 public:
  Header& header() { return header_; }
  const Header& header() const { return header_; }

  // Sets the status; only the first call counts. Headers set after it still
  // go out, since nothing is sent until the handler returns. A code outside
  // 200..999 cannot be a final answer and becomes 500.
  void writeHeader(int status);
  void write(std::string_view bytes) {
    if (status_ == 0) status_ = 200;
    body_.append(bytes);
  }
  // The body buffer, for renderers that append in place.
  std::string& body() {
    if (status_ == 0) status_ = 200;
    return body_;
  }
  const std::string& bodyView() const { return body_; }

  // 200 when the handler set none.
  int status() const { return status_ == 0 ? 200 : status_; }
  bool wroteHeader() const { return status_ != 0; }

  // Called once after the handler: sets Content-Type by sniffing the body
  // when the handler set none and wrote a body.
  void finish();

  // Clears for the next request, keeping the buffers.
  void reset();
  // Frees the body buffer (after an answer too big to keep for reuse).
  void releaseBody();
  // Exchanges the body buffer (content and capacity) with `other`.
  void swapBody(std::string& other) { body_.swap(other); }

 private:
  Header header_;
  std::string body_;
  int status_ = 0;
};

// The plain-text error answer: status, the text and a line break, with
// "text/plain; charset=utf-8" and "X-Content-Type-Options: nosniff".
void Error(ResponseWriter& w, std::string_view text, int status);
// 404 "404 page not found".
void NotFound(ResponseWriter& w);
// Error with the status and its reason as the text ("413 Request Entity Too
// Large"), for answers the server gives itself.
void StatusError(ResponseWriter& w, int status);

// The standard reason phrase of a status ("OK", "Not Found", ...).
std::string_view statusText(int status);

}  // namespace http
