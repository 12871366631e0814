#include "kit/escape.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "kit/bytes.h"
namespace kit {
namespace {

constexpr std::array<bool, 256> makeHTMLSpecial() {
  std::array<bool, 256> t{};
  t['&'] = t['\''] = t['<'] = t['>'] = t['"'] = true;
  return t;
}
constexpr auto kHTMLSpecial = makeHTMLSpecial();

std::string_view htmlEntity(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '\'':
      return "&#39;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return "&#34;";
  }
}

using bytes::utf8Len;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void cssEscape(uint32_t cp, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('\\');
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

namespace {

#if defined(__SSE2__)
using bytes::either;
using bytes::eq;
using bytes::Lanes;

using bytes::htmlSpecial;
// Bytes that the style rule changes: outside printable ASCII, '<', '"', '\\'.
Lanes styleSpecial(Lanes v) {
  Lanes outside =
      either(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(v, _mm_set1_epi8(0x7E)));
  return either(outside, either(either(eq(v, '<'), eq(v, '"')), eq(v, '\\')));
}
Lanes styleOrHTMLSpecial(Lanes v) {
  return either(styleSpecial(v), either(either(eq(v, '&'), eq(v, '\'')), eq(v, '>')));
}
#endif

bool isStyleSpecial(unsigned char c) {
  return c < 0x20 || c >= 0x7F || c == '<' || c == '"' || c == '\\';
}

bool hasHTMLSpecial(std::string_view text) {
#if defined(__SSE2__)
  return bytes::any(text, htmlSpecial);
#else
  for (char c : text) {
    if (kHTMLSpecial[static_cast<unsigned char>(c)]) return true;
  }
  return false;
#endif
}

// Whether the style rule (and, for an attribute, HTML escaping) keeps every
// byte of text as it is.
bool isPlainStyleText(std::string_view text, bool forAttribute) {
#if defined(__SSE2__)
  return forAttribute ? !bytes::any(text, styleOrHTMLSpecial) : !bytes::any(text, styleSpecial);
#else
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (isStyleSpecial(c) || (forAttribute && kHTMLSpecial[c])) return false;
  }
  return true;
#endif
}

// Index of the first byte of text[from..] that HTML escaping changes, or
// text.size(). Sixteen bytes at a time where SSE2 is there (every x86-64).
size_t nextSpecial(std::string_view text, size_t from) {
  size_t i = from;
#if defined(__SSE2__)
  for (; i + 16 <= text.size(); i += 16) {
    int mask = _mm_movemask_epi8(htmlSpecial(bytes::load16(text.data() + i)));
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < text.size(); ++i) {
    if (kHTMLSpecial[static_cast<unsigned char>(text[i])]) return i;
  }
  return text.size();
}

// The style rule for each character of value (no trimming, no ';'); runs of
// bytes it keeps are copied whole.
void styleBody(std::string_view value, std::string& out, bool forAttribute) {
  if (isPlainStyleText(value, forAttribute)) {
    out.append(value);
    return;
  }
  size_t run = 0;  // start of the pending run of kept bytes
  auto flush = [&](size_t i) { out.append(value.data() + run, i - run); };
  for (size_t i = 0; i < value.size();) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (!isStyleSpecial(c)) {
      if (forAttribute && kHTMLSpecial[c]) {
        flush(i);
        out.append(htmlEntity(static_cast<char>(c)));
        run = ++i;
      } else {
        ++i;
      }
      continue;
    }
    flush(i);
    uint32_t cp;
    size_t n = utf8Len(value, i, &cp);
    if (n == 0) {  // a stray byte: replace, never pass it on
      out.append(kReplacement);
      run = ++i;
      continue;
    }
    if (cp == 0) {
      out.append(kReplacement);
    } else if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == '<' || cp == '"' || cp == '\\' ||
               cp == 0x2028 || cp == 0x2029) {
      cssEscape(cp, out);
    } else {
      out.append(value.substr(i, n));
    }
    i += n;
    run = i;
  }
  flush(value.size());
}

}  // namespace

namespace {

// Kept apart so that the common case compiles to a short leaf.
[[gnu::noinline]] void escapeHTMLRuns(std::string_view text, std::string& out) {
  size_t start = 0;
  for (size_t i = nextSpecial(text, 0); i < text.size(); i = nextSpecial(text, start)) {
    out.append(text.data() + start, i - start);
    out.append(htmlEntity(text[i]));
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

[[gnu::noinline]] void append(std::string& out, std::string_view text) { out.append(text); }

}  // namespace

void escapeHTML(std::string_view text, std::string& out) {
  // Most texts hold nothing to escape: one check, one copy. Both ways are
  // calls of their own, so this stays a leaf with no registers to save.
  if (hasHTMLSpecial(text)) {
    escapeHTMLRuns(text, out);
  } else {
    append(out, text);
  }
}

std::string escapeHTML(std::string_view text) {
  std::string out;
  escapeHTML(text, out);
  return out;
}

void escapeHTMLInPlace(std::string& out, size_t from) {
  std::string_view text = std::string_view(out).substr(from);
  if (!hasHTMLSpecial(text)) return;
  size_t grow = 0;
  for (char c : text) {
    if (kHTMLSpecial[static_cast<unsigned char>(c)]) grow += htmlEntity(c).size() - 1;
  }
  // Widen, then move each byte to its place from the end backwards.
  size_t src = out.size();
  out.resize(out.size() + grow);
  char* p = out.data();
  size_t dst = out.size();
  while (src > from) {
    char c = p[--src];
    if (kHTMLSpecial[static_cast<unsigned char>(c)]) {
      std::string_view e = htmlEntity(c);
      dst -= e.size();
      std::memcpy(p + dst, e.data(), e.size());
    } else {
      p[--dst] = c;
    }
  }
}

void sanitizeStyleTo(std::string_view value, std::string& out, bool forAttribute) {
  size_t b = 0, e = value.size();
  while (b < e && isSpace(value[b])) ++b;
  while (e > b && isSpace(value[e - 1])) --e;
  value = value.substr(b, e - b);
  styleBody(value, out, forAttribute);
  // The value as sanitised (not as entity-escaped) ends in ';' exactly when
  // its last byte is one: every escape ends in a hex digit or U+FFFD.
  if (value.empty() || value.back() != ';') out.push_back(';');
}

void sanitizeStylePartTo(std::string_view part, std::string& out) { styleBody(part, out, true); }

std::string sanitizeStyle(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 1);
  sanitizeStyleTo(value, out, false);
  return out;
}

std::string_view sanitizeURL(std::string_view value) {
  size_t colon = value.find(':');
  if (colon == std::string_view::npos) return value;
  std::string_view scheme = value.substr(0, colon);
  if (scheme.find('/') != std::string_view::npos) return value;
  auto eq = [&](std::string_view want) {
    if (scheme.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i) {
      char c = scheme[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != want[i]) return false;
    }
    return true;
  };
  for (std::string_view ok : {"http", "https", "mailto", "tel", "ftp", "ftps"}) {
    if (eq(ok)) return value;
  }
  return kInvalidURL;
}

std::string toValidUTF8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint32_t cp;
    size_t n = utf8Len(s, i, &cp);
    if (n == 0) {
      out.append(kReplacement);
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace kit
