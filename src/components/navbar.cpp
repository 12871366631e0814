#include "components/navbar.h"

#include <string_view>

namespace components {
namespace {

// The avatar initial: the character whose code is the name's first byte
// (the first letter of an ASCII name), UTF-8 encoded; "?" for no name.
struct Initial {
  char bytes[2];
  std::size_t size;
  std::string_view view() const { return {bytes, size}; }
};

Initial avatarInitial(std::string_view name) {
  if (name.empty()) return {{'?', 0}, 1};
  const auto b = static_cast<unsigned char>(name.front());
  if (b < 0x80) return {{static_cast<char>(b), 0}, 1};
  return {{static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))}, 2};
}

}  // namespace

kit::Component UserDropdown(const NavUser& user) {
  return [&user](kit::Renderer& r) {
    const Initial initial = avatarInitial(user.Name);
    // The avatar sits in a plain button, so that the menu opens by keyboard too.
    // Alone in it, the avatar names the user, and so the button.
    const std::string_view label =
        user.Name.empty() ? std::string_view("Account") : std::string_view(user.Name);
    // clang-format off
    r << R"h(<wa-dropdown>
               <wa-button slot="trigger" appearance="plain">
                 <wa-avatar initials=")h"_html << initial.view() << R"h(" label=")h"_html << label << R"h("
                   style="--size:32px;cursor:pointer;"></wa-avatar>
               </wa-button>
               <div class="user-menu-header">
                 <strong>)h"_html << user.Name << R"h(</strong>
                 <span>)h"_html << user.Address << R"h(</span>
               </div>
               <wa-divider></wa-divider>
               <wa-dropdown-item value="connections">
                 <wa-icon slot="icon" name="plug"></wa-icon>Connections</wa-dropdown-item>
               <wa-dropdown-item value="devices">
                 <wa-icon slot="icon" name="mobile"></wa-icon>Devices</wa-dropdown-item>
               <wa-dropdown-item value="settings">
                 <wa-icon slot="icon" name="gear"></wa-icon>Settings</wa-dropdown-item>
               <wa-divider></wa-divider>
               <wa-dropdown-item value="logout">
                 <wa-icon slot="icon" name="arrow-right-from-bracket"></wa-icon>Sign Out</wa-dropdown-item>
             </wa-dropdown>)h"_html;
    // clang-format on
  };
}

}  // namespace components
