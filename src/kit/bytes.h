// Byte-class scans shared by the kit's escapers (not part of the kit's API).
// Sixteen bytes at a time where SSE2 is there (every x86-64); short texts in
// one step, by loads that never leave the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::bytes {

// Length of the valid UTF-8 sequence at s[i] (i < s.size()), its code point
// in *cp; 0 when it is invalid: overlong, a surrogate, above U+10FFFF or cut.
inline size_t utf8Len(std::string_view s, size_t i, uint32_t* cp) {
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

// Copies n <= 16 bytes without a call: two overlapping moves.
inline void copyShort(char* dst, const char* src, size_t n) {
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + n - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
  } else if (n > 0) {
    dst[0] = src[0];
    dst[n / 2] = src[n / 2];
    dst[n - 1] = src[n - 1];
  }
}

#if defined(__SSE2__)
using Lanes = __m128i;

inline Lanes load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const Lanes*>(p)); }

// Up to 16 bytes of p[0..n), 0 < n <= 16, in one register, read by loads
// that stay inside the text (overlapping when n is not a power of two). The
// spare lanes repeat bytes of the text, so they never change whether any
// lane matches.
inline Lanes loadShort(const char* p, size_t n) {
  if (n >= 8) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const Lanes*>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const Lanes*>(p + n - 8)));
  }
  uint32_t a, b;
  if (n >= 4) {
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
  } else {
    auto at = [p](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
    a = b = at(0) | at(n / 2) << 8 | at(n - 1) << 16 | at(0) << 24;
  }
  return _mm_set_epi32(static_cast<int>(b), static_cast<int>(a), static_cast<int>(b),
                       static_cast<int>(a));
}

// Whether any byte of text matches; `match` maps 16 bytes to lanes of 0xFF
// where a byte matches.
template <class Match>
inline bool any(std::string_view text, Match match) {
  const char* p = text.data();
  size_t n = text.size();
  if (n <= 16) return n != 0 && _mm_movemask_epi8(match(loadShort(p, n))) != 0;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    if (_mm_movemask_epi8(match(load16(p + i))) != 0) return true;
  }
  return i < n && _mm_movemask_epi8(match(load16(p + n - 16))) != 0;
}

inline Lanes eq(Lanes v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
inline Lanes either(Lanes a, Lanes b) { return _mm_or_si128(a, b); }
// Bytes below 0x20 and from 0x80 up (signed, these are all below 0x20).
inline Lanes controlOrHigh(Lanes v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)); }
// The bytes HTML escaping changes: & ' < > "
inline Lanes htmlSpecial(Lanes v) {
  return either(either(either(eq(v, '&'), eq(v, '\'')), either(eq(v, '<'), eq(v, '>'))),
                eq(v, '"'));
}
#endif

// Whether text is at most sixteen bytes with nothing HTML escaping changes:
// most texts a page writes, checked in one step.
inline bool isShortPlainHTML(std::string_view text) {
#if defined(__SSE2__)
  size_t n = text.size();
  return n <= 16 && (n == 0 || _mm_movemask_epi8(htmlSpecial(loadShort(text.data(), n))) == 0);
#else
  (void)text;
  return false;
#endif
}

}  // namespace kit::bytes
