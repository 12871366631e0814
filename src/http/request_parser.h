// The request parser: Beast's parser filling the connection's Request in
// place, with the checks Beast leaves to its caller (Host, Transfer-Encoding,
// the field count) and the body grown only as the input budget allows.
// Private to src/http: it names Boost.
#pragma once

#include <boost/beast/http/basic_parser.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "http/errors.h"
#include "http/input_budget.h"
#include "http/request.h"
#include "http/server.h"

namespace http {

namespace bhttp = boost::beast::http;

// Fills the connection's Request straight from Beast's parser callbacks, so
// the strings keep their capacity from request to request.
class RequestParser : public bhttp::basic_parser<true> {
 public:
  RequestParser(Request& r, const ServerOptions& o, InputAllowance& allowance);

  bool sawContentLength() const { return contentLength_; }
  bool expectsContinue() const { return expectContinue_; }
  bool asterisk() const { return asterisk_; }

  // Once the header is in: room for all of a declared body, before any of it
  // is read (or invited); false when the budget cannot take it.
  bool reserveBody();

 private:
  void on_request_impl(bhttp::verb, beast::string_view method, beast::string_view target,
                       int version, beast::error_code& ec) override;
  void on_response_impl(int, beast::string_view, int, beast::error_code&) override {}
  void on_field_impl(bhttp::field f, beast::string_view name, beast::string_view value,
                     beast::error_code& ec) override;
  void on_header_impl(beast::error_code& ec) override;
  void on_body_init_impl(const boost::optional<std::uint64_t>& length,
                         beast::error_code& ec) override;
  size_t on_body_impl(beast::string_view body, beast::error_code&) override;
  void on_chunk_header_impl(std::uint64_t size, beast::string_view, beast::error_code& ec) override;
  size_t on_chunk_body_impl(std::uint64_t, beast::string_view body, beast::error_code&) override;
  void on_finish_impl(beast::error_code&) override {}

  // Room for `total` body bytes, doubling (up to the body limit) so that many
  // small chunks do not grow it one by one; false when the budget is full.
  bool growBody(size_t total);

  Request& r_;
  InputAllowance& allowance_;
  size_t maxBodyBytes_;
  size_t maxHeaderFields_;
  size_t fields_ = 0;
  int hosts_ = 0;
  int transferEncodings_ = 0;
  bool chunked_ = false;
  bool contentLength_ = false;
  bool expectContinue_ = false;
  bool headerDone_ = false;
  bool asterisk_ = false;
};

// Whether `text` (the part of a line-framed stretch still unparsed) holds a
// line feed without a carriage return before it.
bool hasBareLF(std::string_view text);

// Whether the framing the parser judged at the start of `text`, after the
// CRLF that ends the chunk before it, holds a bare LF: a chunk line, or the
// last chunk with its trailer, which the parser takes in one piece.
bool chunkFramingHasBareLF(std::string_view text);

// Whether `text`, where the parser waits in a chunked body, holds the whole
// line of the last chunk: the parser then waits on the trailer, and takes
// that stretch again only from its start, at least 5 bytes of it.
bool holdsLastChunkLine(std::string_view text);

}  // namespace http
