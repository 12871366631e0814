// Framing cases both the in-process path (serveBytes) and the socket server
// answer the same, however the input arrives: HTTP/1.0 with a coding, Host
// values, empty lines before a request line, and request lines that cannot
// be valid, answered before the header would end.
#pragma once

#include <string>
#include <vector>

#include "http/limits.h"

namespace http_test {

struct FramingCase {
  std::string name;
  std::string input;
  std::vector<int> statuses;  // of the answers, in order
  bool closes = false;        // whether the last one ends the connection
};

// Each input stops where its last answer is due; a served case's connection
// stays open for more. The application behind has GET /hello and POST /echo.
inline std::vector<FramingCase> framingCases() {
  const std::string hello = "GET /hello HTTP/1.1\r\nHost: t\r\n\r\n";
  const std::string post = "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 3\r\n\r\nabc";
  auto withHost = [](const std::string& host) {
    return "GET /hello HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
  };
  auto emptyLines = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "\r\n";
    return s;
  };
  std::vector<FramingCase> cases = {
      // The bytes after a chunk are too few for the shortest last chunk, and
      // already wrong: judged at once, not held back for more.
      {"an empty line where a chunk size is due",
       "POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n\r\n",
       {400},
       true},
      {"HTTP/1.0 with chunked, kept alive",
       "POST /echo HTTP/1.0\r\nConnection: keep-alive\r\nTransfer-Encoding: chunked\r\n\r\n"
       "3\r\nabc\r\n0\r\n\r\n" +
           hello,
       {400},
       true},
      {"HTTP/1.0 with gzip",
       "POST /echo HTTP/1.0\r\nTransfer-Encoding: gzip\r\n\r\nabc",
       {400},
       true},
      {"HTTP/1.0 with a length, kept alive",
       "POST /echo HTTP/1.0\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\nabc" + hello,
       {200, 200},
       false},
      {"one empty line first", emptyLines(1) + hello, {200}, false},
      {"several empty lines first", emptyLines(5) + hello, {200}, false},
      {"as many empty lines as allowed",
       emptyLines(http::kMaxEmptyLinesBeforeRequest) + hello,
       {200},
       false},
      {"too many empty lines",
       emptyLines(http::kMaxEmptyLinesBeforeRequest + 1) + hello,
       {400},
       true},
      {"an empty line after a pipelined body", post + "\r\n" + hello, {200, 200}, false},
      {"empty lines between pipelined requests", hello + emptyLines(3) + hello, {200, 200}, false},
      {"a bare LF before the request line", "\n" + hello, {400}, true},
      // No empty line follows: the answer is due at the line's end.
      {"request line with no version", "GET /\r\n", {400}, true},
      {"request line of one word", "FOO\r\n", {400}, true},
      {"request line with a word after the version", "GET / HTTP/1.1 extra\r\n", {400}, true},
      {"request line with a cut version", "GET / HTTP/\r\n", {400}, true},
      {"request line with a bad escape", "GET /a%zz HTTP/1.1\r\n", {400}, true},
      {"request line of another version", "GET / HTTP/2.0\r\n", {505}, true},
      {"a version cut short by the header's end", "GET / HTT\r\n\r\n", {400}, true},
      {"request line with no version, then a field", "GET /\r\nHost: t\r\n", {400}, true},
      {"bad request line before a line over its limit",
       "GET /\r\nX-Big: " + std::string(http::kMaxHeaderLineBytes, 'a'),
       {400},
       true},
      {"bad request line after empty lines", emptyLines(2) + "FOO\r\n", {400}, true},
  };
  for (const char* bad :
       {"a b",       "a/b",         "a@b",           "a?b",      "a#b",     "a\"b",
        "a<b>",      "a%zz",        "a%4",           "a:b",      "a:80:81", "a:-1",
        "[::1",      "::1",         "[::1]x",        "[::1]:8a", "[zz::1]", "[1:2:3:4:5:6:7:8:9]",
        "[1::2::3]", "[127.0.0.1]", "[::1.2.3.256]", "[v.x]",    "[vz.x]",  "[v1.]"}) {
    cases.push_back({std::string("invalid Host ") + bad, withHost(bad), {400}, true});
  }
  for (const char* good :
       {"example.com", "example.com:8080", "localhost:", "a-b_c~d.e!f$g&h'i", "a%20b", "127.0.0.1",
        "127.0.0.1:80", "[::1]", "[::1]:8080", "[2001:db8::ff00:42:8329]", "[::ffff:127.0.0.1]",
        "[1:2:3:4:5:6:7:8]", "[v7.fe80::1]", "[V1a.x+y=z]", ""}) {
    cases.push_back({std::string("valid Host ") + good, withHost(good), {200}, false});
  }
  return cases;
}

}  // namespace http_test
