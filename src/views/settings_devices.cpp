// The Devices tab: passkeys and security keys, each row with its Remove.
#include "views/settings.h"
#include "views/settings_parts.h"

namespace views {

namespace sp = settings_parts;

namespace {

// The Remove item's further attribute: a device is confirmed before it goes.
constexpr kit::Html kConfirmRemove = R"h( hx-confirm="Remove this device?")h"_html;

}  // namespace

std::string_view deviceIcon(std::string_view deviceType) {
  if (deviceType == "key") return "key";
  if (deviceType == "mobile") return "mobile";
  if (deviceType == "desktop") return "desktop";
  return "laptop";
}

kit::Component DeviceItem(const models::Device& device) {
  return [&device](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="device-item" id="device-)h"_html << device.ID << R"h(">
               <div class="device-icon">
                 <wa-icon name=")h"_html << deviceIcon(device.Type) << R"h(" style="font-size: 24px"></wa-icon>
               </div>
               <div class="device-info">
                 <div class="wa-stack wa-gap-0">
                   <div class="wa-cluster wa-gap-xs">
                     <span class="wa-heading-s">)h"_html << device.Name << "</span> "_html
      << (device.IsCurrent ? R"h(<wa-badge variant="success" pill>Current</wa-badge>)h"_html : ""_html) << R"h(</div>
                   <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"_html;
    // clang-format on
    // The system is named only together with a browser.
    if (!device.Browser.empty()) {
      r << device.Browser << " on "_html << device.OS << " -  "_html;
    }
    // clang-format off
    r << device.AuthType << R"h(</span>
                 </div>
               </div>
               <div class="wa-stack wa-gap-0 wa-align-items-end">
                 <span class="wa-caption-s">Added )h"_html << formatDate(device.AddedAt) << R"h(</span> <span
                   class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">
                   Last used: )h"_html << formatRelativeTime(device.LastUsed) << R"h(</span>
               </div>)h"_html << sp::kMenuOpen << R"h(<wa-dropdown-item>
                   <wa-icon slot="icon" name="pen"></wa-icon> Rename
                 </wa-dropdown-item>)h"_html;
    // clang-format on
    sp::writeRemoveItem(r, "/api/devices/"_html, "device-"_html, device.ID, false,
                        "Couldn't remove this device"_html, kConfirmRemove);
    r << "</div>"_html;
  };
}

kit::Component DevicesTab(const std::vector<models::Device>& devices) {
  return [&devices](kit::Renderer& r) {
    sp::openListTab(r, "Linked Devices"_html,
                    "Passkeys and security keys registered with your account"_html,
                    "add-device-btn"_html, "Add Device"_html, "devices-list"_html);
    for (const auto& d : devices) r << DeviceItem(d);
    // clang-format off
    r << R"h(</div>
             <wa-callout variant="neutral">
               <wa-icon slot="icon" name="shield-check"></wa-icon>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">Security Recommendation</span> <span class="wa-caption-s">
                   Register at least 2 devices to ensure account recovery if one is lost.</span>
               </div>
             </wa-callout>
           </div>)h"_html;
    // clang-format on
  };
}

}  // namespace views
