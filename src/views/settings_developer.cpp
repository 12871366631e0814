// The Developer tab: API keys, webhooks, the OAuth application and the
// developer switches.
#include "views/settings.h"
#include "views/settings_parts.h"

namespace views {

namespace sp = settings_parts;

namespace {

// A card whose header holds its title and a small outlined add button, then
// the opening of its list.
void openListCard(kit::Renderer& r, kit::Html title, kit::Html buttonId, kit::Html buttonLabel,
                  kit::Html listId) {
  // clang-format off
  r << R"h(<wa-card>
             <div slot="header" class="wa-flank">
               <span class="wa-heading-s">)h"_html << title << R"h(</span> <wa-button size="s" variant="neutral"
                 appearance="outlined" id=")h"_html << buttonId << R"h(">
                 <wa-icon slot="start" name="plus"></wa-icon> )h"_html << buttonLabel << R"h(</wa-button>
             </div>
             <div class="wa-stack wa-gap-m" id=")h"_html << listId << R"h(">)h"_html;
  // clang-format on
}

// The label column of a row of the OAuth application card.
void writeAppRowOpen(kit::Renderer& r, kit::Html label) {
  // clang-format off
  r << R"h(<div class="form-row" style="grid-template-columns: 140px 1fr">
             <span class="wa-caption-s" style="color: var(--wa-color-neutral-500)">)h"_html << label << R"h(</span>
             <div class="wa-cluster wa-gap-s">
               <code style="font-family: var(--wa-font-mono); font-size: var(--wa-font-size-s)">)h"_html;
  // clang-format on
}

}  // namespace

kit::Component APIKeyCard(const models::APIKey& key) {
  return [&key](kit::Renderer& r) {
    // The full key is only the copy button's value, never shown as text. The
    // tooltip names the Reveal button by its id.
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-s">
               <div class="wa-flank">
                 <div class="wa-stack wa-gap-0">
                   <span class="wa-heading-xs">)h"_html << key.Name << R"h(</span> <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500)">
                     Created )h"_html << formatDate(key.CreatedAt) << R"h(</span>
                 </div>)h"_html;
    // clang-format on
    if (key.Environment == "live") {
      r << R"h(<wa-badge variant="success" pill>Active</wa-badge>)h"_html;
    } else {
      r << R"h(<wa-badge variant="neutral" pill>Test Mode</wa-badge>)h"_html;
    }
    // clang-format off
    r << R"h(</div>
             <div class="api-key-display">
               <span>)h"_html << key.KeyPreview << R"h(</span> <wa-copy-button
                 value=")h"_html << key.KeyFull << R"h(" copy-label="Copy API key"></wa-copy-button> <wa-button
                 appearance="plain" id="reveal-)h"_html << kit::IdPart{key.ID} << R"h(">
                 <wa-icon name="eye" label="Reveal"></wa-icon>
               </wa-button>
               <wa-tooltip for="reveal-)h"_html << kit::IdPart{key.ID} << R"h(">Reveal key</wa-tooltip>
             </div>
           </div>)h"_html;
    // clang-format on
  };
}

kit::Component WebhookCard(const models::Webhook& wh) {
  return [&wh](kit::Renderer& r) {
    // Badge and caption test different words: a third status shows
    // "Failing" with the last-triggered caption.
    // clang-format off
    r << R"h(<div class="webhook-item">
               <div class="wa-flank">
                 <div class="wa-stack wa-gap-0">
                   <div class="wa-cluster wa-gap-xs">
                     <span class="wa-heading-xs">)h"_html << wh.URL << "</span> "_html;
    // clang-format on
    if (wh.Status == "active") {
      r << R"h(<wa-badge variant="success" pill>Active</wa-badge>)h"_html;
    } else {
      r << R"h(<wa-badge variant="warning" pill>Failing</wa-badge>)h"_html;
    }
    r << "</div>"_html;
    // clang-format off
    if (wh.Status == "failing") {
      r << R"h(<span class="wa-caption-xs"
                 style="color: var(--wa-color-danger)">)h"_html << formatEvents(wh.Events)
        << " events - "_html << itoa(wh.FailureCount) << " failures in last hour</span>"_html;
    } else {
      r << R"h(<span class="wa-caption-xs"
                 style="color: var(--wa-color-neutral-500)">)h"_html << formatEvents(wh.Events)
        << " events - Last triggered "_html << formatRelativeTime(wh.LastTriggered) << "</span>"_html;
    }
    r << "</div>"_html << sp::kMenuOpen << R"h(<wa-dropdown-item>
                 <wa-icon slot="icon" name="pen"></wa-icon> Edit
               </wa-dropdown-item> <wa-dropdown-item hx-post="/api/webhooks/)h"_html << wh.ID << R"h(/test"
                 hx-swap="none" data-failure="Couldn't send the test event">
                 <wa-icon slot="icon" name="paper-plane"></wa-icon> Send Test
               </wa-dropdown-item> <wa-dropdown-item>
                 <wa-icon slot="icon" name="clock-rotate-left"></wa-icon> View Logs
               </wa-dropdown-item>)h"_html
      << sp::kMenuDivider << sp::kDangerItemOpen << R"h( hx-delete="/api/webhooks/)h"_html << wh.ID << R"h("
                 hx-target="closest .webhook-item" hx-swap="delete" data-failure="Couldn't delete this webhook">
                 <wa-icon slot="icon" name="trash"></wa-icon> Delete
               </wa-dropdown-item>)h"_html
      << sp::kMenuClose << R"h(</div>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component OAuthAppConfigCard(const models::OAuthAppConfig& config) {
  return [&config](kit::Renderer& r) {
    // The secret is shown as a fixed run of bullets whatever its length; the
    // copy button carries the whole value.
    sp::openCard(r, "OAuth Application"_html);
    r << R"h(<div class="wa-stack wa-gap-l">)h"_html;
    writeAppRowOpen(r, "Client ID"_html);
    // clang-format off
    r << config.ClientID << R"h(</code> <wa-copy-button value=")h"_html << config.ClientID << R"h("
               copy-label="Copy client ID"></wa-copy-button>
           </div>
         </div>)h"_html;
    // clang-format on
    writeAppRowOpen(r, "Client Secret"_html);
    // clang-format off
    r << "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"_html
      << R"h(</code> <wa-copy-button value=")h"_html << config.ClientSecret << R"h(" copy-label="Copy client secret">
               </wa-copy-button> <wa-button size="s" appearance="plain">Regenerate</wa-button>
           </div>
         </div>
         <wa-divider></wa-divider>
         <div class="wa-stack wa-gap-s">
           <span class="wa-heading-xs">Redirect URIs</span> )h"_html;
    // clang-format on
    for (std::size_t i = 0; i < config.RedirectURIs.size(); ++i) {
      // clang-format off
      r << R"h(<wa-input value=")h"_html << config.RedirectURIs[i] << R"h(" placeholder="https://example.com/callback"
                 label="Redirect URI )h"_html << static_cast<int64_t>(i + 1) << R"h(" class="wa-visually-hidden-label">
                 <wa-button appearance="plain" slot="end">
                   <wa-icon name="trash" label="Remove"></wa-icon>
                 </wa-button>
               </wa-input> )h"_html;
      // clang-format on
    }
    // clang-format off
    r << R"h(<wa-button size="s" appearance="plain">
               <wa-icon slot="start" name="plus"></wa-icon> Add URI
             </wa-button>
           </div>
         </div>)h"_html;
    // clang-format on
    sp::closeCard(r);
  };
}

kit::Component DeveloperTab(const models::DeveloperSettings& dev) {
  return [&dev](kit::Renderer& r) {
    r << R"h(<div class="wa-stack wa-gap-xl">)h"_html;
    sp::writeHeading(r, "Developer Settings"_html, "API access and integration options"_html);
    openListCard(r, "API Keys"_html, "generate-key-btn"_html, "Generate Key"_html,
                 "api-keys-list"_html);
    for (const auto& key : dev.APIKeys) r << APIKeyCard(key);
    // clang-format off
    r << R"h(</div>
           </wa-card> )h"_html;
    // clang-format on
    openListCard(r, "Webhooks"_html, "add-webhook-btn"_html, "Add Endpoint"_html,
                 "webhooks-list"_html);
    for (const auto& wh : dev.Webhooks) r << WebhookCard(wh);
    // clang-format off
    r << R"h(</div>
           </wa-card>)h"_html << OAuthAppConfigCard(dev.OAuthApp);
    // clang-format on
    sp::openCard(r, "Developer Mode"_html);
    r << R"h(<div class="wa-stack">)h"_html;
    sp::writeSwitchRow(r, "Enable debug logging"_html,
                       "Log detailed API requests and responses"_html, dev.DebugMode);
    sp::writeSwitchRow(r, "Test mode"_html, "Use testnet for all transactions"_html, dev.TestMode);
    sp::writeSwitchRow(r, "Show raw responses"_html, "Display JSON in UI for debugging"_html,
                       dev.ShowRaw);
    r << "</div>"_html;
    sp::closeCard(r);
    // The text keeps its two spaces before the second link.
    // clang-format off
    r << R"h( <wa-callout variant="neutral">
               <wa-icon slot="icon" name="book"></wa-icon>
               <div class="wa-stack wa-gap-2xs">
                 <span class="wa-heading-xs">API Documentation</span> <span class="wa-caption-s">
                   View our <a href="#" style="color: var(--wa-color-primary)">API reference</a> and  <a href="#"
                     style="color: var(--wa-color-primary)">integration guides</a> to get started.</span>
               </div>
             </wa-callout>)h"_html << sp::kCancelSaveRow << "</div>"_html;
    // clang-format on
  };
}

}  // namespace views
