#include "tarnel/config.h"

namespace tarnel {
namespace {

void appendJSONString(std::string& out, const std::string& s) {
  out.push_back('"');
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    if (static_cast<unsigned char>(c) < 0x20) continue;  // no control bytes in a config value
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace

Config DefaultConfig() {
  static const Config kDefaults;
  Config c = kDefaults;
  c.HTMX.NoSwap = {"204", "304"};
  return c;
}

std::string Config::HTMXConfigJSON() const {
  std::string out = "{\"transitions\":";
  out += HTMX.Transitions ? "true" : "false";
  out += ",\"implicitInheritance\":";
  out += HTMX.ImplicitInheritance ? "true" : "false";
  out += ",\"selfRequestsOnly\":";
  out += HTMX.SelfRequestsOnly ? "true" : "false";
  out += ",\"timeout\":" + std::to_string(HTMX.Timeout) + ",\"noSwap\":[";
  for (size_t i = 0; i < HTMX.NoSwap.size(); ++i) {
    if (i) out.push_back(',');
    appendJSONString(out, HTMX.NoSwap[i]);
  }
  out += "]}";
  return out;
}

std::string Config::ThemeClass() const { return "wa-theme-" + Theme; }

}  // namespace tarnel
