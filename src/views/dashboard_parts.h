// Markup shared by the dashboard's tabs. Texts passed as kit::Html are the
// tabs' fixed wording.
#pragma once

#include "kit/html.h"
#include "kit/kit.h"

namespace views::dashboard_parts {

// A tab's header up to its actions: its title and subtitle. The caller writes
// the actions, then "</div></header>".
inline void openPanelHeader(kit::Renderer& r, kit::Html title, kit::Html subtitle) {
  // clang-format off
  r << R"h(<header style="margin-bottom: var(--wa-space-l);">
             <div class="wa-flank">
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-l">)h"_html << title << R"h(</span> <span class="wa-caption-s"
                   style="color: var(--wa-color-neutral-500);">)h"_html << subtitle << R"h(</span>
               </div>)h"_html;
  // clang-format on
}

}  // namespace views::dashboard_parts
