#include "layouts/centered.h"

#include "layouts/base.h"
#include "layouts_assets.h"

namespace layouts {

kit::Component centeredStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::centered_css << "</style>"_html; };
}

kit::Component CenteredCard(std::string_view title, const kit::Component& children) {
  return [title, &children](kit::Renderer& r) {
    const kit::Component card = [&children](kit::Renderer& r) {
      r << centeredStyles() << R"(
          <wa-page>
            <main class="main-centered">
              <wa-card>)"_html
        << children << R"(</wa-card>
            </main>
          </wa-page>)"_html;
    };
    r << Base(title, card);
  };
}

}  // namespace layouts
