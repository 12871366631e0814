// The component kit.
//
// A Component is a small value that renders HTML into a Renderer. Functions
// named after the pages' components build and return one. A Component
// borrows its arguments: build it and render it in the same full-expression
// (`r << Card(title, Body(data));`), or keep the arguments alive while it is
// used. Children are passed as Component parameters.
//
// Everything streamed into a Renderer is HTML-escaped except kit::Html, which
// only string literals (`""_html`) and embedded asset files can produce.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "ctx/context.h"
#include "kit/bytes.h"
#include "kit/html.h"

namespace kit {

class Renderer;

class Component {
 public:
  static constexpr std::size_t kInlineBytes = 64;

  // Renders nothing: a layout given no child content.
  Component() = default;

  template <class F>
  requires(std::is_invocable_v<const F&, Renderer&> && !std::same_as<std::decay_t<F>, Component>)
      Component(F f) {  // NOLINT(google-explicit-constructor): components are built from lambdas
    static_assert(sizeof(F) <= kInlineBytes,
                  "component captures too much: capture references or a pointer to a struct");
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "component captures must be trivially copyable: borrow strings as string_view "
                  "and records by reference");
    ::new (static_cast<void*>(storage_)) F(f);
    fn_ = [](const void* self, Renderer& r) { (*static_cast<const F*>(self))(r); };
  }

  void render(Renderer& r) const;
  bool empty() const { return fn_ == nullptr; }

 private:
  using Fn = void (*)(const void*, Renderer&);
  Fn fn_ = nullptr;
  alignas(std::max_align_t) unsigned char storage_[kInlineBytes] = {};
};

// A class attribute's value: items in order; a plain name enables it, a
// {name, flag} pair sets it (a later setting of the same name wins). Each
// enabled name is written once, in order of first mention, space-separated.
struct ClassItem {
  ClassItem(const char* n) : name(n) {}       // NOLINT: list items read as plain names
  ClassItem(std::string_view n) : name(n) {}  // NOLINT
  ClassItem(std::string_view n, bool on) : name(n), enabled(on) {}
  std::string_view name;
  bool enabled = true;
};
struct Classes {
  Classes(std::initializer_list<ClassItem> items) : items(items) {}
  std::initializer_list<ClassItem> items;
};

// A style attribute value built from data (see sanitizeStyle); escaped too.
struct Style {
  std::string_view value;
};
// A part of a style value built from data, between literal parts of the
// value: each character is escaped as sanitising the whole value would
// escape it (see sanitizeStylePartTo), with no trimming and no ';' added.
struct StylePart {
  std::string_view value;
};
// A part of an element id built from data: ASCII letters, digits, '-', '_'
// and '.' as they are, every other byte as '-', so that the id has no
// whitespace and needs no escaping in a selector or an attribute.
struct IdPart {
  std::string_view value;
};
// A link address built from data (see sanitizeURL); escaped too.
struct URL {
  std::string_view value;
};
// Raw text written without escaping. The one loud way to write markup that
// does not come from a literal; every use needs a reason beside it.
struct UnsafeRaw {
  std::string_view value;
};

// A browser function defined once per response (see script.h).
class ScriptDef;
struct ScriptArg;
// Values written into an attribute as JSON (see json.h).
struct JSONAttr;
struct JSONAttrString;
struct JSONAttrObject;

class Renderer {
 public:
  Renderer(std::string& out, const ctx::Context& c) : out_(out), ctx_(c) {}
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Renderer& operator<<(Html h) {
    if (!err_) out_.append(h.view());
    return *this;
  }
  Renderer& operator<<(std::string_view text) {
    if (err_) return *this;
    // Most texts are short with nothing to escape: checked and copied here.
    if (bytes::isShortPlainHTML(text)) {
      out_.append(text.data(), text.size());
    } else {
      escapeTo(text);
    }
    return *this;
  }
  Renderer& operator<<(const std::string& text) { return *this << std::string_view(text); }
  Renderer& operator<<(const char* text) { return *this << std::string_view(text); }
  Renderer& operator<<(char) = delete;  // ambiguous: a character or a number?
  Renderer& operator<<(bool) = delete;  // write "true"/"false" literals instead
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) Renderer& operator<<(I n) {
    if (!err_) {
      char buf[24];
      auto res = std::to_chars(buf, buf + sizeof buf, n);
      out_.append(buf, static_cast<size_t>(res.ptr - buf));
    }
    return *this;
  }
  Renderer& operator<<(const Component& c) {
    c.render(*this);
    return *this;
  }
  Renderer& operator<<(const Classes& c);
  Renderer& operator<<(Style s);
  Renderer& operator<<(StylePart s);
  Renderer& operator<<(IdPart id);
  Renderer& operator<<(URL u);
  Renderer& operator<<(UnsafeRaw raw) {
    if (!err_) out_.append(raw.value);
    return *this;
  }

  // Sticky first error: after it nothing more is written.
  std::error_code error() const { return err_; }
  bool failed() const { return static_cast<bool>(err_); }
  void fail(std::error_code e) {
    if (!err_) err_ = e;
  }

  const ctx::Context& context() const { return ctx_; }

  // Records that `def` is written in this response; false when it already was.
  bool markScriptWritten(const ScriptDef* def);

 private:
  // The output itself, past every escape: only the kit's own writers that
  // produce their bytes already escaped (script calls, JSON in attributes)
  // write into it.
  std::string& buffer() { return out_; }
  friend void writeScript(Renderer& r, const ScriptDef& def, std::initializer_list<ScriptArg> args);
  friend Renderer& operator<<(Renderer& r, const JSONAttr& a);
  friend Renderer& operator<<(Renderer& r, const JSONAttrString& a);
  friend Renderer& operator<<(Renderer& r, const JSONAttrObject& a);

  void escapeTo(std::string_view text);

  std::string& out_;
  const ctx::Context& ctx_;
  std::error_code err_;
  static constexpr int kMaxScripts = 32;
  const ScriptDef* scripts_[kMaxScripts] = {};
  int scriptCount_ = 0;
};

inline void Component::render(Renderer& r) const {
  if (fn_ == nullptr || r.failed()) return;
  // A component that starts while its context is done writes nothing.
  if (r.context().done()) {
    r.fail(r.context().err());
    return;
  }
  fn_(storage_, r);
}

// Renders `c` into `out` (appending) under `c`; returns the first error.
std::error_code render(const Component& c, std::string& out,
                       const ctx::Context& context = ctx::Context::background());

// Convenience for tests and small uses: the rendered text.
std::string renderToString(const Component& c,
                           const ctx::Context& context = ctx::Context::background());

}  // namespace kit
