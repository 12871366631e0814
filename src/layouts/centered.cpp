/*
 * Builds a page with one centred card: styles and card markup form one component, which Base wraps
 * in the document.
 */
#include "layouts/centered.h"

#include "layouts/base.h"
#include "layouts_assets.h"

namespace layouts {

kit::Component centeredStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::centered_css << "</style>"_html; };
}

kit::Component CenteredCard(std::string_view title, const kit::Component& children) {
  // Only a view of `title` and a reference to `children` are captured, so both must outlive the
  // returned component.
  return [title, &children](kit::Renderer& r) {
    const kit::Component card = [&children](kit::Renderer& r) {
      r << centeredStyles();
      // clang-format off
      r << R"h(<wa-page>
                 <main class="main-centered">
                   <wa-card>)h"_html << children << R"h(</wa-card>
                 </main>
               </wa-page>)h"_html;
      // clang-format on
    };
    r << Base(title, card);
  };
}

}  // namespace layouts
