// Ways around escaping by type that must not compile. The KitMustNotCompile
// test compiles this file once per CASE_ below and expects the compiler to
// refuse each case on the line under it; `control` (the uses that must keep
// working, next to the same values) has to compile.
#include <string>
#include <string_view>

#include "kit/html.h"
#include "kit/kit.h"

void probe(std::string_view text, const std::string& name, kit::Renderer& r) {
#if defined(CASE_control)
  constexpr kit::Html asset = kit::Html::trusted("<b>bold</b>");
  r << asset << "<i>"_html << text << name;
#elif defined(CASE_trusted_from_view)
  r << kit::Html::trusted(text);
#elif defined(CASE_trusted_from_string)
  r << kit::Html::trusted(name);
#elif defined(CASE_trusted_through_pointer)
  kit::Html (*make)(std::string_view) = &kit::Html::trusted;
  r << make(text);
#elif defined(CASE_buffer_from_outside)
  r.buffer().append(text);
#endif
}
