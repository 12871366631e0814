// The whole request path: raw bytes as one connection's input, through the
// server's parser, checks, mux, middleware and every handler of the real
// application, in process. Invariants: the output is a sequence of
// well-formed HTTP/1.1 answers (status line, token field names, no control
// byte in a value, one Date, Content-Length equal to the body and absent only
// for 204 and 304, no Transfer-Encoding, no body after the head of a HEAD
// answer), with at most a "100 Continue" before each and one trailing when
// the body never came; no answer follows one with "Connection: close"; there
// are no more answers than requests the input can hold; the application
// never fails with 500; and the same input handed over in small pieces, as a
// network may split it, gets the same answers. (One difference is allowed:
// the parser judges a header that never ends only when it came in one piece,
// so a client that closes in the middle of a malformed request line or
// header may or may not get its 400, 414, 431, 501 or 505 first.)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "handlers/routes.h"
#include "http/header.h"
#include "http/mux.h"
#include "http/serve_bytes.h"
#include "tarnel/mount.h"
#include "tarnel/options.h"

namespace {

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Whether `answer` is a refusal the parser can give before the header ends.
bool earlyRefusal(std::string_view answer) {
  for (std::string_view status : {"400 ", "414 ", "431 ", "501 ", "505 "}) {
    if (answer.starts_with("HTTP/1.1 ") && answer.substr(9).starts_with(status)) return true;
  }
  return false;
}

const http::Handler& app() {
  static const http::Handler* h = [] {
    auto* mux = new http::ServeMux;
    if (tarnel::Mount(*mux, tarnel::serverOptions())) std::abort();
    return new http::Handler(mux->handler());
  }();
  return *h;
}

[[noreturn]] void fail(const char* what, std::string_view near) {
  std::fprintf(stderr, "fuzz_request: %s near: %.*s\n", what,
               static_cast<int>(std::min<size_t>(near.size(), 200)), near.data());
  std::abort();
}

bool isTokenChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

size_t countOf(std::string_view in, std::string_view what) {
  size_t n = 0;
  for (size_t at = 0; (at = in.find(what, at)) != std::string_view::npos; at += what.size()) ++n;
  return n;
}

// Checks one answer filling `text` exactly; returns whether it closes.
bool checkAnswer(std::string_view text, bool headOnly) {
  if (text.starts_with(kContinue)) text.remove_prefix(kContinue.size());
  size_t end = text.find("\r\n\r\n");
  if (end == std::string_view::npos) fail("no end of header", text);
  std::string_view head = text.substr(0, end + 2);
  std::string_view body = text.substr(end + 4);

  size_t eol = head.find("\r\n");
  std::string_view status = head.substr(0, eol);
  if (status.size() < 12 || !status.starts_with("HTTP/1.1 ") || status[12] != ' ') {
    fail("bad status line", status);
  }
  int code = 0;
  for (size_t i = 9; i < 12; ++i) {
    if (status[i] < '0' || status[i] > '9') fail("bad status code", status);
    code = code * 10 + (status[i] - '0');
  }
  if (code < 200) fail("final answer below 200", status);
  if (code == 500) fail("the application failed", status);
  for (char c : status.substr(13)) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) fail("control byte in reason", status);
  }

  bool closes = false;
  int dates = 0, lengths = 0;
  std::string_view length;
  for (std::string_view fields = head.substr(eol + 2); !fields.empty();) {
    size_t e = fields.find("\r\n");
    std::string_view line = fields.substr(0, e);
    fields.remove_prefix(e + 2);
    size_t colon = line.find(": ");
    if (colon == 0 || colon == std::string_view::npos) fail("field without name", line);
    std::string_view name = line.substr(0, colon), value = line.substr(colon + 2);
    for (char c : name) {
      if (!isTokenChar(c)) fail("field name not a token", line);
    }
    for (char c : value) {
      auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t') || u == 0x7f) fail("control byte in field value", line);
    }
    if (http::equalFold(name, "Transfer-Encoding")) fail("Transfer-Encoding in an answer", line);
    if (http::equalFold(name, "Date")) ++dates;
    if (http::equalFold(name, "Content-Length")) {
      ++lengths;
      length = value;
    }
    if (http::equalFold(name, "Connection") && http::equalFold(value, "close")) closes = true;
  }
  if (dates != 1) fail("not one Date", head);
  bool bodyless = code == 204 || code == 304;
  if (lengths != (bodyless ? 0 : 1)) fail("wrong number of Content-Length fields", head);
  if (headOnly || bodyless) {
    if (!body.empty()) fail("body after a head-only answer", head);
  } else if (length != std::to_string(body.size())) {
    fail("Content-Length differs from the body", head);
  }
  return closes;
}

// The output with each Date value blanked: two runs may straddle a second.
std::string withoutDates(std::string out) {
  for (size_t at = 0; (at = out.find("\r\nDate: ", at)) != std::string::npos;) {
    at += 8;
    out.erase(at, out.find("\r\n", at) - at);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  // The QR poll counter is the application's one state across requests:
  // each run starts it afresh, so that runs can be compared.
  handlers::qrPollCount = 0;
  std::vector<http::AnswerSpan> spans;
  std::string out = http::serveBytes(app(), in, {}, &spans);

  size_t at = 0;
  bool closed = false;
  size_t heads = 0;
  for (const http::AnswerSpan& s : spans) {
    if (closed) fail("an answer after Connection: close", out.substr(s.begin));
    if (s.begin != at || s.end < s.begin || s.end > out.size()) fail("spans do not tile", out);
    closed = checkAnswer(std::string_view(out).substr(s.begin, s.end - s.begin), s.headOnly);
    if (s.headOnly) ++heads;
    at = s.end;
  }
  std::string_view rest = std::string_view(out).substr(at);
  if (!rest.empty() && (closed || rest != kContinue)) fail("bytes outside any answer", rest);
  // Every request but a refused last one holds a whole header, ended by an
  // empty line; a refusal closes, so it can only be the last answer.
  if (spans.size() > countOf(in, "\r\n\r\n") + 1) fail("more answers than requests", in);
  if (heads > countOf(in, "HEAD")) fail("a head-only answer without a HEAD request", in);

  handlers::qrPollCount = 0;
  std::vector<http::AnswerSpan> pieces;
  std::string split = http::serveBytes(app(), in, {}, &pieces, 1 + size % 13);
  std::string_view whole = out;
  if (pieces.size() + 1 == spans.size() && earlyRefusal(whole.substr(spans.back().begin))) {
    whole = whole.substr(0, spans.back().begin);
  } else if (pieces.size() != spans.size()) {
    std::fprintf(stderr, "whole:\n%s\nin pieces of %zu:\n%s\n", out.c_str(), 1 + size % 13,
                 split.c_str());
    fail("answers depend on how the input is split", in);
  }
  if (withoutDates(split) != withoutDates(std::string(whole))) {
    std::fprintf(stderr, "whole:\n%.*s\nin pieces of %zu:\n%s\n", static_cast<int>(whole.size()),
                 whole.data(), 1 + size % 13, split.c_str());
    fail("answers depend on how the input is split", in);
  }
  return 0;
}
