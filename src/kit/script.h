// Script components: a named browser function whose definition the kit writes
// in a <script> the first time it is used in a response, and which each use
// calls in a second <script> with JSON-encoded (HTML-safe) arguments.
//
// The function body comes from a real .js file beside the sources holding one
// function declaration, e.g. `function initBubbleChart(containerId, dataJSON) {...}`.
// The global name is "tarnel_" + the component's name + "_" + a hash of the
// body, so it cannot clash with page names or another version of itself.
#pragma once

#include <string>
#include <string_view>

#include "kit/html.h"
#include "kit/kit.h"

namespace kit {

class ScriptDef {
 public:
  ScriptDef(std::string_view name, Html source);
  const std::string& globalName() const { return global_; }
  Html source() const { return source_; }

 private:
  std::string global_;
  Html source_;
};

class JSONWriter;

// One argument of a script call.
struct ScriptArg {
  enum class Kind { kString, kNumber, kBool, kJSONText };
  ScriptArg(std::string_view s) : kind(Kind::kString), str(s) {}    // NOLINT
  ScriptArg(const std::string& s) : kind(Kind::kString), str(s) {}  // NOLINT
  ScriptArg(const char* s) : kind(Kind::kString), str(s) {}         // NOLINT
  ScriptArg(double n) : kind(Kind::kNumber), num(n) {}              // NOLINT
  ScriptArg(int n) : kind(Kind::kNumber), num(n) {}                 // NOLINT
  ScriptArg(bool b) : kind(Kind::kBool), flag(b) {}                 // NOLINT
  // A string argument holding JSON text, which `write(kit::JSONWriter&)`
  // produces straight into the call (see jsonTextArg).
  using WriteJSON = bool (*)(const void* self, JSONWriter& w);
  ScriptArg(WriteJSON write, const void* self)
      : kind(Kind::kJSONText), json(write), jsonSelf(self) {}

  Kind kind;
  std::string_view str;
  double num = 0;
  bool flag = false;
  WriteJSON json = nullptr;
  const void* jsonSelf = nullptr;
};

// A string argument whose text is the JSON that `write` writes, as
// `bool write(kit::JSONWriter& w)`: the same call as passing that text as a
// string, written in one pass. When `write` returns false (a value that
// cannot be encoded), the argument is the empty string. `write` must outlive
// the call of writeScript.
template <class F>
ScriptArg jsonTextArg(const F& write) {
  return ScriptArg(
      [](const void* self, JSONWriter& w) { return (*static_cast<const F*>(self))(w); }, &write);
}

// Writes the definition (once per response) and one call.
void writeScript(Renderer& r, const ScriptDef& def, std::initializer_list<ScriptArg> args = {});

}  // namespace kit
