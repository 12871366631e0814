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
    r << R"(<wa-dropdown><wa-avatar slot="trigger" initials=")"_html << initial.view()
      << R"(" style="--size:32px;cursor:pointer;"></wa-avatar><wa-menu>)"
         R"(<div class="user-menu-header"><strong>)"_html
      << user.Name << "</strong><span>"_html << user.Address
      << "</span></div><wa-divider></wa-divider>"
         R"(<wa-menu-item value="connections"><wa-icon slot="prefix" name="plug"></wa-icon>)"
         "Connections</wa-menu-item>"
         R"(<wa-menu-item value="devices"><wa-icon slot="prefix" name="mobile"></wa-icon>)"
         "Devices</wa-menu-item>"
         R"(<wa-menu-item value="settings"><wa-icon slot="prefix" name="gear"></wa-icon>)"
         "Settings</wa-menu-item><wa-divider></wa-divider>"
         R"(<wa-menu-item value="logout">)"
         R"(<wa-icon slot="prefix" name="arrow-right-from-bracket"></wa-icon>)"
         "Sign Out</wa-menu-item></wa-menu></wa-dropdown>"_html;
  };
}

}  // namespace components
