/*
 * Renders device rows and the devices tab and checks the markup, the captions and the remove
 * request. Most tests copy the fixture's laptop, change a few fields and render it again; the rest
 * use the sample devices, an empty list or the icon lookup alone. Dates and relative times are
 * measured from the fixed kNow, and the fixture sets the zone before it builds the laptop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/settings.h"
#include "views/settings_test_util.h"

namespace {

using namespace settingstest;

class DevicesTest : public FixedClockTest {
 protected:
  ScopedTZ tz{"UTC0"};
  // Added 2400 hours, or 100 days, before kNow, which the row test expects as Mar 7, 2024, so kNow
  // falls on Jun 15, 2024. Last use equals kNow and therefore reads Just now.
  models::Device laptop{"dev-1",    "MacBook Pro",          "laptop", "Chrome", "macOS",
                        "Touch ID", kNow - hours(24 * 100), kNow,     true};
};

TEST_F(DevicesTest, CurrentLaptopRowAndItsRemoveRequest) {
  const std::string h = render(views::DeviceItem(laptop));
  EXPECT_TRUE(
      h.starts_with(R"h(<div class="device-item" id="device-dev-1"><div class="device-icon">)h"))
      << h;
  EXPECT_EQ(attrOfTag(h, "<wa-icon", "name"), "laptop");
  // The name with its badge, how it signs in, when added and used, then the menu.
  EXPECT_TRUE(inOrder(
      h,
      {R"h(<span class="wa-heading-s">MacBook Pro</span> <wa-badge variant="success" pill>Current</wa-badge></div>)h",
       ">Chrome on macOS -  Touch ID</span>", ">Added Mar 7, 2024</span>",
       ">Last used: Just now</span>", R"h(label="Options")h",
       R"h(<wa-icon slot="icon" name="pen"></wa-icon> Rename</wa-dropdown-item>)h",
       "<wa-divider></wa-divider>",
       R"h(<wa-dropdown-item style="color: var(--wa-color-danger)" hx-delete="/api/devices/dev-1")h",
       "</wa-icon> Remove</wa-dropdown-item></wa-dropdown></div>"}))
      << h;
  // Remove asks first, then takes the row away in place.
  expectRemoveRequest(h, "/api/devices/dev-1", "#device-dev-1", "Couldn't remove this device",
                      "Remove this device?");
  // Being the current device does not block removal, whereas a primary contact has its Remove item
  // disabled.
  EXPECT_FALSE(contains(h, " disabled"));
}

TEST_F(DevicesTest, CaptionNamesTheSystemOnlyWithABrowser) {
  struct Case {
    const char* browser;
    const char* os;
    const char* want;
  };
  // The browser alone decides whether the first part appears. Linux without a browser is dropped
  // and only the sign-in method remains, while Firefox without a system keeps the joining words.
  const Case cases[] = {
      {"Safari", "iOS", ">Safari on iOS -  Face ID</span>"},
      {"", "", ">Face ID</span>"},
      {"", "Linux", ">Face ID</span>"},
      {"Firefox", "", ">Firefox on  -  Face ID</span>"},
  };
  for (const auto& c : cases) {
    models::Device d = laptop;
    d.Browser = c.browser;
    d.OS = c.os;
    d.AuthType = "Face ID";
    // Cleared because the check below looks for the word anywhere in the row, and the laptop's
    // badge would match it.
    d.IsCurrent = false;
    std::string h = render(views::DeviceItem(d));
    EXPECT_TRUE(contains(h, c.want)) << c.want;
    EXPECT_FALSE(contains(h, "Current"));
  }
}

TEST_F(DevicesTest, LastUsedIsRelativeToTheClock) {
  // The unit changes with the distance: 120 hours is given as 5 days, but 336 hours is given as 2
  // weeks and not as 14 days.
  const std::pair<TimePoint::duration, const char*> cases[] = {
      {hours(2), "Last used: 2 hours ago"},
      {hours(5 * 24), "Last used: 5 days ago"},
      {hours(14 * 24), "Last used: 2 weeks ago"},
  };
  for (const auto& [ago, want] : cases) {
    models::Device d = laptop;
    d.LastUsed = kNow - ago;
    EXPECT_TRUE(contains(render(views::DeviceItem(d)), want)) << want;
  }
}

// Needs no fixture, since the result depends only on the argument and not on the clock or zone.
TEST(DeviceIcon, ExactKindsElseLaptop) {
  // Matching is by exact text, with no trimming or case folding, so a trailing space or a capital
  // falls back to laptop. The last row shows that an unknown kind is never passed through as the
  // icon name.
  const std::pair<const char*, const char*> cases[] = {
      {"key", "key"},         {"laptop", "laptop"}, {"mobile", "mobile"},
      {"desktop", "desktop"}, {"tablet", "laptop"}, {"Laptop", "laptop"},
      {"", "laptop"},         {"key ", "laptop"},   {"<script>", "laptop"},
  };
  for (const auto& [type, want] : cases) EXPECT_EQ(views::deviceIcon(type), want) << type;
}

TEST_F(DevicesTest, SampleDevices) {
  std::string h = render(views::DevicesTab(models::DefaultSettingsData(kNow).Devices));
  EXPECT_EQ(count(h, R"h(<div class="device-item" id="device-)h"), 4u);
  EXPECT_EQ(count(h, "Current</wa-badge>"), 1u);
  // The id has to agree in the request path and the target selector, or Remove would delete one
  // device and take away another row.
  for (const char* id : {"dev-1", "dev-2", "dev-3", "dev-4"}) {
    EXPECT_TRUE(contains(h, std::string(R"h(hx-delete="/api/devices/)h") + id +
                                R"h(" hx-target="#device-)h" + id +
                                R"h(" hx-swap="delete" hx-confirm="Remove this device?")h"))
        << id;
  }
  EXPECT_TRUE(contains(h, R"h(<wa-icon name="mobile" style="font-size: 24px">)h"));
  EXPECT_TRUE(contains(h, R"h(<wa-icon name="key" style="font-size: 24px">)h"));
  EXPECT_TRUE(contains(
      h,
      R"h(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">FIDO2</span>)h"));
  EXPECT_TRUE(contains(h, "Last used: 2 hours ago"));
  EXPECT_TRUE(contains(h, "Last used: 5 days ago"));
  // 14 calendar days in a zone without daylight saving.
  EXPECT_TRUE(contains(h, "Last used: 2 weeks ago"));
}

TEST_F(DevicesTest, TabFrameWithAnEmptyList) {
  // An empty list still yields the full frame: heading, add button, empty list element and the
  // recommendation.
  const std::string h = render(views::DevicesTab({}));
  expectTabHead(h, "Linked Devices", "Passkeys and security keys registered with your account",
                "add-device-btn", "Add Device", "devices-list");
  EXPECT_TRUE(inOrder(
      h, {R"h(id="devices-list"></div>)h",
          R"h(<wa-callout variant="neutral"><wa-icon slot="icon" name="shield-check">)h",
          ">Security Recommendation</span>",
          ">Register at least 2 devices to ensure account recovery if one is lost.</span>"}))
      << h;
  EXPECT_TRUE(h.ends_with("</wa-callout></div>"));
}

TEST_F(DevicesTest, HostileDeviceStaysText) {
  models::Device d = laptop;
  // The browser stays non-empty, so the caption takes the same form as the laptop's and the two
  // shapes can be compared.
  d.ID = d.Name = d.Browser = kHostile;
  std::string h = render(views::DeviceItem(d));
  EXPECT_EQ(markupShape(h), markupShape(render(views::DeviceItem(laptop))));
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "hx-delete", "hx-delete")), "/api/devices/" + kHostile);
  // The marker here is the class text, and the id is read from the tag that holds it.
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "device-item", "id")), "device-" + kHostile);
}

}  // namespace
