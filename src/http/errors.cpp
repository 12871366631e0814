// What each error of the request path means: a refusal and the status that
// answers it, or an end of the connection that is no fault of anyone.
#include "http/errors.h"

#include <boost/asio/error.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <cstdio>
#include <string>

#include "http/response.h"

namespace http {
namespace {

namespace asio = boost::asio;
namespace bhttp = boost::beast::http;

class RefusalCategory : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "http.refusal"; }
  std::string message(int ev) const override { return std::string(statusText(ev)); }
};

const RefusalCategory& refusalCategory() {
  static const RefusalCategory c;
  return c;
}

// Whether the request line at the start of `data` names an HTTP version this
// server does not speak ("HTTP/2.0", "HTTP/1.2"). Judged on the eight bytes
// after method and target, exactly those the parser had when it refused the
// version, so the answer does not depend on how much of the line arrived;
// junk there (a space in the target, say) is a bad request.
bool namesOtherVersion(std::string_view data) {
  size_t method = data.find(' ');
  if (method == std::string_view::npos) return false;
  size_t target = data.find(' ', method + 1);
  if (target == std::string_view::npos) return false;
  std::string_view v = data.substr(target + 1, 8);
  return v.size() == 8 && v.starts_with("HTTP/") && v[5] >= '0' && v[5] <= '9' && v[6] == '.' &&
         v[7] >= '0' && v[7] <= '9' && v != "HTTP/1.0" && v != "HTTP/1.1";
}

}  // namespace

beast::error_code refusal(Refusal r) { return {static_cast<int>(r), refusalCategory()}; }

int refusalStatus(const beast::error_code& ec, std::string_view unparsed, bool sawContentLength) {
  if (ec.category() == refusalCategory()) return ec.value();
  if (ec.category() != bhttp::make_error_code(bhttp::error::bad_target).category()) return 0;
  switch (static_cast<bhttp::error>(ec.value())) {
    case bhttp::error::end_of_stream:
    case bhttp::error::partial_message:
    case bhttp::error::need_more:
    case bhttp::error::need_buffer:
    case bhttp::error::unexpected_body:
    case bhttp::error::stale_parser:
      return 0;
    case bhttp::error::header_limit:
      return 431;
    case bhttp::error::body_limit:
      return 413;
    case bhttp::error::bad_version: {
      return namesOtherVersion(unparsed) ? 505 : 400;
    }
    case bhttp::error::bad_transfer_encoding:
      return sawContentLength ? 400 : 501;
    default:
      return 400;
  }
}

bool isEndOfStream(const beast::error_code& ec) {
  return ec == bhttp::error::end_of_stream || ec == asio::error::eof;
}

bool isQuiet(const beast::error_code& ec) {
  return ec == asio::error::operation_aborted || ec == beast::error::timeout ||
         ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
         ec == asio::error::not_connected || ec == asio::error::bad_descriptor ||
         ec == bhttp::error::partial_message || isEndOfStream(ec);
}

void logFailure(const beast::error_code& ec, const char* what) {
  std::fprintf(stderr, "http: %s: %s\n", what, ec.message().c_str());
}

}  // namespace http
