// The output rules of the kit, as plain functions (also used by the Renderer).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// & ' < > " become &amp; &#39; &lt; &gt; &#34;. Appends to `out`.
void escapeHTML(std::string_view text, std::string& out);
std::string escapeHTML(std::string_view text);
// The same for the text already at out[from..], in place: JSON written
// straight into the output, then made fit for an attribute.
void escapeHTMLInPlace(std::string& out, size_t from);

// A style value built from data: trimmed; control characters below 0x20,
// U+007F..U+009F, '<', '"', '\', U+2028 and U+2029 written as a backslash and
// six upper-case hex digits; NUL as U+FFFD; a ';' appended when missing.
// (Not yet HTML-escaped.)
std::string sanitizeStyle(std::string_view value);
// The same, appended to `out`; with `forAttribute` also HTML-escaped.
void sanitizeStyleTo(std::string_view value, std::string& out, bool forAttribute);
// Only the per-character rule, appended and HTML-escaped: no trimming and no
// ';' added. A part of a style value between literal parts reads exactly as
// the rule applied to the whole value.
void sanitizeStylePartTo(std::string_view part, std::string& out);

// A link address built from data: a value whose text before its first ':'
// has no '/' and names a scheme other than http, https, mailto, tel, ftp or
// ftps (any case) becomes kInvalidURL; all others pass unchanged.
inline constexpr std::string_view kInvalidURL = "about:invalid#blocked";
std::string_view sanitizeURL(std::string_view value);

// Replaces each invalid UTF-8 sequence with U+FFFD.
std::string toValidUTF8(std::string_view s);

}  // namespace kit
