/*
 * Decodes the two kinds of form body into Values. URL-encoded text goes straight to parseQuery; a
 * multipart body is walked once, from delimiter to delimiter, with the boundary taken from the
 * content type. forEachParam serves both that content type and the Content-Disposition line of a
 * part, and readPartHeaders reduces a part's header block to a name and the flags that decide
 * whether it is kept. Failures are FormErrc values carried in a std::error_code.
 */
#include "http/form.h"

#include <array>
#include <string>

#include "http/header.h"

namespace http {
namespace {

class Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "form"; }
  std::string message(int ev) const override {
    switch (static_cast<FormErrc>(ev)) {
      case FormErrc::malformed_query:
        return "malformed form or query pair";
      case FormErrc::missing_boundary:
        return "multipart body without a valid boundary";
      case FormErrc::malformed_multipart:
        return "malformed multipart body";
      case FormErrc::too_many_parts:
        return "too many multipart parts";
    }
    // The switch has no default, so a number outside the enum ends up here.
    return "unknown form error";
  }
};

// Also sizes the delimiter buffer in parseMultipart, so validBoundary must pass before the
// boundary is copied there.
constexpr size_t kMaxBoundaryBytes = 70;  // RFC 2046

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads the parameters after the first ";" of a header value
// (`type; a=b; c="d"`), calling `f(key, value)` for each with quoted values
// unquoted. False when the list is malformed.
template <class F>
bool forEachParam(std::string_view value, std::string& scratch, F&& f) {
  size_t semi = value.find(';');
  // A value without parameters is well formed: `f` is not called and the result is true.
  if (semi == std::string_view::npos) return true;
  std::string_view rest = value.substr(semi + 1);
  while (true) {
    rest = trim(rest);
    if (rest.empty()) return true;
    size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view key = trim(rest.substr(0, eq));
    rest = trim(rest.substr(eq + 1));
    // One buffer serves all the parameters, so the value handed to `f` lasts only for that call;
    // callbacks copy what they keep.
    scratch.clear();
    if (!rest.empty() && rest.front() == '"') {
      size_t i = 1;
      for (; i < rest.size() && rest[i] != '"'; ++i) {
        // A backslash makes the next byte literal, so "a\"b" yields a"b and the escaped quote does
        // not end the value.
        if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
        scratch.push_back(rest[i]);
      }
      if (i == rest.size()) return false;  // unterminated quote
      rest = trim(rest.substr(i + 1));
      // After the closing quote only a ";" or the end may follow: name="a"x is malformed.
      if (!rest.empty() && rest.front() != ';') return false;
    } else {
      size_t end = rest.find(';');
      scratch.assign(trim(rest.substr(0, end)));
      // Leaves `rest` empty or at its ";", as the quoted branch does, so the step at the loop's
      // end suits both.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    if (key.empty()) return false;
    f(key, std::string_view(scratch));
    // A ";" with nothing after it is accepted, since the next round finds `rest` empty and returns
    // true.
    if (!rest.empty()) rest.remove_prefix(1);  // the ";"
  }
}

bool validBoundary(std::string_view b) {
  if (b.empty() || b.size() > kMaxBoundaryBytes || b.back() == ' ') return false;
  for (char c : b) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// What one part's header block says about it.
struct PartInfo {
  // A part is stored when it is form-data, has a name and is not a file.
  bool formData = false;
  bool isFile = false;
  bool hasName = false;
};

bool readPartHeaders(std::string_view block, std::string& name, std::string& scratch,
                     PartInfo& info) {
  while (!block.empty()) {
    size_t eol = block.find("\r\n");
    std::string_view line = block.substr(0, eol);
    // The block was cut before its blank line, so its last line has no CRLF and ends the loop.
    block = eol == std::string_view::npos ? std::string_view() : block.substr(eol + 2);
    size_t colon = line.find(':');
    // Applies to every header line, so a malformed one fails the part even when its field would be
    // ignored.
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view key = line.substr(0, colon);
    if (!equalFold(key, "Content-Disposition")) continue;
    std::string_view value = trim(line.substr(colon + 1));
    info.formData = equalFold(trim(value.substr(0, value.find(';'))), "form-data");
    bool ok = forEachParam(value, scratch, [&](std::string_view k, std::string_view v) {
      // The first name wins. The flag, not an empty `name`, records that it was seen, so name=""
      // counts as a name.
      if (equalFold(k, "name") && !info.hasName) {
        info.hasName = true;
        name.assign(v);
      } else if (equalFold(k, "filename") || equalFold(k, "filename*")) {
        // The value is not looked at: an empty filename marks a file too.
        info.isFile = true;
      }
    });
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::error_code make_error_code(FormErrc e) {
  // An error_code keeps a pointer to its category and compares categories by address, so there
  // must be one object that outlives the codes.
  static const Category category;
  return {static_cast<int>(e), category};
}

std::error_code parseUrlEncoded(std::string_view body, Values& out) {
  if (!parseQuery(body, out)) return FormErrc::malformed_query;
  return {};
}

std::error_code parseMultipart(std::string_view contentType, std::string_view body, Values& out) {
  std::string scratch;
  std::string boundary;
  bool paramsOk = forEachParam(contentType, scratch, [&](std::string_view k, std::string_view v) {
    // Copied because `v` points into `scratch`. The first boundary that isn't empty is used.
    if (equalFold(k, "boundary") && boundary.empty()) boundary.assign(v);
  });
  if (!paramsOk || !validBoundary(boundary)) return FormErrc::missing_boundary;

  // "\r\n--boundary": every delimiter but a first one at the very start.
  std::array<char, kMaxBoundaryBytes + 4> needleBuf{};
  std::string_view crlf = "\r\n--";
  std::copy(crlf.begin(), crlf.end(), needleBuf.begin());
  std::copy(boundary.begin(), boundary.end(), needleBuf.begin() + crlf.size());
  const std::string_view needle(needleBuf.data(), crlf.size() + boundary.size());
  // For the boundary "abc" the needle is 7 bytes and the delimiter the last 5, "--abc". Both view
  // `needleBuf`.
  const std::string_view delimiter = needle.substr(2);

  size_t pos;
  if (body.starts_with(delimiter)) {
    pos = 0;
  } else {
    pos = body.find(needle);
    if (pos == std::string_view::npos) return FormErrc::malformed_multipart;
    // Steps over the CRLF so that `pos` is at the "--", as in the other branch. Text before the
    // first delimiter is ignored.
    pos += 2;
  }
  size_t parts = 0;
  std::string name;
  while (true) {
    // Each round starts with `pos` on a delimiter already matched there, so adding its size stays
    // within the body and substr cannot throw.
    pos += delimiter.size();
    if (body.substr(pos, 2) == "--") return {};  // the close delimiter
    while (pos < body.size() && (body[pos] == ' ' || body[pos] == '\t')) ++pos;
    if (body.substr(pos, 2) != "\r\n") return FormErrc::malformed_multipart;
    pos += 2;
    // Counted before the part is examined, so files and nameless parts use up the limit too.
    if (++parts > kMaxMultipartParts) return FormErrc::too_many_parts;

    std::string_view headers;
    size_t contentStart;
    // Tested first because the search for a double CRLF would miss this single one and run on into
    // the content.
    if (body.substr(pos, 2) == "\r\n") {
      contentStart = pos + 2;  // a part with no header fields
    } else {
      size_t end = body.find("\r\n\r\n", pos);
      if (end == std::string_view::npos || end - pos > kMaxPartHeaderBytes) {
        return FormErrc::malformed_multipart;
      }
      headers = body.substr(pos, end - pos);
      contentStart = end + 4;
    }
    // The CRLF before a delimiter belongs to the delimiter, not to the content. A body that stops
    // without another delimiter is malformed, though values from earlier parts are already in
    // `out`.
    size_t contentEnd = body.find(needle, contentStart);
    if (contentEnd == std::string_view::npos) return FormErrc::malformed_multipart;

    PartInfo info;
    // `name` is reused between parts, and readPartHeaders leaves it alone when it finds none.
    name.clear();
    if (!readPartHeaders(headers, name, scratch, info)) return FormErrc::malformed_multipart;
    // File parts are never stored: this server takes no uploads.
    if (info.formData && info.hasName && !info.isFile) {
      Values::Item& it = out.addEmpty();
      it.first.assign(name);
      it.second.assign(body.substr(contentStart, contentEnd - contentStart));
    }
    // In "--b\r\n\r\nhi\r\n--b--" the content is bytes 7 and 8, the needle matches at 9, and `pos`
    // becomes 11, the start of "--b". The next round moves to 14, sees "--" and returns.
    pos = contentEnd + 2;
  }
}

}  // namespace http
