/*
 * Picks a MIME type for a body by comparing its opening bytes with tables of signatures. The body
 * is cut to a fixed prefix, and a second view of it starts past the leading whitespace; HTML, XML
 * and the final binary scan use that view, while the other signatures must sit at byte 0. The
 * first match wins, in the order HTML, main table, MP4 rule, late table, and the binary scan
 * settles what is left. Results are views of string literals, so nothing is allocated and no state
 * is kept between calls.
 */
#include "http/sniff.h"

#include <cstdint>

#include "http/limits.h"

namespace http {
namespace {

using namespace std::string_view_literals;

// Vertical tab (0x0b) is not in the set; isBinary counts it as binary instead.
bool isWhitespace(unsigned char c) {
  return c == '\t' || c == '\n' || c == '\x0c' || c == '\r' || c == ' ';
}

// Bytes that never appear in text (everything below 0x20 except TAB, LF, FF,
// CR and ESC).
bool isBinary(unsigned char c) {
  // Bytes from 0x7f up count as text, so UTF-8 or Latin-1 prose without a signature still ends as
  // text/plain.
  return c <= 0x08 || c == 0x0b || (c >= 0x0e && c <= 0x1a) || (c >= 0x1c && c <= 0x1f);
}

// An HTML signature: compared without regard to ASCII case, after leading
// whitespace, and followed by a space or ">".
constexpr std::string_view kHtml[] = {
    "<!DOCTYPE HTML"sv,
    "<HTML"sv,
    "<HEAD"sv,
    "<SCRIPT"sv,
    "<IFRAME"sv,
    "<H1"sv,
    "<DIV"sv,
    "<FONT"sv,
    "<TABLE"sv,
    "<A"sv,
    "<STYLE"sv,
    "<TITLE"sv,
    "<B"sv,
    "<BODY"sv,
    "<BR"sv,
    "<P"sv,
    "<!--"sv,
};

bool matchesHtml(std::string_view data, std::string_view sig) {
  // The extra byte is the terminator read after the loop, so a body that stops right after "<html"
  // is no match.
  if (data.size() < sig.size() + 1) return false;
  for (size_t i = 0; i < sig.size(); ++i) {
    auto d = static_cast<unsigned char>(data[i]);
    auto s = static_cast<unsigned char>(sig[i]);
    // Clearing bit 0x20 turns 'a' (0x61) into 'A' (0x41). It is done only where the signature has
    // a letter: '!' (0x21) would become 0x01 and "<!--" could never match.
    if (s >= 'A' && s <= 'Z') d &= 0xdf;  // fold the data byte to upper case
    if (d != s) return false;
  }
  char end = data[sig.size()];
  // Keeps "<B" from matching "<body>", which needs its own entry. A newline or "/" after the name
  // is no match.
  return end == ' ' || end == '>';
}

// A pattern under a mask: data byte & mask byte must equal the pattern byte.
struct Masked {
  // Either empty, for an exact match, or as long as the pattern, because matchesMasked indexes
  // both by the pattern's length.
  std::string_view mask;
  // Must hold 0x00 wherever the mask does, since no masked byte could equal anything else there.
  std::string_view pattern;
  std::string_view type;
  bool skipWhitespace;
};

bool matchesMasked(std::string_view data, const Masked& m) {
  if (data.size() < m.pattern.size()) return false;
  for (size_t i = 0; i < m.pattern.size(); ++i) {
    // A RIFF size byte of 0x24 under mask 0x00 gives 0x00 and passes, whatever the file's length.
    if ((static_cast<unsigned char>(data[i]) & static_cast<unsigned char>(m.mask[i])) !=
        static_cast<unsigned char>(m.pattern[i])) {
      return false;
    }
  }
  return true;
}

// 34 bytes of anything, then "LP": an Embedded OpenType font.
constexpr std::string_view kEotMask =
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF"sv;
// The sv suffix keeps the embedded zeros; a view built from a plain char pointer would end at the
// first one.
constexpr std::string_view kEotPattern =
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00LP"sv;

// The signatures after the HTML ones, in the order of the standard's table.
// An exact signature is one whose mask is all 0xFF (an empty mask here).
constexpr Masked kSignatures[] = {
    {""sv, "<?xml"sv, "text/xml; charset=utf-8"sv, true},
    {""sv, "%PDF-"sv, "application/pdf"sv, false},
    {""sv, "%!PS-Adobe-"sv, "application/postscript"sv, false},
    {"\xFF\xFF\x00\x00"sv, "\xFE\xFF\x00\x00"sv, "text/plain; charset=utf-16be"sv, false},
    {"\xFF\xFF\x00\x00"sv, "\xFF\xFE\x00\x00"sv, "text/plain; charset=utf-16le"sv, false},
    {"\xFF\xFF\xFF\x00"sv, "\xEF\xBB\xBF\x00"sv, "text/plain; charset=utf-8"sv, false},
    {""sv, "\x00\x00\x01\x00"sv, "image/x-icon"sv, false},
    {""sv, "\x00\x00\x02\x00"sv, "image/x-icon"sv, false},
    {""sv, "BM"sv, "image/bmp"sv, false},
    {""sv, "GIF87a"sv, "image/gif"sv, false},
    {""sv, "GIF89a"sv, "image/gif"sv, false},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv, "RIFF\x00\x00\x00\x00WEBPVP"sv,
     "image/webp"sv, false},
    {""sv, "\x89PNG\x0D\x0A\x1A\x0A"sv, "image/png"sv, false},
    {""sv, "\xFF\xD8\xFF"sv, "image/jpeg"sv, false},
    {""sv, ".snd"sv, "audio/basic"sv, false},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv,
     "FORM\x00\x00\x00\x00"
     "AIFF"sv,
     "audio/aiff"sv, false},
    {""sv, "ID3"sv, "audio/mpeg"sv, false},
    {""sv, "OggS\x00"sv, "application/ogg"sv, false},
    {""sv, "MThd\x00\x00\x00\x06"sv, "audio/midi"sv, false},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv,
     "RIFF\x00\x00\x00\x00"
     "AVI "sv,
     "video/avi"sv, false},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "RIFF\x00\x00\x00\x00WAVE"sv,
     "audio/wave"sv, false},
};

// Signatures checked after the MP4 rule.
constexpr Masked kLateSignatures[] = {
    {""sv, "\x1A\x45\xDF\xA3"sv, "video/webm"sv, false},
    {kEotMask, kEotPattern, "application/vnd.ms-fontobject"sv, false},
    {""sv, "\x00\x01\x00\x00"sv, "font/ttf"sv, false},
    {""sv, "OTTO"sv, "font/otf"sv, false},
    {""sv, "ttcf"sv, "font/collection"sv, false},
    {""sv, "wOFF"sv, "font/woff"sv, false},
    {""sv, "wOF2"sv, "font/woff2"sv, false},
    {""sv, "\x1F\x8B\x08"sv, "application/x-gzip"sv, false},
    {""sv, "PK\x03\x04"sv, "application/zip"sv, false},
    {""sv, "Rar!\x1A\x07\x00"sv, "application/x-rar-compressed"sv, false},
    {""sv, "Rar!\x1A\x07\x01\x00"sv, "application/x-rar-compressed"sv, false},
    {""sv, "\x00\x61\x73\x6D"sv, "application/wasm"sv, false},
};

bool matches(std::string_view data, std::string_view afterWhitespace, const Masked& m) {
  std::string_view d = m.skipWhitespace ? afterWhitespace : data;
  // Data shorter than the pattern fails here too, as it does in matchesMasked.
  if (m.mask.empty()) return d.starts_with(m.pattern);
  return matchesMasked(d, m);
}

// The standard's MP4 rule: an "ftyp" box whose brands include "mp4".
bool matchesMp4(std::string_view data) {
  if (data.size() < 12) return false;
  // Big-endian: 00 00 00 18 gives 24.
  uint32_t boxSize = static_cast<uint32_t>(static_cast<unsigned char>(data[0])) << 24 |
                     static_cast<uint32_t>(static_cast<unsigned char>(data[1])) << 16 |
                     static_cast<uint32_t>(static_cast<unsigned char>(data[2])) << 8 |
                     static_cast<uint32_t>(static_cast<unsigned char>(data[3]));
  // The whole box must lie within the sniffed prefix, which also keeps the brand reads below in
  // range.
  if (data.size() < boxSize || boxSize % 4 != 0) return false;
  if (data.substr(4, 4) != "ftyp") return false;
  // A box of 24 bytes has brands at 8, 16 and 20; a size of 0 runs no round and gives false.
  for (size_t at = 8; at < boxSize; at += 4) {
    if (at == 12) continue;  // the minor version, not a brand
    // Three of the brand's four bytes are compared, so "mp41" and "mp42" both match.
    if (data.substr(at, 3) == "mp4") return true;
  }
  return false;
}

}  // namespace

std::string_view detectContentType(std::string_view data) {
  // Cutting first bounds the work of each later step, however large the body.
  if (data.size() > kSniffBytes) data = data.substr(0, kSniffBytes);
  size_t first = 0;
  while (first < data.size() && isWhitespace(static_cast<unsigned char>(data[first]))) ++first;
  std::string_view afterWhitespace = data.substr(first);

  for (std::string_view sig : kHtml) {
    if (matchesHtml(afterWhitespace, sig)) return "text/html; charset=utf-8";
  }
  for (const Masked& m : kSignatures) {
    if (matches(data, afterWhitespace, m)) return m.type;
  }
  if (matchesMp4(data)) return "video/mp4";
  for (const Masked& m : kLateSignatures) {
    if (matches(data, afterWhitespace, m)) return m.type;
  }
  // Skipped whitespace is never binary, so leaving it out changes nothing. An empty or
  // all-whitespace body falls through to text/plain.
  for (char c : afterWhitespace) {
    if (isBinary(static_cast<unsigned char>(c))) return "application/octet-stream";
  }
  return "text/plain; charset=utf-8";
}

}  // namespace http
