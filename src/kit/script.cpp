/*
 * Names a browser function after its body and writes its definition and calls into a response.
 * writeScript asks the Renderer whether the definition is still due, so it precedes the first
 * call. Output goes straight into the Renderer's buffer, past its escaping, so arguments are
 * encoded here by kind.
 */
#include "kit/script.h"

#include <cstdint>

#include "kit/json.h"

namespace kit {

using namespace std::string_view_literals;

ScriptDef::ScriptDef(std::string_view name, Html source) : source_(source) {
  // FNV-1a of the body keeps two versions of one function apart.
  uint32_t h = 2166136261u;
  for (unsigned char c : source.view()) h = (h ^ c) * 16777619u;
  static constexpr char kHex[] = "0123456789abcdef";
  global_ = "tarnel_";
  global_.append(name);
  global_.push_back('_');
  // Eight digits, high nibble first, leading zeros kept: a hash of 0x2a ends the name in
  // "0000002a".
  for (int shift = 28; shift >= 0; shift -= 4) global_.push_back(kHex[(h >> shift) & 0xF]);
}

void writeScript(Renderer& r, const ScriptDef& def, std::initializer_list<ScriptArg> args) {
  if (r.failed()) return;
  if (r.context().done()) {
    r.fail(r.context().err());
    return;
  }
  std::string& out = r.buffer();
  if (r.markScriptWritten(&def)) {
    out.append("<script>window."sv);
    out.append(def.globalName());
    out.append(" = "sv);
    out.append(def.source().view());
    out.append(";</script>"sv);
  }
  out.append("<script>"sv);
  out.append(def.globalName());
  out.push_back('(');
  bool first = true;
  for (const ScriptArg& a : args) {
    if (!first) out.push_back(',');
    first = false;
    switch (a.kind) {
      case ScriptArg::Kind::kString:
        writeJSONString(a.str, out);
        break;
      case ScriptArg::Kind::kNumber:
        // A number that cannot be written becomes null, so later arguments keep their positions.
        if (!writeJSONNumber(a.num, out)) out.append("null"sv);
        break;
      case ScriptArg::Kind::kBool:
        out.append(a.flag ? "true" : "false");
        break;
      case ScriptArg::Kind::kJSONText: {
        out.push_back('"');
        {
          // The writer is destroyed with this block, before the closing quote is appended.
          JSONWriter w(out, true);
          if (!a.json(a.jsonSelf, w)) w.discard();
        }
        out.push_back('"');
        break;
      }
    }
  }
  out.append(")</script>"sv);
}

}  // namespace kit
