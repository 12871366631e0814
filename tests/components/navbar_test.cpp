#include "components/navbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string dropdown(const std::string& initial, const std::string& name,
                     const std::string& address, const std::string& label = "") {
  return "<wa-dropdown><wa-button slot=\"trigger\" appearance=\"plain\"><wa-avatar initials=\"" +
         initial + "\" label=\"" + (label.empty() ? name : label) +
         "\" style=\"--size:32px;cursor:pointer;\"></wa-avatar></wa-button>"
         "<div class=\"user-menu-header\"><strong>" +
         name + "</strong><span>" + address +
         "</span></div><wa-divider></wa-divider>"
         "<wa-dropdown-item value=\"connections\"><wa-icon slot=\"icon\" name=\"plug\"></wa-icon>"
         "Connections</wa-dropdown-item>"
         "<wa-dropdown-item value=\"devices\"><wa-icon slot=\"icon\" name=\"mobile\"></wa-icon>"
         "Devices</wa-dropdown-item>"
         "<wa-dropdown-item value=\"settings\"><wa-icon slot=\"icon\" name=\"gear\"></wa-icon>"
         "Settings</wa-dropdown-item><wa-divider></wa-divider>"
         "<wa-dropdown-item value=\"logout\">"
         "<wa-icon slot=\"icon\" name=\"arrow-right-from-bracket\"></wa-icon>"
         "Sign Out</wa-dropdown-item></wa-dropdown>";
}

TEST(UserDropdown, ExactMarkup) {
  const components::NavUser user{"Teyo Wallet", "teyo1x9f...7k2m"};
  EXPECT_EQ(kit::renderToString(components::UserDropdown(user)),
            dropdown("T", "Teyo Wallet", "teyo1x9f...7k2m"));
}

TEST(UserDropdown, AvatarInitial) {
  struct Case {
    const char *name, *want;
  };
  const Case cases[] = {
      {"Teyo Wallet", "T"},
      {"", "?"},
      {"robin", "r"},
      {"7", "7"},
      {"<script>", "&lt;"},
      {"\" onmouseover=\"x", "&#34;"},
      {"&co", "&amp;"},
      {"'quoted'", "&#39;"},
      // The character whose code is the first byte: 0xC3 of "É" is U+00C3.
      {"\xC3\x89mile", "\xC3\x83"},
      {"\xFF", "\xC3\xBF"},
  };
  for (const Case& c : cases) {
    const std::string out = kit::renderToString(components::UserDropdown({c.name, ""}));
    EXPECT_NE(out.find(std::string("initials=\"") + c.want + "\" label="), std::string::npos)
        << "name \"" << c.name << "\"\n"
        << out;
  }
}

TEST(UserDropdown, HostileNameAndAddressEscaped) {
  const components::NavUser user{"<script>alert(1)</script>", "\" onmouseover=\"alert(1)"};
  EXPECT_EQ(
      kit::renderToString(components::UserDropdown(user)),
      dropdown("&lt;", "&lt;script&gt;alert(1)&lt;/script&gt;", "&#34; onmouseover=&#34;alert(1)"));
}

// The avatar is the trigger's only content: its label names the menu's user,
// or says what the menu is when there is no name.
TEST(UserDropdown, TriggerNamed) {
  EXPECT_EQ(kit::renderToString(components::UserDropdown({"", "teyo1"})),
            dropdown("?", "", "teyo1", "Account"));
}

}  // namespace
