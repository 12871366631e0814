#include "kit/escape.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Length of the valid UTF-8 sequence at s[i], or 0 when it is invalid.
size_t utf8Len(std::string_view s, size_t i, uint32_t* cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t n;
  uint32_t v, min;
  if ((c & 0xE0) == 0xC0) {
    n = 2, v = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, v = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, v = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b(i + k) & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void cssEscape(uint32_t cp, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('\\');
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

namespace {

// Index of the first byte of text[from..] that HTML escaping changes, or
// text.size(). Sixteen bytes at a time where SSE2 is there (every x86-64).
size_t nextSpecial(std::string_view text, size_t from) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i amp = _mm_set1_epi8('&'), apos = _mm_set1_epi8('\''), lt = _mm_set1_epi8('<'),
                gt = _mm_set1_epi8('>'), quot = _mm_set1_epi8('"');
  for (; i + 16 <= text.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, apos)),
                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, gt)),
                                  _mm_cmpeq_epi8(v, quot)));
    int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < text.size(); ++i) {
    if (kHTMLSpecial[static_cast<unsigned char>(text[i])]) return i;
  }
  return text.size();
}

}  // namespace

void escapeHTML(std::string_view text, std::string& out) {
  size_t start = 0;
  for (size_t i = nextSpecial(text, 0); i < text.size(); i = nextSpecial(text, start)) {
    out.append(text.data() + start, i - start);
    out.append(htmlEntity(text[i]));
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

std::string escapeHTML(std::string_view text) {
  std::string out;
  escapeHTML(text, out);
  return out;
}

void sanitizeStyleTo(std::string_view value, std::string& out, bool forAttribute) {
  size_t b = 0, e = value.size();
  while (b < e && isSpace(value[b])) ++b;
  while (e > b && isSpace(value[e - 1])) --e;
  value = value.substr(b, e - b);
  // Whether the value as sanitised (not as entity-escaped) ends in ';'.
  bool endsInSemicolon = false;
  for (size_t i = 0; i < value.size();) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    endsInSemicolon = c == ';';
    // Plain ASCII is the common case: copy it, entity-escaping for the attribute.
    if (c >= 0x20 && c < 0x7F && c != '<' && c != '"' && c != '\\') {
      if (forAttribute && kHTMLSpecial[c]) {
        out.append(htmlEntity(static_cast<char>(c)));
      } else {
        out.push_back(static_cast<char>(c));
      }
      ++i;
      continue;
    }
    uint32_t cp;
    size_t n = utf8Len(value, i, &cp);
    if (n == 0) {  // a stray byte: replace, never pass it on
      out.append(kReplacement);
      ++i;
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
  }
  if (!endsInSemicolon) out.push_back(';');
}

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
