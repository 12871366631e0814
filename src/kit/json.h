// HTML-safe JSON: object keys in insertion order, numbers in shortest exact
// form (no fraction for whole values; exponent only below 1e-6 or from 1e21),
// '<' '>' '&' U+2028 U+2029 always as \u escapes, invalid UTF-8 as U+FFFD.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kit {

using Json = nlohmann::ordered_json;

// Appends `v`. Returns false (appending nothing) when `v` holds a number
// that is not finite.
bool writeJSON(const Json& v, std::string& out);
// Appends one JSON string.
void writeJSONString(std::string_view s, std::string& out);
// Appends one JSON number; false for NaN and infinities.
bool writeJSONNumber(double v, std::string& out);

// The JSON text of `v`, or "" when it cannot be encoded.
template <class T>
std::string toJSON(const T& v) {
  std::string out;
  Json j;
  try {
    j = v;
  } catch (const nlohmann::json::exception&) {
    return {};
  }
  if (!writeJSON(j, out)) return {};
  return out;
}

// A value written into an attribute as JSON (then HTML-escaped), e.g. hx-vals.
struct JSONAttr {
  const Json& value;
};
// The same for a JSON string, with no Json value built.
struct JSONAttrString {
  std::string_view value;
};
// The same for a JSON object of text members (distinct keys, kept in order),
// with no Json value built: `kit::JSONAttrObject{{"type", kind}}` writes what
// `kit::JSONAttr{kit::Json{{"type", kind}}}` writes.
struct JSONMember {
  std::string_view key, value;
};
struct JSONAttrObject {
  JSONAttrObject(std::initializer_list<JSONMember> m) : members(m) {}
  std::initializer_list<JSONMember> members;
};

// A stretch of JSON syntax fixed in the program (punctuation and keys, in
// printable ASCII without '<', '>', '&'), held both as it stands and, worked
// out at compile time, as it reads inside a JSON string.
template <std::size_t N>
struct JSONSyntax {
  consteval JSONSyntax(const char (&s)[N]) {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i + 1 < N; ++i) {
      char c = s[i];
      if (c < 0x20 || c > 0x7E || c == '<' || c == '>' || c == '&') notSyntax();
      plain[plainSize++] = c;
      if (c == '"' || c == '\\') quoted[quotedSize++] = '\\';
      quoted[quotedSize++] = c;
    }
  }
  std::string_view plainText() const { return {plain, plainSize}; }
  std::string_view quotedText() const { return {quoted, quotedSize}; }

  char plain[N] = {};
  std::size_t plainSize = 0;
  char quoted[2 * N] = {};
  std::size_t quotedSize = 0;

 private:
  static void notSyntax() {}  // not constexpr: a call stops the compilation
};

// Writes JSON text straight into `out`, staged in a small buffer. Made with
// `inString`, the text is written as the contents of a JSON string (a script
// argument the browser parses again), each byte already carrying the escape
// that string needs: one pass instead of JSON, then JSON of that text.
class JSONWriter {
 public:
  JSONWriter(std::string& out, bool inString) : out_(out), mark_(out.size()), inString_(inString) {}
  JSONWriter(const JSONWriter&) = delete;
  JSONWriter& operator=(const JSONWriter&) = delete;
  ~JSONWriter() { flush(); }

  template <std::size_t N>
  void syntax(const JSONSyntax<N>& s) {
    put(inString_ ? s.quotedText() : s.plainText());
  }
  // One JSON string value.
  void string(std::string_view s);
  // The text of one JSON string between its quotes, which the syntax around
  // it writes: `w.syntax(kit::JSONSyntax(R"({"id":")")); w.stringContents(id);`.
  void stringContents(std::string_view s);
  // One JSON number; false (writing nothing) for NaN and infinities.
  bool number(double v);
  // Drops everything written since the writer was made.
  void discard();
  void flush();

 private:
  static constexpr std::size_t kBufferBytes = 256;
  void put(std::string_view s) {
    if (s.size() > kBufferBytes - used_) {
      spill(s);
      return;
    }
    std::memcpy(buf_ + used_, s.data(), s.size());
    used_ += s.size();
  }
  void spill(std::string_view s);

  std::string& out_;
  std::size_t mark_;
  bool inString_;
  std::size_t used_ = 0;
  char buf_[kBufferBytes];
};

}  // namespace kit

namespace kit {
class Renderer;
// Writes the JSON of the value, HTML-escaped for an attribute value.
Renderer& operator<<(Renderer& r, const JSONAttr& a);
Renderer& operator<<(Renderer& r, const JSONAttrString& a);
Renderer& operator<<(Renderer& r, const JSONAttrObject& a);
}  // namespace kit
