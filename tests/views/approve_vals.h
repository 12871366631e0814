// The approve button's hx-vals in a rendered approval view, with the attribute
// escapes undone: what htmx reads and posts as the form value `type`.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace approvaltest {

inline std::string approveVals(std::string_view html) {
  size_t at = html.find(R"(id="approve-btn")");
  if (at == std::string_view::npos) return "<no approve button>";
  constexpr std::string_view kKey = R"(hx-vals=")";
  at = html.find(kKey, at);
  if (at == std::string_view::npos) return "<no hx-vals>";
  at += kKey.size();
  const std::string_view raw = html.substr(at, html.find('"', at) - at);
  static constexpr std::pair<std::string_view, char> kEscapes[] = {
      {"&#34;", '"'}, {"&amp;", '&'}, {"&#39;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    bool replaced = false;
    for (const auto& [entity, ch] : kEscapes) {
      if (raw.substr(i, entity.size()) == entity) {
        out += ch;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += raw[i++];
  }
  return out;
}

}  // namespace approvaltest
