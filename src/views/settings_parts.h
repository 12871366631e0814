// Markup shared by the settings tabs. Texts passed as kit::Html are the tabs'
// fixed wording; data always goes through the escaping stream.
#pragma once

#include <string_view>

#include "kit/html.h"
#include "kit/kit.h"

namespace views::settings_parts {

// A tab's title and subtitle.
inline void writeHeading(kit::Renderer& r, kit::Html title, kit::Html subtitle) {
  // clang-format off
  r << R"h(<div class="wa-stack wa-gap-2xs">
             <span class="wa-heading-m">)h"_html << title << R"h(</span> <span class="wa-caption-s"
               style="color: var(--wa-color-neutral-500)">)h"_html << subtitle << R"h(</span>
           </div>)h"_html;
  // clang-format on
}

// A list tab's header with its add button, then the opening of its list; the
// caller writes the rows, then "</div>" and the tab's closing content.
inline void openListTab(kit::Renderer& r, kit::Html title, kit::Html subtitle, kit::Html buttonId,
                        kit::Html buttonLabel, kit::Html listId) {
  r << R"h(<div class="wa-stack wa-gap-xl">
             <div class="wa-flank">)h"_html;
  writeHeading(r, title, subtitle);
  // clang-format off
  r << R"h(<wa-button size="s" variant="brand" id=")h"_html << buttonId << R"h(">
               <wa-icon slot="start" name="plus"></wa-icon> )h"_html << buttonLabel << R"h(</wa-button>
             </div>
             <div class="wa-stack wa-gap-m" id=")h"_html << listId << R"h(">)h"_html;
  // clang-format on
}

// A labelled form section; the caller writes the control, then closeSection.
inline void openSection(kit::Renderer& r, kit::Html heading, kit::Html caption) {
  // clang-format off
  r << R"h(<div class="form-section">
             <div class="form-row">
               <div class="form-label">
                 <span class="wa-heading-s">)h"_html << heading << R"h(</span>
                 <p class="wa-caption-s"
                   style="color: var(--wa-color-neutral-500); margin: var(--wa-space-2xs) 0 0">)h"_html
                   << caption << R"h(</p>
               </div>)h"_html;
  // clang-format on
}
inline void closeSection(kit::Renderer& r) { r << "</div></div>"_html; }

// A card whose header is one heading span; the caller writes the body, then
// closeCard.
inline void openCard(kit::Renderer& r, kit::Html title) {
  // clang-format off
  r << R"h(<wa-card>
             <span slot="header" class="wa-heading-s">)h"_html << title << "</span>"_html;
  // clang-format on
}
inline void closeCard(kit::Renderer& r) { r << "</wa-card>"_html; }

// A switch takes its row's title as its label, shown once: beside it, in the
// row; inside the switch only for screen readers.
inline constexpr kit::Html kSwitchLabelled = R"h( class="wa-visually-hidden-label">)h"_html;

// A titled row with a switch that sends nothing.
inline void writeSwitchRow(kit::Renderer& r, kit::Html title, kit::Html caption, bool checked) {
  // clang-format off
  r << R"h(<div class="notification-row">
             <div class="wa-stack wa-gap-0">
               <span class="wa-heading-xs">)h"_html << title << R"h(</span> <span class="wa-caption-s"
                 style="color: var(--wa-color-neutral-500)">)h"_html << caption << R"h(</span>
             </div>)h"_html
    << (checked ? "<wa-switch checked"_html : "<wa-switch"_html) << kSwitchLabelled << title
    << "</wa-switch></div>"_html;
  // clang-format on
}

// A row's options menu: open, items (each a menu item, the last after the
// divider), close.
inline constexpr kit::Html kMenuOpen =
    R"h(<wa-dropdown>
          <wa-button appearance="plain" slot="trigger">
            <wa-icon name="ellipsis-vertical" label="Options"></wa-icon>
          </wa-button> )h"_html;
inline constexpr kit::Html kMenuDivider = " <wa-divider></wa-divider> "_html;
inline constexpr kit::Html kMenuClose = "</wa-dropdown>"_html;
// The danger-coloured last item opens with this; the caller adds its request
// attributes and closes the tag.
inline constexpr kit::Html kDangerItemOpen =
    R"h(<wa-dropdown-item style="color: var(--wa-color-danger)")h"_html;

// No further attributes. A named constant rather than a literal in the default
// argument: some compilers refuse an immediate call there.
inline constexpr kit::Html kNoAttributes = ""_html;

// The divider, the Remove that ends a row's menu, and the menu's end: DELETE
// `url` + id, dropping the row "#" + `rowPrefix` + id; `failure` is what the
// page says when that is refused. `extra` holds further attributes (a leading
// space each).
inline void writeRemoveItem(kit::Renderer& r, kit::Html url, kit::Html rowPrefix,
                            std::string_view id, bool disabled, kit::Html failure,
                            kit::Html extra = kNoAttributes) {
  // clang-format off
  r << kMenuDivider << kDangerItemOpen << R"h( hx-delete=")h"_html << url << id << R"h("
         hx-target="#)h"_html << rowPrefix << id << R"h(" hx-swap="delete")h"_html << extra
    << (disabled ? " disabled"_html : ""_html) << R"h( data-failure=")h"_html << failure << R"h(">
         <wa-icon slot="icon" name="trash"></wa-icon> Remove
       </wa-dropdown-item>)h"_html
    << kMenuClose;
  // clang-format on
}

// The right-hand button row of a tab: Cancel and Save Changes, sending nothing.
inline constexpr kit::Html kCancelSaveRow =
    R"h(<div class="wa-cluster wa-gap-s" style="justify-content: flex-end">
          <wa-button variant="neutral" appearance="outlined">Cancel</wa-button> <wa-button
            variant="brand">Save Changes</wa-button>
        </div>)h"_html;

}  // namespace views::settings_parts
