// HTML-safe JSON: object keys in insertion order, numbers in shortest exact
// form (no fraction for whole values; exponent only below 1e-6 or from 1e21),
// '<' '>' '&' U+2028 U+2029 always as \u escapes, invalid UTF-8 as U+FFFD.
#pragma once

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

}  // namespace kit

namespace kit {
class Renderer;
// Writes the JSON of `a.value`, HTML-escaped for an attribute value.
Renderer& operator<<(Renderer& r, const JSONAttr& a);
}  // namespace kit
