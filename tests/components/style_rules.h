// A stylesheet read back as rules: the value a property takes under a
// selector, at the top level or inside one @media block. Tests ask for rules
// by selector and value instead of matching the sheet's text.
#pragma once

#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace style_rules {

inline std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

class Sheet {
 public:
  // `css` may be a whole <style> element; its tags are skipped.
  explicit Sheet(std::string_view css) {
    std::string text;
    for (size_t i = 0; i < css.size(); ++i) {
      if (css.substr(i, 2) == "/*") {
        const size_t end = css.find("*/", i + 2);
        i = end == std::string_view::npos ? css.size() : end + 1;
        continue;
      }
      text += css[i];
    }
    std::string_view t = text;
    if (t.starts_with("<style>")) t.remove_prefix(7);
    if (t.ends_with("</style>")) t.remove_suffix(8);
    parse(t, "");
  }

  // The value of `property` for `selector` (one selector of a list) in
  // `media` ("" for the top level); none when no rule sets it.
  std::optional<std::string> value(std::string_view selector, std::string_view property,
                                   std::string_view media = "") const {
    auto it = rules_.find({std::string(media), std::string(selector)});
    if (it == rules_.end()) return std::nullopt;
    auto p = it->second.find(std::string(property));
    if (p == it->second.end()) return std::nullopt;
    return p->second;
  }
  bool has(std::string_view selector, std::string_view media = "") const {
    return rules_.count({std::string(media), std::string(selector)}) > 0;
  }
  bool balanced() const { return balanced_; }
  bool empty() const { return rules_.empty(); }
  // The same selectors in the same blocks, each with the same declarations.
  bool operator==(const Sheet& other) const { return rules_ == other.rules_; }
  // Each "<media> <selector>" whose declarations differ from `other`'s, or
  // that only one of the two has.
  std::vector<std::string> differences(const Sheet& other) const {
    std::vector<std::string> out;
    auto note = [&](const Sheet& a, const Sheet& b, bool both) {
      for (const auto& [key, decls] : a.rules_) {
        auto it = b.rules_.find(key);
        if (it == b.rules_.end() || (both && it->second != decls)) {
          out.push_back(key.first + " " + key.second);
        }
      }
    };
    note(*this, other, true);
    note(other, *this, false);
    return out;
  }

  // Every class a selector names, at the top level or in a block.
  std::set<std::string> classes() const { return names('.'); }
  // Every id a selector names.
  std::set<std::string> ids() const { return names('#'); }

 private:
  void parse(std::string_view t, const std::string& media) {
    while (true) {
      const size_t open = t.find('{');
      if (open == std::string_view::npos) {
        if (!trim(t).empty()) balanced_ = false;
        return;
      }
      const std::string_view prelude = trim(t.substr(0, open));
      if (prelude.starts_with("@")) {
        // A block of rules: find its matching brace.
        int depth = 1;
        size_t i = open + 1;
        for (; i < t.size() && depth > 0; ++i) {
          if (t[i] == '{') ++depth;
          if (t[i] == '}') --depth;
        }
        if (depth != 0) {
          balanced_ = false;
          return;
        }
        const std::string_view inner = t.substr(open + 1, i - open - 2);
        if (inner.find('{') == std::string_view::npos) {
          // An at-rule of declarations (@view-transition, @font-face): its
          // name stands as the selector.
          auto& rule = rules_[{"", std::string(prelude)}];
          for (const auto& [k, v] : declarations(inner)) rule[k] = v;
        } else {
          parse(inner, std::string(prelude));
        }
        t.remove_prefix(i);
        continue;
      }
      const size_t close = t.find('}', open);
      if (close == std::string_view::npos) {
        balanced_ = false;
        return;
      }
      const std::map<std::string, std::string> decls =
          declarations(t.substr(open + 1, close - open - 1));
      // A selector list sets the same declarations for each selector.
      std::string_view list = prelude;
      int parens = 0;
      size_t from = 0;
      for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] == '(') ++parens;
        if (i < list.size() && list[i] == ')') --parens;
        if (i == list.size() || (list[i] == ',' && parens == 0)) {
          auto& rule = rules_[{media, std::string(trim(list.substr(from, i - from)))}];
          for (const auto& [k, v] : decls) rule[k] = v;
          from = i + 1;
        }
      }
      t.remove_prefix(close + 1);
    }
  }

  std::set<std::string> names(char mark) const {
    std::set<std::string> out;
    for (const auto& [key, decls] : rules_) {
      const std::string& selector = key.second;
      char quote = 0;
      for (size_t i = 0; i < selector.size(); ++i) {
        const char c = selector[i];
        // Attribute values are not names.
        if (quote) {
          if (c == quote) quote = 0;
          continue;
        }
        if (c == '"' || c == '\'') {
          quote = c;
          continue;
        }
        if (c != mark) continue;
        size_t end = i + 1;
        while (end < selector.size() && (std::isalnum(static_cast<unsigned char>(selector[end])) ||
                                         selector[end] == '-' || selector[end] == '_')) {
          ++end;
        }
        if (end > i + 1) out.insert(selector.substr(i + 1, end - i - 1));
        i = end - 1;
      }
    }
    return out;
  }

  static std::map<std::string, std::string> declarations(std::string_view body) {
    std::map<std::string, std::string> decls;
    while (!body.empty()) {
      const size_t semi = body.find(';');
      const std::string_view d = trim(body.substr(0, semi));
      const size_t colon = d.find(':');
      if (colon != std::string_view::npos) {
        decls[std::string(trim(d.substr(0, colon)))] = std::string(trim(d.substr(colon + 1)));
      }
      if (semi == std::string_view::npos) break;
      body.remove_prefix(semi + 1);
    }
    return decls;
  }

  std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> rules_;
  bool balanced_ = true;
};

// One value a sheet should hold: `property` is `value` for `selector` in
// `media` ("" for the top level).
struct Want {
  std::string_view media, selector, property, value;
};

// Each value the sheet does not hold, as "<media> <selector> { property: got, want value }".
inline std::vector<std::string> misses(const Sheet& sheet, std::initializer_list<Want> wants) {
  std::vector<std::string> out;
  for (const Want& w : wants) {
    const std::string got = sheet.value(w.selector, w.property, w.media).value_or("<none>");
    if (got != w.value) {
      out.push_back(std::string(w.media) + " " + std::string(w.selector) + " { " +
                    std::string(w.property) + ": " + got + ", want " + std::string(w.value) + " }");
    }
  }
  return out;
}

// The same for a stylesheet's text, which must also be balanced.
inline std::vector<std::string> misses(std::string_view css, std::initializer_list<Want> wants) {
  const Sheet sheet(css);
  std::vector<std::string> out = misses(sheet, wants);
  if (!sheet.balanced()) out.insert(out.begin(), "the sheet is not balanced");
  return out;
}

// What keeps `element` from being one whole <style> element holding exactly
// the rules of `css`: one line each, none when it is.
inline std::vector<std::string> blockMisses(std::string_view element, std::string_view css) {
  std::vector<std::string> out;
  if (!element.starts_with("<style>") || !element.ends_with("</style>") ||
      element.find("<style", 1) != std::string_view::npos) {
    out.push_back("not one whole style element");
  }
  const Sheet got(element), want(css);
  if (!got.balanced()) out.push_back("the block is not balanced");
  if (want.empty()) out.push_back("the stylesheet has no rules");
  for (const std::string& d : got.differences(want)) out.push_back("rule differs: " + d);
  return out;
}

// The values of `attr` in the markup's tags, split at spaces; script and style
// bodies skipped.
inline std::set<std::string> attributeWords(std::string_view html, std::string_view attr) {
  std::set<std::string> words;
  const std::string key = " " + std::string(attr) + "=\"";
  for (std::size_t at = 0; (at = html.find('<', at)) != std::string_view::npos;) {
    const std::size_t end = html.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = html.substr(at, end - at);
    for (std::size_t k = tag.find(key); k != std::string_view::npos; k = tag.find(key, k + 1)) {
      const std::size_t from = k + key.size();
      std::istringstream list(std::string(tag.substr(from, tag.find('"', from) - from)));
      for (std::string w; list >> w;) words.insert(w);
    }
    at = end;
    for (std::string_view body : {"script", "style"}) {
      if (tag.starts_with("<" + std::string(body))) {
        at = html.find("</" + std::string(body), end);
      }
    }
  }
  return words;
}

// The bodies of the markup's `element`s ("style" or "script"), in order.
inline std::vector<std::string_view> bodies(std::string_view html, std::string_view element) {
  std::vector<std::string_view> out;
  const std::string open = "<" + std::string(element), close = "</" + std::string(element) + ">";
  for (std::size_t at = 0; (at = html.find(open, at)) != std::string_view::npos;) {
    const std::size_t from = html.find('>', at);
    const std::size_t end = html.find(close, from);
    if (from == std::string_view::npos || end == std::string_view::npos) break;
    out.push_back(html.substr(from + 1, end - from - 1));
    at = end;
  }
  return out;
}

// Each stylesheet the markup carries in a <style> element.
inline std::vector<Sheet> carriedSheets(std::string_view html) {
  std::vector<Sheet> sheets;
  for (std::string_view css : bodies(html, "style")) sheets.emplace_back(css);
  return sheets;
}

// Whether a script names `name` as a string or in a selector.
inline bool scriptNames(std::string_view script, const std::string& name) {
  for (const std::string& form : {"\"" + name + "\"", "'" + name + "'", "." + name, "#" + name}) {
    if (script.find(form) != std::string_view::npos) return true;
  }
  return false;
}

// Classes set by a library rather than the markup: htmx marks a running
// request; the release sets its light theme and offers its inverted one.
inline bool setByLibrary(const std::string& name) {
  return name == "htmx-request" || name == "wa-light" || name == "wa-invert";
}

// Where markup and its stylesheets disagree, one line each, over `pages`
// (whole documents or fragments): each class a page sets, the release's "wa-"
// ones aside, that no sheet on that page styles; and each class `own` styles
// that no page sets nor a page's script names, and each id it styles that no
// page has. Names in `excused` are left out both ways.
inline std::vector<std::string> disagreements(const Sheet& own,
                                              const std::vector<std::string>& pages,
                                              const std::set<std::string>& excused = {}) {
  std::vector<std::string> out;
  std::set<std::string> classes, ids;
  std::vector<std::string_view> scripts;
  for (const std::string& html : pages) {
    std::set<std::string> styled;
    for (const Sheet& sheet : carriedSheets(html)) styled.merge(sheet.classes());
    for (const std::string& c : attributeWords(html, "class")) {
      if (!c.starts_with("wa-") && !styled.contains(c) && !excused.contains(c)) {
        out.push_back("class " + c + " has no rule on its page");
      }
    }
    const std::vector<std::string_view> own_scripts = bodies(html, "script");
    classes.merge(attributeWords(html, "class"));
    ids.merge(attributeWords(html, "id"));
    scripts.insert(scripts.end(), own_scripts.begin(), own_scripts.end());
  }
  if (classes.empty()) out.push_back("the markup sets no class");
  for (const std::string& c : own.classes()) {
    bool used = classes.contains(c) || setByLibrary(c) || excused.contains(c);
    for (std::string_view s : scripts) used = used || scriptNames(s, c);
    if (!used) out.push_back("the sheet styles ." + c + ", used nowhere");
  }
  for (const std::string& id : own.ids()) {
    if (!ids.contains(id)) out.push_back("the sheet styles #" + id + ", which no page has");
  }
  return out;
}

}  // namespace style_rules
