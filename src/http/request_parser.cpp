// The request parser: Beast's parser filling the connection's Request in
// place, with the checks Beast leaves to its caller (Host, Transfer-Encoding,
// the field count) and the body grown only as the input budget allows.
#include "http/request_parser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "http/url.h"

namespace http {

RequestParser::RequestParser(Request& r, const ServerOptions& o, InputAllowance& allowance)
    : r_(r),
      allowance_(allowance),
      maxBodyBytes_(o.maxBodyBytes),
      maxHeaderFields_(o.maxHeaderFields) {
  header_limit(static_cast<std::uint32_t>(std::min<size_t>(o.maxHeaderBytes, UINT32_MAX)));
  body_limit(o.maxBodyBytes);
}

bool RequestParser::reserveBody() {
  boost::optional<std::uint64_t> length = content_length();
  return !length || growBody(static_cast<size_t>(*length));
}

void RequestParser::on_request_impl(bhttp::verb, beast::string_view method,
                                    beast::string_view target, int version, beast::error_code& ec) {
  r_.method.assign(method.data(), method.size());
  r_.target.assign(target.data(), target.size());
  r_.versionMajor = version / 10;
  r_.versionMinor = version % 10;
  std::string_view t(target.data(), target.size());
  if (t == "*") {
    asterisk_ = true;
    if (method != "OPTIONS") ec = refusal(Refusal::badRequest);
    return;
  }
  if (!parseTarget(t, r_.url)) ec = refusal(Refusal::badRequest);
}

void RequestParser::on_field_impl(bhttp::field f, beast::string_view name, beast::string_view value,
                                  beast::error_code& ec) {
  if (headerDone_) return;  // trailer fields are not kept
  if (++fields_ > maxHeaderFields_) {
    ec = refusal(Refusal::headerTooLarge);
    return;
  }
  std::string_view v(value.data(), value.size());
  switch (f) {
    case bhttp::field::host:
      if (++hosts_ == 1) r_.host.assign(v);
      break;
    case bhttp::field::content_length:
      contentLength_ = true;
      break;
    case bhttp::field::transfer_encoding:
      ++transferEncodings_;
      chunked_ = equalFold(v, "chunked");
      break;
    case bhttp::field::expect:
      expectContinue_ = equalFold(v, "100-continue");
      break;
    default:
      break;
  }
  r_.header.add(std::string_view(name.data(), name.size()), v);
}

void RequestParser::on_header_impl(beast::error_code& ec) {
  headerDone_ = true;
  bool http11 = r_.versionMajor == 1 && r_.versionMinor == 1;
  if (hosts_ > 1 || (http11 && hosts_ == 0) || (hosts_ == 1 && !validHost(r_.host))) {
    ec = refusal(Refusal::badRequest);
  } else if (transferEncodings_ > 0 && (contentLength_ || !http11)) {
    // Two framings of one body, or a coding HTTP/1.0 does not have (a
    // proxy may frame such a message by its length): a way to smuggle a
    // second request.
    ec = refusal(Refusal::badRequest);
  } else if (transferEncodings_ > 1 || (transferEncodings_ == 1 && !chunked_)) {
    ec = refusal(Refusal::notImplemented);
  }
}

void RequestParser::on_body_init_impl(const boost::optional<std::uint64_t>& length,
                                      beast::error_code& ec) {
  // The declared length already passed the body limit.
  if (length && !growBody(static_cast<size_t>(*length))) ec = refusal(Refusal::busy);
}

size_t RequestParser::on_body_impl(beast::string_view body, beast::error_code&) {
  r_.body.append(body.data(), body.size());
  return body.size();
}

void RequestParser::on_chunk_header_impl(std::uint64_t size, beast::string_view,
                                         beast::error_code& ec) {
  // The parser checked the chunk against the body limit.
  if (!growBody(r_.body.size() + static_cast<size_t>(size))) ec = refusal(Refusal::busy);
}

size_t RequestParser::on_chunk_body_impl(std::uint64_t, beast::string_view body,
                                         beast::error_code&) {
  r_.body.append(body.data(), body.size());
  return body.size();
}

bool RequestParser::growBody(size_t total) {
  size_t have = r_.body.capacity();
  if (total <= have) return true;
  size_t want = std::max(total, std::min(2 * have, maxBodyBytes_));
  if (!allowance_.allow(want - have)) return false;
  r_.body.reserve(want);
  allowance_.settle();
  return true;
}

bool hasBareLF(std::string_view text) {
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return true;
  }
  return false;
}

namespace {

// Whether `text`, past the CRLF that ends the chunk before it (dropped from
// it), starts with the last chunk's size: digits that are all zero.
bool startsLastChunk(std::string_view& text) {
  if (text.starts_with("\r\n")) text.remove_prefix(2);
  size_t digits = 0;
  while (digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  return digits > 0 && text.find_first_not_of('0') >= digits;
}

}  // namespace

bool holdsLastChunkLine(std::string_view text) {
  return startsLastChunk(text) && text.find('\n') != std::string_view::npos;
}

bool chunkFramingHasBareLF(std::string_view text) {
  bool last = startsLastChunk(text);
  size_t end = last ? text.find("\r\n\r\n") : text.find('\n');
  if (end != std::string_view::npos) end += last ? 4 : 1;
  return hasBareLF(text.substr(0, end));
}

}  // namespace http
