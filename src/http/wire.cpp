// How an answer goes on the wire: its status line and header fields, the
// handler's fields made safe, the safety fields, Date and the framing.
#include "http/wire.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "http/response.h"

namespace http {
namespace {

using namespace std::string_view_literals;

constexpr std::array<bool, 256> kTokenChars = [] {
  std::array<bool, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (char c : std::string_view("!#$%&'*+-.^_`|~")) t[static_cast<unsigned char>(c)] = true;
  return t;
}();

bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!kTokenChars[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// A header value as sent: a control byte (CR and LF above all) becomes a
// space, so no value can end its line early or add a field.
void appendFieldValue(std::string_view value, std::string& out) {
  size_t from = out.size();
  out.append(value);
  for (size_t i = from; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7f) out[i] = ' ';
  }
}

// Whether a Content-Type value names HTML, whatever its parameters.
bool isHTML(std::string_view type) {
  constexpr std::string_view kHTML = "text/html";
  if (type.size() < kHTML.size() || !equalFold(type.substr(0, kHTML.size()), kHTML)) return false;
  return type.size() == kHTML.size() || type[kHTML.size()] == ';' || type[kHTML.size()] == ' ';
}

// No answer is sniffed into another type, and no HTML answer is framed by
// another page (clickjacking), unless its handler stated a policy of its own.
void appendSafetyFields(const Header& h, std::string& out) {
  if (!h.has("X-Content-Type-Options")) out.append("X-Content-Type-Options: nosniff\r\n"sv);
  if (!isHTML(h.get("Content-Type"))) return;
  if (!h.has("Content-Security-Policy")) {
    out.append("Content-Security-Policy: frame-ancestors 'none'\r\n"sv);
  }
  if (!h.has("X-Frame-Options")) out.append("X-Frame-Options: DENY\r\n"sv);
}

}  // namespace

void appendNumber(uint64_t n, std::string& out) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, static_cast<size_t>(end - buf));
}

std::string_view httpDate() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  thread_local std::time_t last = -1;
  thread_local char buf[40];
  thread_local size_t len = 0;
  std::time_t now = std::time(nullptr);
  if (now != last) {
    last = now;
    std::tm t{};
    gmtime_r(&now, &t);
    int n = std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday],
                          t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min,
                          t.tm_sec);
    len = n > 0 ? static_cast<size_t>(n) : 0;
  }
  return {buf, len};
}

void appendAnswerHead(int status, const Header& fields, size_t bodyBytes, bool keepAlive,
                      bool http10, std::string& out) {
  out.append("HTTP/1.1 "sv);
  appendNumber(static_cast<uint64_t>(status), out);
  out.push_back(' ');
  out.append(statusText(status));
  out.append("\r\n"sv);
  for (const Header::Field& f : fields) {
    // Framing and the connection's fate are the server's to state.
    if (!isToken(f.name) || equalFold(f.name, "Content-Length") ||
        equalFold(f.name, "Transfer-Encoding") || (!keepAlive && equalFold(f.name, "Connection"))) {
      continue;
    }
    out.append(f.name);
    out.append(": "sv);
    appendFieldValue(f.value, out);
    out.append("\r\n"sv);
  }
  appendSafetyFields(fields, out);
  if (!fields.has("Date")) {
    out.append("Date: "sv);
    out.append(httpDate());
    out.append("\r\n"sv);
  }
  if (!keepAlive) {
    out.append("Connection: close\r\n"sv);
  } else if (http10 && !fields.has("Connection")) {
    out.append("Connection: keep-alive\r\n"sv);
  }
  if (statusHasBody(status)) {
    out.append("Content-Length: "sv);
    appendNumber(bodyBytes, out);
    out.append("\r\n"sv);
  }
  out.append("\r\n"sv);
}

}  // namespace http
