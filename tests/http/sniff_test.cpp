/*
 * Checks that http::detectContentType maps the leading bytes of a body to one exact MIME string,
 * charset parameter included. A table of named samples covers markup, binary signatures and the
 * split between text and binary, while a second test pins how far into the data the function
 * looks. The tests share no state, and each call depends only on the bytes passed in, so rows and
 * checks can be added or reordered freely.
 */
#include "http/sniff.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Near misses sit beside the matches: "<br>" is HTML, but "<br/>" and "<abbr>" fall back to plain
// text because a tag name must be followed by a space or ">". Some signatures sit at an offset, so
// filler matters: 34 'x' bytes put "LP" at index 34 for the eot row, and the mp4 brand may be at
// index 8 or, past the four minor version bytes, at index 16.
TEST(DetectContentType, Table) {
  // Samples holding a NUL need the s suffix, since a plain literal converts to std::string only up
  // to the first NUL: "ab\x00" without it would be "ab" and count as text. A \x escape also
  // swallows every hex digit after it, so a literal is split where the next letter is A to F in
  // either case, as in "\x18" "ftyp". The suffix on the last piece covers the whole joined
  // literal.
  struct Case {
    // Used only in the failure message.
    std::string name;
    std::string data;
    // A view is enough because the expected values are string literals, which live for the whole
    // program.
    std::string_view want;
  } cases[] = {
      // What the pages rely on.
      {"doctype page", "<!DOCTYPE html>\n<html lang=\"en\">", "text/html; charset=utf-8"},
      {"style fragment", "<style>.step{}</style><div>", "text/html; charset=utf-8"},
      {"div fragment", "<div id=\"dashboard-content\">", "text/html; charset=utf-8"},
      {"div then >", "<div>", "text/html; charset=utf-8"},
      {"web awesome spinner", "<wa-spinner style=\"font-size: 2rem;\"></wa-spinner>",
       "text/plain; charset=utf-8"},
      {"web awesome icon", "<wa-icon name=\"check\"></wa-icon>", "text/plain; charset=utf-8"},

      // HTML signatures: case-insensitive, after whitespace, then space or ">".
      {"leading whitespace", " \t\r\n\x0c<HTML><body>", "text/html; charset=utf-8"},
      {"mixed case", "<HeAd>", "text/html; charset=utf-8"},
      {"script", "<script>alert(1)</script>", "text/html; charset=utf-8"},
      {"iframe", "<iframe src=x>", "text/html; charset=utf-8"},
      {"h1", "<h1>t</h1>", "text/html; charset=utf-8"},
      {"font", "<font >", "text/html; charset=utf-8"},
      {"table", "<table>", "text/html; charset=utf-8"},
      {"a", "<a href=x>", "text/html; charset=utf-8"},
      {"title", "<title>", "text/html; charset=utf-8"},
      {"b", "<b>bold", "text/html; charset=utf-8"},
      {"body", "<BODY>", "text/html; charset=utf-8"},
      {"br", "<br>", "text/html; charset=utf-8"},
      {"p", "<p>text", "text/html; charset=utf-8"},
      {"comment", "<!-- c -->", "text/html; charset=utf-8"},
      {"comment without terminator", "<!---->", "text/plain; charset=utf-8"},
      {"tag cut off at the end", "<div", "text/plain; charset=utf-8"},
      {"tag followed by slash", "<br/>", "text/plain; charset=utf-8"},
      {"longer tag name", "<abbr>", "text/plain; charset=utf-8"},
      {"hostile attribute text", "\" onmouseover=\"alert(1)", "text/plain; charset=utf-8"},

      {"xml", "  <?xml version=\"1.0\"?>", "text/xml; charset=utf-8"},
      {"pdf", "%PDF-1.7", "application/pdf"},
      {"pdf needs start", " %PDF-1.7", "text/plain; charset=utf-8"},
      {"postscript", "%!PS-Adobe-3.0", "application/postscript"},
      {"utf-16be bom", "\xFE\xFF\x00h"s, "text/plain; charset=utf-16be"},
      {"utf-16le bom", "\xFF\xFEh\x00"s, "text/plain; charset=utf-16le"},
      {"utf-8 bom", "\xEF\xBB\xBFhi", "text/plain; charset=utf-8"},
      {"icon", "\x00\x00\x01\x00\x01\x00"s, "image/x-icon"},
      {"cursor", "\x00\x00\x02\x00\x01\x00"s, "image/x-icon"},
      {"bmp", "BM\x36\x00"s, "image/bmp"},
      {"gif87", "GIF87a...", "image/gif"},
      {"gif89", "GIF89a...", "image/gif"},
      {"webp", "RIFF\x10\x00\x00\x00WEBPVP8 "s, "image/webp"},
      {"png", "\x89PNG\r\n\x1A\n\x00\x00"s, "image/png"},
      {"jpeg", "\xFF\xD8\xFF\xE0"s, "image/jpeg"},
      {"basic audio", ".snd\x00\x00"s, "audio/basic"},
      {"aiff", "FORM\x00\x00\x00\x10"s + "AIFFCOMM", "audio/aiff"},
      {"mp3", "ID3\x03\x00"s, "audio/mpeg"},
      {"ogg", "OggS\x00\x02"s, "application/ogg"},
      {"midi", "MThd\x00\x00\x00\x06\x00\x01"s, "audio/midi"},
      {"avi", "RIFF\x10\x00\x00\x00"s + "AVI LIST", "video/avi"},
      {"wave", "RIFF\x10\x00\x00\x00WAVEfmt "s, "audio/wave"},
      {"mp4",
       "\x00\x00\x00\x18"
       "ftypmp42\x00\x00\x00\x00mp42isom"s,
       "video/mp4"},
      {"mp4 brand after minor version",
       "\x00\x00\x00\x14"
       "ftypisom\x00\x00\x02\x00mp41"s,
       "video/mp4"},
      {"ftyp without mp4 brand",
       "\x00\x00\x00\x10"
       "ftypqt  \x00\x00\x00\x00"s,
       "application/octet-stream"},
      {"webm", "\x1A\x45\xDF\xA3\x01"s, "video/webm"},
      {"eot", std::string(34, 'x') + "LP", "application/vnd.ms-fontobject"},
      {"ttf", "\x00\x01\x00\x00\x00"s, "font/ttf"},
      {"otf", "OTTO\x00"s, "font/otf"},
      {"ttc", "ttcf\x00"s, "font/collection"},
      {"woff", "wOFF\x00"s, "font/woff"},
      {"woff2", "wOF2\x00"s, "font/woff2"},
      {"gzip", "\x1F\x8B\x08\x00"s, "application/x-gzip"},
      {"zip", "PK\x03\x04\x14"s, "application/zip"},
      {"rar4", "Rar!\x1A\x07\x00\xCF"s, "application/x-rar-compressed"},
      {"rar5", "Rar!\x1A\x07\x01\x00"s, "application/x-rar-compressed"},
      {"wasm",
       "\x00"
       "asm\x01\x00"s,
       "application/wasm"},

      // Text or binary.
      {"plain text", "Hello, world\n", "text/plain; charset=utf-8"},
      {"utf-8 text", "caf\xC3\xA9", "text/plain; charset=utf-8"},
      {"escape and form feed are text", "a\x1b[0m\x0c", "text/plain; charset=utf-8"},
      {"nul is binary", "ab\x00"s, "application/octet-stream"},
      {"vertical tab is binary", "ab\x0b", "application/octet-stream"},
      {"0x1c is binary", "ab\x1c", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. All rows fail on
    // this same line, so the streamed name tells which one it was.
    EXPECT_EQ(http::detectContentType(c.data), c.want) << c.name;
  }
}

// Each limit is probed from both sides, with the deciding byte once inside the first 512 bytes and
// once beyond them.
TEST(DetectContentType, LooksAtTheFirst512BytesOnly) {
  std::string text(512, 'a');
  // The NUL lands at index 512, the first byte outside the window. It is built with a count
  // because appending the literal "\0" would add nothing.
  EXPECT_EQ(http::detectContentType(text + std::string(1, '\0')), "text/plain; charset=utf-8")
      << "a binary byte after 512 bytes must not count";
  // Here the NUL is at index 511, the last byte that counts, so the result turns binary.
  std::string late = std::string(511, 'a') + std::string(1, '\0');
  EXPECT_EQ(http::detectContentType(late), "application/octet-stream");
  // After 510 spaces, "<p" fills indexes 510 and 511 and ">" falls at 512, so the tag is seen
  // without its terminator.
  std::string ws(510, ' ');
  EXPECT_EQ(http::detectContentType(ws + "<p>"), "text/plain; charset=utf-8")
      << "the terminating byte lies beyond 512 bytes";
  // With 508 spaces the tag takes indexes 508 to 510, so ">" is inside the window and the leading
  // whitespace is skipped as usual.
  EXPECT_EQ(http::detectContentType(std::string(508, ' ') + "<p>"), "text/html; charset=utf-8");
}

}  // namespace
