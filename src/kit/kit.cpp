/*
 * Turns typed values into markup text appended to one output string, each kind through the
 * escaping or filtering rule that fits it. Once the renderer holds an error, the stream operators
 * here append nothing, so a chain needs no checks between steps. render() starts a fresh Renderer
 * per call and returns its error.
 */
#include "kit/kit.h"

#include "kit/escape.h"

namespace kit {

void Renderer::escapeTo(std::string_view text) { escapeHTML(text, out_); }

Renderer& Renderer::operator<<(const Classes& c) {
  if (err_) return *this;
  // Class lists are short; a quadratic scan beats any allocation.
  bool first = true;
  const ClassItem* items = c.items.begin();
  size_t n = c.items.size();
  for (size_t i = 0; i < n; ++i) {
    std::string_view name = items[i].name;
    if (name.empty()) continue;
    bool seenBefore = false;
    for (size_t j = 0; j < i && !seenBefore; ++j) seenBefore = items[j].name == name;
    if (seenBefore) continue;
    // The last setting of this name decides.
    bool on = items[i].enabled;
    // Position comes from the first mention, state from the last: a on, b on, a off writes just
    // "b".
    for (size_t j = i + 1; j < n; ++j) {
      if (items[j].name == name) on = items[j].enabled;
    }
    if (!on) continue;
    if (!first) out_.push_back(' ');
    escapeTo(name);
    first = false;
  }
  return *this;
}

Renderer& Renderer::operator<<(Style s) {
  if (!err_) sanitizeStyleTo(s.value, out_, true);
  return *this;
}

Renderer& Renderer::operator<<(StylePart s) {
  if (!err_) sanitizeStylePartTo(s.value, out_);
  return *this;
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two dashes, and "a b" and "a/b" both give
// "a-b".
Renderer& Renderer::operator<<(IdPart id) {
  if (err_) return *this;
  for (char c : id.value) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.';
    out_.push_back(keep ? c : '-');
  }
  return *this;
}

Renderer& Renderer::operator<<(URL u) {
  if (!err_) escapeTo(sanitizeURL(u.value));
  return *this;
}

// True means the caller has yet to write this definition; identity is the pointer, not the
// content.
bool Renderer::markScriptWritten(const ScriptDef* def) {
  for (int i = 0; i < scriptCount_; ++i) {
    if (scripts_[i] == def) return false;
  }
  // More distinct scripts than slots: writing a definition twice is harmless.
  if (scriptCount_ < kMaxScripts) scripts_[scriptCount_++] = def;
  return true;
}

std::error_code render(const Component& c, std::string& out, const ctx::Context& context) {
  Renderer r(out, context);
  r << c;
  return r.error();
}

// Drops the error code; callers that must detect failure need render().
std::string renderToString(const Component& c, const ctx::Context& context) {
  std::string out;
  render(c, out, context);
  return out;
}

}  // namespace kit
