#include "http/url.h"

#include <array>

#include "http/header.h"

namespace http {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int unhex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// unreserved / sub-delims / ":" / "@" / "/" (RFC 3986 pchar without pct-encoded).
constexpr std::array<bool, 256> pathSafe() {
  std::array<bool, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  for (char c : std::string_view("-._~!$&'()*+,;=:@/")) t[static_cast<unsigned char>(c)] = true;
  return t;
}
constexpr std::array<bool, 256> kPathSafe = pathSafe();

void appendEscaped(unsigned char c, std::string& out) {
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 15]);
}

}  // namespace

bool percentDecode(std::string_view in, std::string& out, bool plusAsSpace) {
  size_t i = 0;
  while (i < in.size()) {
    // Copy the run without escapes in one go.
    size_t j = i;
    while (j < in.size() && in[j] != '%' && !(plusAsSpace && in[j] == '+')) ++j;
    out.append(in.data() + i, j - i);
    if (j == in.size()) break;
    if (in[j] == '+') {
      out.push_back(' ');
      i = j + 1;
      continue;
    }
    if (in.size() - j < 3) return false;
    int hi = unhex(in[j + 1]);
    int lo = unhex(in[j + 2]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi << 4 | lo));
    i = j + 3;
  }
  return true;
}

void appendEscapedPath(std::string_view path, std::string& out) {
  for (char ch : path) {
    auto c = static_cast<unsigned char>(ch);
    if (kPathSafe[c]) {
      out.push_back(ch);
    } else {
      appendEscaped(c, out);
    }
  }
}

void appendEscapedQuery(std::string_view rawQuery, std::string& out) {
  for (char ch : rawQuery) {
    auto c = static_cast<unsigned char>(ch);
    if (c > 0x20 && c < 0x7f && c != '#') {
      out.push_back(ch);
    } else {
      appendEscaped(c, out);
    }
  }
}

bool parseTarget(std::string_view target, URL& url) {
  url.path.clear();
  url.rawPath.clear();
  url.rawQuery.clear();
  std::string_view rest = target;
  bool absolute = false;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (rest.size() >= scheme.size() && equalFold(rest.substr(0, scheme.size()), scheme)) {
      rest.remove_prefix(scheme.size());
      size_t end = rest.find_first_of("/?");
      if (end == 0) return false;  // no authority
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
      absolute = true;
      break;
    }
  }
  if (!absolute && (rest.empty() || rest.front() != '/')) return false;
  if (rest.find('#') != std::string_view::npos) return false;
  std::string_view rawPath = rest;
  size_t q = rest.find('?');
  if (q != std::string_view::npos) {
    rawPath = rest.substr(0, q);
    url.rawQuery.assign(rest.substr(q + 1));
  }
  if (rawPath.empty()) rawPath = "/";
  if (rawPath.find('%') == std::string_view::npos) {
    url.path.assign(rawPath);
    return true;
  }
  url.rawPath.assign(rawPath);
  return percentDecode(rawPath, url.path, false);
}

}  // namespace http
