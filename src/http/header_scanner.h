// The look over a request's header lines before the parser reads them: each
// line ends in CRLF and keeps to its limit, the header to its size, and
// empty lines before the request line are few.
#pragma once

#include <cstddef>
#include <string_view>

#include "http/refusal.h"
#include "http/server.h"

namespace http {

// Offsets count from the request line's first byte; the caller hands over
// what it holds unparsed each time, after more has come. A verdict never
// depends on where the network split the input: each line is judged as if
// the bytes before its LF had come first and alone.
class HeaderScanner {
 public:
  explicit HeaderScanner(const ServerOptions& o) : options_(o) {}

  // What one look found.
  enum class Step {
    more,       // every byte looked over; the header goes on
    emptyLine,  // the input starts with an empty line before the request line:
                // the caller drops its two bytes and looks again
    ended,      // the empty line that ends the header passed
    fault,      // the first fault, kept in fault()
  };

  // Starts over for the next request.
  void reset() {
    scanned_ = lineStart_ = checkedTo_ = requestLineEnd_ = 0;
    emptyLines_ = 0;
    firstLine_ = true;
    ended_ = false;
    fault_ = Refusal::none;
  }

  // Looks over the lines that arrived since the last look. `data` is the
  // input not yet parsed, `consumed` how much the parser took before it.
  Step scan(std::string_view data, size_t consumed);

  // Keeps `r` as the fault, unless one came first.
  void refuse(Refusal r) {
    if (fault_ == Refusal::none) fault_ = r;
  }

  // Nothing more to look at: the header ended, or a fault showed.
  bool done() const { return ended_ || fault_ != Refusal::none; }
  bool ended() const { return ended_; }
  Refusal fault() const { return fault_; }
  // The end of the last whole line that passed.
  size_t checkedTo() const { return checkedTo_; }
  // The end of the request line once it passed, else 0.
  size_t requestLineEnd() const { return requestLineEnd_; }

 private:
  // Whether `seen` bytes of the header, the line being scanned without its
  // LF, are already too many: for that line, or for the whole header,
  // whichever limit comes first.
  bool tooFar(size_t seen);

  const ServerOptions& options_;
  size_t scanned_ = 0;         // looked over
  size_t lineStart_ = 0;       // where the line being scanned begins
  size_t checkedTo_ = 0;       // the end of the last whole line that passed
  size_t requestLineEnd_ = 0;  // once the request line passed
  size_t emptyLines_ = 0;      // dropped before the request line
  bool firstLine_ = true;
  bool ended_ = false;
  Refusal fault_ = Refusal::none;
};

}  // namespace http
