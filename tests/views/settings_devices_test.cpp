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
  models::Device laptop{"dev-1",    "MacBook Pro",          "laptop", "Chrome", "macOS",
                        "Touch ID", kNow - hours(24 * 100), kNow,     true};
};

TEST_F(DevicesTest, CurrentLaptopRowExactly) {
  EXPECT_EQ(
      render(views::DeviceItem(laptop)),
      R"h(<div class="device-item" id="device-dev-1"><div class="device-icon">)h"
      R"h(<wa-icon name="laptop" style="font-size: 24px"></wa-icon></div>)h"
      R"h(<div class="device-info"><div class="wa-stack wa-gap-0"><div class="wa-cluster wa-gap-xs">)h"
      R"h(<span class="wa-heading-s">MacBook Pro</span> <wa-badge variant="success" pill>Current</wa-badge></div>)h"
      R"h(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">Chrome on macOS -  Touch ID</span>)h"
      R"h(</div></div>)h"
      R"h(<div class="wa-stack wa-gap-0 wa-align-items-end"><span class="wa-caption-s">Added Mar 7, 2024</span>)h"
      R"h( <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">Last used: Just now</span></div>)h"
      R"h(<wa-dropdown><wa-button appearance="plain" slot="trigger">)h"
      R"h(<wa-icon name="ellipsis-vertical" label="Options"></wa-icon></wa-button> <wa-dropdown-item>)h"
      R"h(<wa-icon slot="icon" name="pen"></wa-icon> Rename</wa-dropdown-item> <wa-divider></wa-divider> )h"
      R"h(<wa-dropdown-item style="color: var(--wa-color-danger)" hx-delete="/api/devices/dev-1" )h"
      R"h(hx-target="#device-dev-1" hx-swap="delete" hx-confirm="Remove this device?")h"
      R"h( data-failure="Couldn't remove this device">)h"
      R"h(<wa-icon slot="icon" name="trash"></wa-icon> Remove</wa-dropdown-item></wa-dropdown></div>)h");
}

TEST_F(DevicesTest, CaptionNamesTheSystemOnlyWithABrowser) {
  struct Case {
    const char* browser;
    const char* os;
    const char* want;
  };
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
    d.IsCurrent = false;
    std::string h = render(views::DeviceItem(d));
    EXPECT_TRUE(contains(h, c.want)) << c.want;
    EXPECT_FALSE(contains(h, "Current"));
  }
}

TEST_F(DevicesTest, LastUsedIsRelativeToTheClock) {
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

TEST(DeviceIcon, ExactKindsElseLaptop) {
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
  EXPECT_EQ(
      render(views::DevicesTab({})),
      R"h(<div class="wa-stack wa-gap-xl"><div class="wa-flank"><div class="wa-stack wa-gap-2xs">)h"
      R"h(<span class="wa-heading-m">Linked Devices</span>)h"
      R"h( <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Passkeys and security keys registered with your account</span></div>)h"
      R"h(<wa-button size="s" variant="brand" id="add-device-btn"><wa-icon slot="start" name="plus"></wa-icon>)h"
      R"h( Add Device</wa-button></div><div class="wa-stack wa-gap-m" id="devices-list"></div>)h"
      R"h(<wa-callout variant="neutral"><wa-icon slot="icon" name="shield-check"></wa-icon>)h"
      R"h(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-xs">Security Recommendation</span>)h"
      R"h( <span class="wa-caption-s">Register at least 2 devices to ensure account recovery if one is lost.</span>)h"
      R"h(</div></wa-callout></div>)h");
}

TEST_F(DevicesTest, HostileDeviceStaysText) {
  models::Device d = laptop;
  d.ID = d.Name = d.Browser = kHostile;
  std::string h = render(views::DeviceItem(d));
  EXPECT_EQ(markupShape(h), markupShape(render(views::DeviceItem(laptop))));
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "hx-delete", "hx-delete")), "/api/devices/" + kHostile);
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "device-item", "id")), "device-" + kHostile);
}

}  // namespace
