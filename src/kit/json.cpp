#include "kit/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/bytes.h"
#include "kit/escape.h"
#include "kit/kit.h"

namespace kit {

using namespace std::string_view_literals;
namespace {

constexpr char kHex[] = "0123456789abcdef";

void unicodeEscape(unsigned cp, std::string& out) {
  const char esc[6] = {
      '\\',          'u', kHex[(cp >> 12) & 0xF], kHex[(cp >> 8) & 0xF], kHex[(cp >> 4) & 0xF],
      kHex[cp & 0xF]};
  out.append(esc, 6);
}

bool needsEscape(unsigned char c) {
  return c < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == 0xE2;
}

// Index of the first byte of s[from..] that may need an escape (0xE2 starts
// U+2028 and U+2029), or s.size(). Sixteen bytes at a time where SSE2 is there.
size_t nextEscape(std::string_view s, size_t from) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i ctl = _mm_set1_epi8(0x1F), quot = _mm_set1_epi8('"'), bsl = _mm_set1_epi8('\\'),
                lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), amp = _mm_set1_epi8('&'),
                e2 = _mm_set1_epi8(static_cast<char>(0xE2));
  for (; i + 16 <= s.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, ctl), ctl), _mm_cmpeq_epi8(v, quot)),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, bsl), _mm_cmpeq_epi8(v, lt)),
                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, amp)),
                                  _mm_cmpeq_epi8(v, e2))));
    int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < s.size(); ++i) {
    if (needsEscape(static_cast<unsigned char>(s[i]))) return i;
  }
  return s.size();
}

bool isASCII(std::string_view s) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= s.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    if (_mm_movemask_epi8(v) != 0) return false;
  }
#endif
  for (; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  }
  return true;
}

// Whether the text is well-formed UTF-8 (what toValidUTF8 leaves unchanged).
bool isValidUTF8(std::string_view s) {
  uint32_t cp;
  for (size_t i = 0, n; i < s.size(); i += n) {
    n = bytes::utf8Len(s, i, &cp);
    if (n == 0) return false;
  }
  return true;
}

// Writes v into buf (at least kNumberBytes long) as writeJSONNumber does;
// returns the length, 0 when v is not finite.
constexpr size_t kNumberBytes = 32;
size_t formatNumber(double v, char* buf) {
  if (!std::isfinite(v)) return 0;
  // Whole numbers well inside the exact range are their integer's digits.
  if (v > -1e15 && v < 1e15 && v == std::trunc(v)) {
    return static_cast<size_t>(std::to_chars(buf, buf + kNumberBytes, static_cast<int64_t>(v)).ptr -
                               buf);
  }
  // The shortest digits that read back exactly, then laid out as script
  // engines do: plain decimal from 1e-6 up to 1e21, exponent form outside.
  char sci[kNumberBytes];
  auto res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
  std::string_view t(sci, static_cast<size_t>(res.ptr - sci));
  size_t e = t.find('e');
  std::string_view mantissa = t.substr(0, e);
  int exp = 0;
  std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exp);
  char* p = buf;
  auto put = [&p](std::string_view part) {
    std::memcpy(p, part.data(), part.size());
    p += part.size();
  };
  double a = std::fabs(v);
  if (a < 1e-6 || a >= 1e21) {
    put(mantissa);
    *p++ = 'e';
    *p++ = exp < 0 ? '-' : '+';
    p = std::to_chars(p, buf + kNumberBytes, exp < 0 ? -exp : exp).ptr;
    return static_cast<size_t>(p - buf);
  }
  if (mantissa.front() == '-') {
    *p++ = '-';
    mantissa.remove_prefix(1);
  }
  char digits[kNumberBytes];
  size_t n = 0;
  for (char c : mantissa) {
    if (c != '.') digits[n++] = c;
  }
  // digits[0] sits at 10^exp.
  if (exp < 0) {
    put("0.");
    for (int i = 0; i < -exp - 1; ++i) *p++ = '0';
    put({digits, n});
  } else if (static_cast<size_t>(exp) + 1 >= n) {
    put({digits, n});
    for (size_t i = n; i < static_cast<size_t>(exp) + 1; ++i) *p++ = '0';
  } else {
    put({digits, static_cast<size_t>(exp) + 1});
    *p++ = '.';
    put({digits + exp + 1, n - static_cast<size_t>(exp) - 1});
  }
  return static_cast<size_t>(p - buf);
}

// Whether writeJSONString would write s between its quotes unchanged: ASCII
// with nothing to escape. `inAttribute` also asks for no apostrophe, the one
// byte besides those that HTML escaping of the JSON text changes, so that the
// string reads as its bytes between two entity-escaped quotes.
bool isPlainJSONText(std::string_view s, bool inAttribute = false) {
#if defined(__SSE2__)
  using bytes::either;
  using bytes::eq;
  return !bytes::any(s, [inAttribute](bytes::Lanes v) {
    bytes::Lanes hit = either(either(bytes::controlOrHigh(v), either(eq(v, '"'), eq(v, '\\'))),
                              either(either(eq(v, '<'), eq(v, '>')), eq(v, '&')));
    return inAttribute ? either(hit, eq(v, '\'')) : hit;
  });
#else
  return nextEscape(s, 0) == s.size() && isASCII(s) &&
         (!inAttribute || s.find('\'') == std::string_view::npos);
#endif
}

}  // namespace

void writeJSONString(std::string_view raw, std::string& out) {
  std::string valid;
  std::string_view s = raw;
  // Only check when the text is not plain ASCII, and copy only broken text.
  if (!isASCII(raw) && !isValidUTF8(raw)) {
    valid = toValidUTF8(raw);
    s = valid;
  }
  out.push_back('"');
  size_t start = 0;
  for (size_t i = nextEscape(s, 0); i < s.size(); i = nextEscape(s, i + 1)) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t skip = 1;
    unsigned cp = c;
    if (c == 0xE2) {  // U+2028 and U+2029 end lines in old script parsers
      if (i + 2 >= s.size() || static_cast<unsigned char>(s[i + 1]) != 0x80 ||
          (static_cast<unsigned char>(s[i + 2]) & 0xFE) != 0xA8) {
        continue;
      }
      cp = static_cast<unsigned char>(s[i + 2]) == 0xA8 ? 0x2028 : 0x2029;
      skip = 3;
    }
    out.append(s.data() + start, i - start);
    char two[2] = {'\\', 0};
    switch (c) {
      case '"':
      case '\\':
        two[1] = static_cast<char>(c);
        break;
      case '\n':
        two[1] = 'n';
        break;
      case '\r':
        two[1] = 'r';
        break;
      case '\t':
        two[1] = 't';
        break;
    }
    if (two[1] != 0) {
      out.append(two, 2);
    } else {
      unicodeEscape(cp, out);
    }
    i += skip - 1;
    start = i + 1;
  }
  out.append(s.data() + start, s.size() - start);
  out.push_back('"');
}

bool writeJSONNumber(double v, std::string& out) {
  char buf[kNumberBytes];
  size_t n = formatNumber(v, buf);
  if (n == 0) return false;
  out.append(buf, n);
  return true;
}

bool writeJSON(const Json& v, std::string& out) {
  size_t mark = out.size();
  auto fail = [&] {
    out.resize(mark);
    return false;
  };
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      out.append("null");
      return true;
    case Json::value_t::boolean:
      out.append(v.get<bool>() ? "true" : "false");
      return true;
    case Json::value_t::number_integer: {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.get<int64_t>());
      out.append(buf, static_cast<size_t>(r.ptr - buf));
      return true;
    }
    case Json::value_t::number_unsigned: {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.get<uint64_t>());
      out.append(buf, static_cast<size_t>(r.ptr - buf));
      return true;
    }
    case Json::value_t::number_float:
      return writeJSONNumber(v.get<double>(), out) || fail();
    case Json::value_t::string:
      writeJSONString(v.get_ref<const std::string&>(), out);
      return true;
    case Json::value_t::binary:
      return fail();
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : v) {
        if (!first) out.push_back(',');
        first = false;
        if (!writeJSON(e, out)) return fail();
      }
      out.push_back(']');
      return true;
    }
    case Json::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        writeJSONString(it.key(), out);
        out.push_back(':');
        if (!writeJSON(it.value(), out)) return fail();
      }
      out.push_back('}');
      return true;
    }
  }
  return fail();
}

// The attribute forms write their JSON straight into the output, then
// entity-escape that stretch in place: no text of their own to allocate.
Renderer& operator<<(Renderer& r, const JSONAttr& a) {
  if (r.failed()) return r;
  std::string& out = r.buffer();
  size_t mark = out.size();
  if (writeJSON(a.value, out)) escapeHTMLInPlace(out, mark);
  return r;
}

namespace {

// One JSON string, HTML-escaped for an attribute value. The object's
// punctuation between strings needs no escape, so strings can be escaped
// one by one.
void writeAttrJSONString(std::string_view s, std::string& out) {
  if (isPlainJSONText(s, true)) {
    out.append("&#34;"sv);
    out.append(s);
    out.append("&#34;"sv);
    return;
  }
  size_t mark = out.size();
  writeJSONString(s, out);
  escapeHTMLInPlace(out, mark);
}

}  // namespace

Renderer& operator<<(Renderer& r, const JSONAttrString& a) {
  if (r.failed()) return r;
  writeAttrJSONString(a.value, r.buffer());
  return r;
}

Renderer& operator<<(Renderer& r, const JSONAttrObject& a) {
  if (r.failed()) return r;
  std::string& out = r.buffer();
  out.push_back('{');
  bool first = true;
  for (const JSONMember& m : a.members) {
    if (!first) out.push_back(',');
    first = false;
    writeAttrJSONString(m.key, out);
    out.push_back(':');
    writeAttrJSONString(m.value, out);
  }
  out.push_back('}');
  return r;
}

void JSONWriter::string(std::string_view s) {
  put(inString_ ? "\\\"" : "\"");
  stringContents(s);
  put(inString_ ? "\\\"" : "\"");
}

void JSONWriter::stringContents(std::string_view s) {
  if (isPlainJSONText(s)) {
    if (s.size() <= 16 && s.size() <= kBufferBytes - used_) {
      bytes::copyShort(buf_ + used_, s.data(), s.size());
      used_ += s.size();
    } else {
      put(s);
    }
    return;
  }
  // Rare: text that needs escapes, through the encoder itself (twice inside
  // a string, as JSON of the JSON text), less the quotes. One pair of
  // buffers per thread: no allocation once grown.
  thread_local std::string inner, outer;
  inner.clear();
  writeJSONString(s, inner);
  flush();
  if (!inString_) {
    out_.append(inner, 1, inner.size() - 2);
    return;
  }
  outer.clear();
  writeJSONString(inner, outer);
  // `"\"` before and `\""` after the contents.
  out_.append(outer, 3, outer.size() - 6);
}

bool JSONWriter::number(double v) {
  if (kNumberBytes > kBufferBytes - used_) flush();
  size_t n = formatNumber(v, buf_ + used_);
  used_ += n;
  return n != 0;
}

void JSONWriter::discard() {
  used_ = 0;
  out_.resize(mark_);
}

void JSONWriter::flush() {
  out_.append(buf_, used_);
  used_ = 0;
}

void JSONWriter::spill(std::string_view s) {
  flush();
  out_.append(s);
}

}  // namespace kit
