// The Devices tab: passkeys and security keys, each row with its Remove.
#include "views/settings.h"
#include "views/settings_parts.h"

namespace views {

namespace sp = settings_parts;

std::string_view deviceIcon(std::string_view deviceType) {
  if (deviceType == "key") return "key";
  if (deviceType == "mobile") return "mobile";
  if (deviceType == "desktop") return "desktop";
  return "laptop";
}

kit::Component DeviceItem(const models::Device& device) {
  return [&device](kit::Renderer& r) {
    r << R"h(<div class="device-item" id="device-)h"_html << device.ID << R"h(">
               <div class="device-icon">
                 <wa-icon name=")h"_html
      << deviceIcon(device.Type) << R"h(" style="font-size: 24px"></wa-icon>
               </div>
               <div class="device-info">
                 <div class="wa-stack wa-gap-0">
                   <div class="wa-cluster wa-gap-xs">
                     <span class="wa-heading-s">)h"_html
      << device.Name << "</span> "_html
      << (device.IsCurrent ? R"h(<wa-badge variant="success" pill>Current</wa-badge>)h"_html
                           : ""_html)
      << R"h(</div>
                   <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"_html;
    // The system is named only together with a browser.
    if (!device.Browser.empty()) {
      r << device.Browser << " on "_html << device.OS << " -  "_html;
    }
    r << device.AuthType << R"h(</span>
                 </div>
               </div>
               <div class="wa-stack wa-gap-0 wa-align-items-end">
                 <span class="wa-caption-s">Added )h"_html
      << formatDate(device.AddedAt)
      << R"h(</span>)h"
         R"h( <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">Last used: )h"_html
      << formatRelativeTime(device.LastUsed) << R"h(</span>
               </div>)h"_html
      << sp::kMenuOpen << R"h(<wa-dropdown-item>
               <wa-icon slot="icon" name="pen"></wa-icon> Rename
             </wa-dropdown-item>)h"_html;
    sp::writeRemoveItem(r, "/api/devices/"_html, "device-"_html, device.ID, false,
                        "Couldn't remove this device"_html,
                        R"h( hx-confirm="Remove this device?")h"_html);
    r << "</div>"_html;
  };
}

kit::Component DevicesTab(const std::vector<models::Device>& devices) {
  return [&devices](kit::Renderer& r) {
    sp::openListTab(r, "Linked Devices"_html,
                    "Passkeys and security keys registered with your account"_html,
                    "add-device-btn"_html, "Add Device"_html, "devices-list"_html);
    for (const auto& d : devices) r << DeviceItem(d);
    r << R"h(</div>
             <wa-callout variant="neutral">
               <wa-icon slot="icon" name="shield-check"></wa-icon>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">Security Recommendation</span>)h"
         R"h( <span class="wa-caption-s">)h"
         R"h(Register at least 2 devices to ensure account recovery if one is lost.</span>
               </div>
             </wa-callout>
           </div>)h"_html;
  };
}

}  // namespace views
