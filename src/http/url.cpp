/*
 * Decodes and encodes percent-escapes, splits a request-target into path and query, and checks the
 * syntax of a Host value. Lookup tables built at compile time decide which bytes may stand
 * unescaped, and the host table is derived from the path table. parseTarget cuts the target at its
 * first "?" and decodes just the path through percentDecode, leaving the query raw. validHost
 * sends a bracketed literal to the address checks and scans other names itself. The append
 * functions and percentDecode add to the caller's string without clearing it.
 */
#include "http/url.h"

#include <array>

#include "http/header.h"

namespace http {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Gives 0 to 15, or -1 for a character that is no hex digit; isHexDigit and percentDecode rely on
// the negative result.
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
  // The cast matters wherever a char indexes a table: a signed char above 0x7f would give a
  // negative index.
  for (char c : std::string_view("-._~!$&'()*+,;=:@/")) t[static_cast<unsigned char>(c)] = true;
  return t;
}
constexpr std::array<bool, 256> kPathSafe = pathSafe();

// unreserved / sub-delims: what a reg-name holds besides escapes.
constexpr std::array<bool, 256> kHostChars = [] {
  // ":" must go because it starts the port in validHost, whose scan stops at the first byte
  // outside this table.
  std::array<bool, 256> t = pathSafe();
  for (char c : std::string_view(":@/")) t[static_cast<unsigned char>(c)] = false;
  return t;
}();

bool allOf(std::string_view s, bool (*pred)(char)) {
  for (char c : s) {
    if (!pred(c)) return false;
  }
  return true;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return unhex(c) >= 0; }

// Four decimal octets, 0 to 255, without leading zeros.
bool isIPv4(std::string_view s) {
  for (int part = 0; part < 4; ++part) {
    size_t n = 0;
    while (n < s.size() && n < 4 && isDigit(s[n])) ++n;
    // Up to four digits are counted so that "1234" shows up as too long. "0" passes, "01" does
    // not.
    if (n == 0 || n > 3 || (n > 1 && s[0] == '0')) return false;
    // Comparing as text works because both sides have three digits: "256" sorts after "255".
    if (n == 3 && s.substr(0, 3) > "255") return false;
    s.remove_prefix(n);
    if (part < 3) {
      if (s.empty() || s.front() != '.') return false;
      s.remove_prefix(1);
    }
  }
  return s.empty();
}

// Eight groups of up to four hex digits, the last two of which may be an
// IPv4 address, with one "::" standing for one or more zero groups.
bool isIPv6(std::string_view s) {
  int groups = 0;
  bool elided = false;
  size_t i = 0;
  // A leading "::" is taken here because the loop expects each group to begin with a hex digit.
  if (s.starts_with("::")) {
    elided = true;
    i = 2;
  }
  while (i < s.size()) {
    size_t j = i;
    while (j < s.size() && isHexDigit(s[j])) ++j;
    // The digits just scanned are the first octet, so isIPv4 restarts at i. It must consume the
    // rest of the text, and it counts as two groups.
    if (j < s.size() && s[j] == '.') {
      if (!isIPv4(s.substr(i))) return false;
      groups += 2;
      break;
    }
    if (j == i || j - i > 4) return false;
    ++groups;
    if (j == s.size()) break;
    // A single trailing colon fails, as in "1:", and this check also keeps s[i] below in range.
    if (s[j] != ':' || j + 1 == s.size()) return false;
    i = j + 1;
    if (s[i] == ':') {
      if (elided) return false;
      elided = true;
      ++i;
    }
  }
  // "::" stands for at least one group, so at most seven may be written out: "::1" has one, and
  // "::" alone has none.
  return elided ? groups <= 7 : groups == 8;
}

bool isAddressChar(char c) { return kHostChars[static_cast<unsigned char>(c)] || c == ':'; }

// "v", a version in hex digits, ".", then unreserved, sub-delims or ":".
bool isIPvFuture(std::string_view s) {
  size_t dot = s.find('.');
  // The shortest form is four characters, as in "v1.a"; a dot before index 2 would leave no
  // version digits.
  if (s.size() < 4 || (s[0] != 'v' && s[0] != 'V') || dot == std::string_view::npos || dot < 2 ||
      dot + 1 == s.size()) {
    return false;
  }
  return allOf(s.substr(1, dot - 1), isHexDigit) && allOf(s.substr(dot + 1), isAddressChar);
}

void appendEscaped(unsigned char c, std::string& out) {
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 15]);
}

// Where the bracketed literal at the start of `value` ends (past its "]"),
// or 0 when it is not an IPv6 or future address. Apart, so that the common
// reg-name path stays small.
[[gnu::noinline]] size_t literalEnd(std::string_view value) {
  size_t close = value.find(']');
  if (close == std::string_view::npos) return 0;
  // Drops both brackets; the caller has already seen "[" at index 0.
  std::string_view literal = value.substr(1, close - 1);
  return isIPv6(literal) || isIPvFuture(literal) ? close + 1 : 0;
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
    // The scan stops at "+" only when plusAsSpace is set, so no second test is needed.
    if (in[j] == '+') {
      out.push_back(' ');
      i = j + 1;
      continue;
    }
    // An escape needs three bytes, so "%4" at the end fails before anything past the text is read.
    if (in.size() - j < 3) return false;
    int hi = unhex(in[j + 1]);
    int lo = unhex(in[j + 2]);
    if (hi < 0 || lo < 0) return false;
    // "%4a" gives 4 << 4 | 10, which is 0x4a or "J".
    out.push_back(static_cast<char>(hi << 4 | lo));
    i = j + 3;
  }
  return true;
}

void appendEscapedPath(std::string_view path, std::string& out) {
  for (char ch : path) {
    auto c = static_cast<unsigned char>(ch);
    // "%" is not in the table and becomes "%25", so path must be decoded text; one already escaped
    // would be escaped twice.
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
    // "%" passes unchanged, so escapes already in the query survive. A space becomes "%20".
    if (c > 0x20 && c < 0x7f && c != '#') {
      out.push_back(ch);
    } else {
      appendEscaped(c, out);
    }
  }
}

bool parseTarget(std::string_view target, URL& url) {
  // percentDecode appends, so a reused URL would otherwise keep its old path. After a false return
  // the fields may be partly filled.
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
      // The path or query starts at the first "/" or "?" after the scheme.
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
  // rawPath is set only when the path has an escape. "/a%2Fb" is kept there while path becomes
  // "/a/b", where the two kinds of slash look alike.
  url.rawPath.assign(rawPath);
  return percentDecode(rawPath, url.path, false);
}

bool validHost(std::string_view value) {
  size_t i = 0, n = value.size();
  if (n > 0 && value[0] == '[') {
    i = literalEnd(value);
    if (i == 0 || (i < n && value[i] != ':')) return false;
  } else {
    // A reg-name (which takes in every IPv4 address), in one pass.
    for (;;) {
      while (i < n && kHostChars[static_cast<unsigned char>(value[i])]) ++i;
      if (i == n || value[i] == ':') break;
      if (value[i] != '%' || n - i < 3 || !isHexDigit(value[i + 1]) || !isHexDigit(value[i + 2])) {
        return false;
      }
      i += 3;
    }
  }
  // Steps over the ":" first; with no port, i passes n and the loop does not run. "host:" with no
  // digits is accepted, and the port's range is not checked.
  for (++i; i < n; ++i) {
    if (!isDigit(value[i])) return false;
  }
  return true;
}

}  // namespace http
