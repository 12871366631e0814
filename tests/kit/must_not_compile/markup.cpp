// Markup literals whose line breaks nobody could read for sure. The
// KitMarkupMustNotCompile test compiles this file once per CASE_ below and
// expects the compiler to refuse each case on the line under it; `control`
// (the same markup written so it can be read) has to compile.
#include "kit/html.h"
#include "kit/kit.h"

void probe(kit::Renderer& r) {
#if defined(CASE_control)
  r << R"h(<span title="a b"
                 class="c">x</span>)h"_html;
#elif defined(CASE_break_in_a_quoted_value)
  r << R"h(<span title="a
                 b">x</span>)h"_html;
#elif defined(CASE_break_in_a_value_a_hole_opened)
  r << R"h(-send
           " class="c">)h"_html;
#elif defined(CASE_space_before_a_break)
  r << "<p>a \n   b</p>"_html;
#elif defined(CASE_break_in_a_value_between_holes)
  r << R"h(" style="color:
           red)h"_html;
#endif
}
