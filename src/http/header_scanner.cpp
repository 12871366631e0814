// The look over a request's header lines before the parser reads them: each
// line ends in CRLF and keeps to its limit, the header to its size, and
// empty lines before the request line are few.
#include "http/header_scanner.h"

#include <algorithm>
#include <cstring>

#include "http/limits.h"

namespace http {

HeaderScanner::Step HeaderScanner::scan(std::string_view data, size_t consumed) {
  if (done()) return ended_ ? Step::ended : Step::fault;
  size_t end = consumed + data.size();
  while (scanned_ < end) {
    const char* from = data.data() + (scanned_ - consumed);
    const void* lf = std::memchr(from, '\n', end - scanned_);
    if (lf == nullptr) {
      scanned_ = end;
      break;
    }
    size_t at = consumed + static_cast<size_t>(static_cast<const char*>(lf) - data.data());
    // Judged as if the bytes before the LF had come first and alone.
    if (tooFar(at)) return Step::fault;
    scanned_ = at + 1;
    if (at == lineStart_ || data[at - 1 - consumed] != '\r') {
      fault_ = Refusal::badRequest;
      return Step::fault;
    }
    bool empty = at + 1 - lineStart_ == 2;
    if (firstLine_) {
      if (empty) {
        // A client may end the request before with one CRLF too many; the
        // parser has taken nothing of this one yet.
        if (++emptyLines_ > kMaxEmptyLinesBeforeRequest) {
          fault_ = Refusal::badRequest;
          return Step::fault;
        }
        scanned_ = 0;
        return Step::emptyLine;
      }
      firstLine_ = false;
      requestLineEnd_ = scanned_;
    }
    ended_ = empty;
    lineStart_ = checkedTo_ = scanned_;
    if (ended_) return Step::ended;
  }
  return tooFar(scanned_) ? Step::fault : Step::more;
}

bool HeaderScanner::tooFar(size_t seen) {
  size_t lineLimit = firstLine_ ? options_.maxRequestLineBytes : options_.maxHeaderLineBytes;
  size_t lineEnd = lineStart_ + lineLimit;
  if (seen < std::min(lineEnd, options_.maxHeaderBytes)) return false;
  bool lineFirst = lineEnd <= options_.maxHeaderBytes;
  fault_ = lineFirst && firstLine_ ? Refusal::uriTooLong : Refusal::headerTooLarge;
  return true;
}

}  // namespace http
