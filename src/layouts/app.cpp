/*
 * Wraps page content in the application frame and hands that frame to Base as its body.
 * DashboardLayout only captures its arguments; the markup is produced when the component is
 * rendered. Text and children are held by view or reference, so they must live until then.
 */
#include "layouts/app.h"

#include "components/navbar.h"
#include "components/sidebar.h"
#include "layouts/base.h"
#include "layouts_assets.h"

namespace layouts {

kit::Component pageStyles() {
  return [](kit::Renderer& r) { r << "<style>"_html << assets::app_css << "</style>"_html; };
}

kit::Component DashboardLayout(std::string_view title, const WalletUser& user,
                               std::string_view activeTab, const kit::Component& children) {
  return [title, &user, activeTab, &children](kit::Renderer& r) {
    // A named local because Base keeps a reference to it: it must last until the statement below
    // has rendered.
    const kit::Component frame = [&user, activeTab, &children](kit::Renderer& r) {
      const components::NavUser navUser{user.Name, user.Address};
      // Written inside the body, so these rules follow the head's style block in cascade order.
      r << pageStyles();
      // clang-format off
      r << R"h(<wa-page mobile-breakpoint="920">
                 <div slot="header">
                   <a href="/dashboard" class="header-logo">
                     <wa-icon name="cube"></wa-icon>
                     <span>Teyo</span>
                   </a>
                   <wa-button data-toggle-nav variant="neutral" appearance="plain" class="wa-mobile-only">
                     <wa-icon name="bars" label="Open menu"></wa-icon>
                   </wa-button>)h"_html << components::UserDropdown(navUser) << R"h(</div>
                 <nav slot="navigation">)h"_html << components::NavigationItems(activeTab) << R"h(</nav>
                 <main>)h"_html << children << R"h(</main>
               </wa-page>)h"_html;
      // clang-format on
    };
    r << Base(title, frame);
  };
}

}  // namespace layouts
