/*
 * Renders the user dropdown to a string and checks the markup as text. The tests go through
 * render(), which turns a name and an address into HTML, and then search that HTML with the
 * helpers from text_search.h. Expected strings are mostly whole fragments, so attribute order and
 * spacing count as part of the result. No state is shared, so the tests can run in any order.
 */
#include "components/navbar.h"

#include <gtest/gtest.h>

#include <string>

#include "text_search.h"

namespace {

std::string render(const components::NavUser& user) {
  return kit::renderToString(components::UserDropdown(user));
}

TEST(UserDropdown, HeaderThenTheFourEntriesInOrder) {
  const std::string out = render({"Teyo Wallet", "teyo1x9f...7k2m"});
  EXPECT_TRUE(out.starts_with("<wa-dropdown>")) << out;
  EXPECT_TRUE(out.ends_with("</wa-dropdown>")) << out;
  EXPECT_TRUE(contains(out, R"(<div class="user-menu-header"><strong>Teyo Wallet</strong>)"
                            R"(<span>teyo1x9f...7k2m</span></div>)"))
      << out;
  struct Entry {
    const char *value, *icon, *label;
  };
  const Entry entries[] = {
      {"connections", "plug", "Connections"},
      {"devices", "mobile", "Devices"},
      {"settings", "gear", "Settings"},
      {"logout", "arrow-right-from-bracket", "Sign Out"},
  };
  for (const Entry& e : entries) {
    // The fragment runs from the opening tag to the closing one, so an extra attribute or a
    // changed icon fails even when the label is right.
    EXPECT_TRUE(contains(out, std::string(R"(<wa-dropdown-item value=")") + e.value +
                                  R"("><wa-icon slot="icon" name=")" + e.icon + R"("></wa-icon>)" +
                                  e.label + "</wa-dropdown-item>"))
        << e.value << "\n"
        << out;
  }
  // Closing tags start with "</", so this counts opening tags only; a fifth entry would pass the
  // loop above but fail here.
  EXPECT_EQ(count(out, "<wa-dropdown-item"), 4u);
  // The header, a divider, the three pages, a divider, then signing out.
  EXPECT_TRUE(inOrder(out, {R"(slot="trigger")", "user-menu-header", "<wa-divider></wa-divider>",
                            R"(value="connections")", R"(value="devices")", R"(value="settings")",
                            "<wa-divider></wa-divider>", R"(value="logout")"}))
      << out;
  EXPECT_EQ(count(out, "<wa-divider>"), 2u);
}

TEST(UserDropdown, AvatarInitial) {
  struct Case {
    const char *name, *want;
  };
  // One character is taken first and escaped afterwards: "<script>" gives "<", which is written as
  // "&lt;". Byte 0xFF becomes U+00FF, which is C3 BF in UTF-8.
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
    const std::string out = render({c.name, ""});
    // Matching through the closing quote and the next attribute pins the whole value: "TW" for
    // "Teyo Wallet" would not match.
    EXPECT_NE(out.find(std::string("initials=\"") + c.want + "\" label="), std::string::npos)
        << "name \"" << c.name << "\"\n"
        << out;
  }
}

TEST(UserDropdown, HostileNameAndAddressEscaped) {
  const components::NavUser user{"<script>alert(1)</script>", "\" onmouseover=\"alert(1)"};
  const std::string out = render(user);
  const std::string name = "&lt;script&gt;alert(1)&lt;/script&gt;";
  EXPECT_TRUE(contains(out, R"(label=")" + name + R"(" style=)")) << out;
  EXPECT_TRUE(contains(out, "<strong>" + name + "</strong>")) << out;
  EXPECT_TRUE(contains(out, "<span>&#34; onmouseover=&#34;alert(1)</span>")) << out;
  EXPECT_FALSE(contains(out, "<script")) << out;
  EXPECT_FALSE(contains(out, "\" onmouseover")) << out;
  // Neither text adds or removes an element or attribute.
  EXPECT_EQ(markupShape(out), markupShape(render({"Teyo Wallet", "teyo1x9f...7k2m"})));
}

// The avatar is the trigger's only content: its label names the menu's user,
// or says what the menu is when there is no name.
TEST(UserDropdown, TriggerNamed) {
  struct Case {
    const char *name, *label;
  };
  const Case cases[] = {
      {"Teyo Wallet", "Teyo Wallet"},
      {"", "Account"},
  };
  for (const Case& c : cases) {
    const std::string out = render({c.name, "teyo1"});
    const std::string trigger = R"(<wa-button slot="trigger" appearance="plain"><wa-avatar )";
    const std::size_t at = out.find(trigger);
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t end = out.find("</wa-button>", at);
    ASSERT_NE(end, std::string::npos) << out;
    // Starts just past "<wa-avatar ", so the slice holds the avatar's attributes, its closing tag
    // and anything that follows inside the button.
    const std::string inside = out.substr(at + trigger.size(), end - at - trigger.size());
    EXPECT_TRUE(inside.ends_with("></wa-avatar>")) << inside;
    // The opening "<" was cut off with the trigger text, so the one left belongs to
    // "</wa-avatar>"; a second element would raise the count.
    EXPECT_EQ(count(inside, "<"), 1u) << inside;
    EXPECT_EQ(attrOfTag(out, "<wa-avatar", "label"), c.label) << out;
    // The header shows the name as it is, empty or not.
    EXPECT_TRUE(contains(out, std::string("<strong>") + c.name + "</strong>")) << out;
  }
}

}  // namespace
