// The OAuth and Notifications tabs.
#include <string>

#include "kit/json.h"
#include "views/settings.h"
#include "views/settings_parts.h"

namespace views {

namespace sp = settings_parts;

// The markup is written when the returned component is rendered, not when this function is called,
// and the lambda keeps only a reference: client must outlive that render. OAuthTab meets this by
// streaming each card inside its loop over oauth.Clients. The ID becomes part of the revoke path,
// so a client with ID 42 posts to /api/oauth/clients/42/revoke.
kit::Component AuthorizedClientCard(const models::AuthorizedClient& client) {
  return [&client](kit::Renderer& r) {
    // The colour is data: it reaches the style only through the sanitiser.
    // clang-format off
    r << R"h(<div class="oauth-client-card">
               <div class="wa-flank">
                 <div class="wa-cluster wa-gap-m">
                   <wa-avatar aria-hidden="true" initials=")h"_html << client.Initials << R"h("
                     style="--size: 40px; background: )h"_html << kit::StylePart{client.Color} << R"h(;"></wa-avatar>
                   <div class="wa-stack wa-gap-0">
                     <span class="wa-heading-s">)h"_html << client.Name << R"h(</span> <span class="wa-caption-xs"
                       style="color: var(--wa-color-neutral-500)">)h"_html << client.Domain << R"h(</span>
                   </div>
                 </div>
                 <div class="wa-cluster wa-gap-s">)h"_html;
    // clang-format on
    if (client.Status == "active") {
      r << R"h(<wa-badge variant="success" pill>Active</wa-badge> )h"_html;
    } else {
      // The comparison is exact, so whatever is not "active" in lower case, an empty status
      // included, gets this neutral badge.
      r << R"h(<wa-badge variant="neutral" pill>Idle</wa-badge> )h"_html;
    }
    // clang-format off
    r << R"h(<wa-button size="s" variant="danger" appearance="plain"
               hx-post="/api/oauth/clients/)h"_html << client.ID << R"h(/revoke" hx-swap="none"
               data-failure="Couldn't revoke access">Revoke</wa-button>
           </div>
         </div>
       </div>)h"_html;
    // clang-format on
  };
}

// Holds oauth by reference until the render is over. The first div opened here stays open across
// all sections and the client list; the last "</div>", after the Cancel and Save row, closes it,
// so content added later belongs before that one.
kit::Component OAuthTab(const models::OAuthSettings& oauth) {
  return [&oauth](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-xl">
               <div class="wa-flank">)h"_html;
    // clang-format on
    sp::writeHeading(r, "OAuth Settings"_html, "Configure your identity provider settings"_html);
    // Ends only the flank around the heading; the outer stack stays open for the sections.
    r << "</div>"_html;

    // openSection leaves two divs open, the section and its row, with the label block already
    // closed. The control written next therefore lands in the row beside its label, and
    // closeSection must follow to end both. A section without its closeSection would swallow the
    // ones after it.
    sp::openSection(r, "Default Scopes"_html, "Permissions granted by default"_html);
    r << R"h(<div class="wa-stack wa-gap-s">)h"_html;
    // Enabled and Required are independent: the first ticks the box, the second locks it. A scope
    // with both set opens as "<wa-checkbox checked disabled>", one with neither as
    // "<wa-checkbox>". Each attribute brings its own leading space. With no scopes the stack is
    // simply empty.
    for (const auto& scope : oauth.DefaultScopes) {
      // clang-format off
      r << "<wa-checkbox"_html << (scope.Enabled ? " checked"_html : ""_html)
        << (scope.Required ? " disabled"_html : ""_html) << R"h(>
                 <div class="wa-stack wa-gap-0">
                   <span>)h"_html << scope.Name << R"h(</span> <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500)">)h"_html << scope.Description << R"h(</span>
                 </div>
               </wa-checkbox>)h"_html;
      // clang-format on
    }
    r << "</div>"_html;
    sp::closeSection(r);

    // The stored duration is matched as text against the option values, so "7d" shows "7 days". A
    // value outside the five listed ones matches no option; a new duration needs an option here
    // too.
    sp::openSection(r, "Session Duration"_html, "How long OAuth sessions remain valid"_html);
    // The form controls take the section headings beside them as their names.
    // clang-format off
    r << R"h(<wa-select value=")h"_html << oauth.SessionDuration << R"h(" label="Session Duration"
               class="wa-visually-hidden-label">
               <wa-option value="1h">1 hour</wa-option> <wa-option value="24h">24 hours</wa-option> <wa-option
                 value="7d">7 days</wa-option> <wa-option value="30d">30 days</wa-option> <wa-option
                 value="never">Never expire</wa-option>
             </wa-select>)h"_html;
    // clang-format on
    sp::closeSection(r);

    // Works like the select above: ConsentPrompt has to equal "always", "first" or "scope" for a
    // radio to be chosen.
    sp::openSection(r, "Consent Prompt"_html, "When to show permission dialogs"_html);
    // clang-format off
    r << R"h(<wa-radio-group value=")h"_html << oauth.ConsentPrompt << R"h(" label="Consent Prompt"
               class="wa-visually-hidden-label">
               <wa-radio value="always">Always prompt for consent</wa-radio> <wa-radio
                 value="first">Only on first connection</wa-radio> <wa-radio
                 value="scope">When new scopes requested</wa-radio>
             </wa-radio-group>)h"_html;
    // clang-format on
    sp::closeSection(r);

    // clang-format off
    r << R"h(<wa-divider></wa-divider>
             <div class="wa-stack wa-gap-m">
               <div class="wa-flank">
                 <span class="wa-heading-m">Authorized Clients</span> <wa-button size="s" variant="neutral"
                   appearance="outlined">View All</wa-button>
               </div>
               <div class="wa-stack wa-gap-s">)h"_html;
    // clang-format on
    for (const auto& client : oauth.Clients) r << AuthorizedClientCard(client);
    // clang-format off
    r << R"h(</div>
           </div>)h"_html << sp::kCancelSaveRow << "</div>"_html;
    // clang-format on
  };
}

// The rows share one endpoint, so the key in hx-vals is what tells their requests apart.
// Attributes for the switch have to come before sp::kSwitchLabelled, because that constant ends
// the opening tag; the title after it is the switch's label text.
kit::Component NotificationRow(const models::NotificationItem& item) {
  return [&item](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="notification-row">
               <div class="wa-stack wa-gap-0">
                 <span class="wa-heading-xs">)h"_html << item.Title << R"h(</span> <span class="wa-caption-s"
                   style="color: var(--wa-color-neutral-500)">)h"_html << item.Description << R"h(</span>
               </div>)h"_html;
    // clang-format on
    bool hasThreshold = item.Threshold > 0;
    // This test and the choice of closing tags at the end must agree. A threshold of 100 opens an
    // extra cluster around input and switch, so the row ends with two closing divs; 0 or a
    // negative value writes no input and no cluster, and one is enough.
    if (hasThreshold) {
      // The threshold input has no name: its value is never sent.
      // clang-format off
      r << R"h(<div class="wa-cluster wa-gap-s">
                 <wa-input type="number" value=")h"_html << itoa(item.Threshold) << R"h(" size="s" style="width: 100px"
                   label=")h"_html << item.Title << R"h( threshold" class="wa-visually-hidden-label">
                   <span slot="end">USD</span>
                 </wa-input> )h"_html;
      // clang-format on
    }
    // Posted on change: a click on the switch's label is forwarded to its
    // inner control, so a click trigger would post twice per toggle.
    // clang-format off
    r << "<wa-switch"_html << (item.Enabled ? " checked"_html : ""_html) << R"h( hx-post="/api/settings/notifications"
            hx-vals=")h"_html << kit::JSONAttrObject{{"key", item.Key}} << R"h(" hx-swap="none" hx-trigger="change"
            data-failure="Couldn't change this notification")h"_html << sp::kSwitchLabelled << item.Title
      << "</wa-switch>"_html << (hasThreshold ? "</div></div>"_html : "</div>"_html);
    // clang-format on
  };
}

// Everything is read from prefs at render time, so prefs must outlive the component.
kit::Component NotificationsTab(const models::NotificationPrefs& prefs) {
  return [&prefs](kit::Renderer& r) {
    // Pairs a card title with a pointer to its list, so the four vectors are walked in place
    // rather than copied.
    struct Group {
      kit::Html title;
      const std::vector<models::NotificationItem>* items;
    };
    // The array order is the order of the cards on the page. A further group needs only a line
    // here.
    const Group groups[] = {
        {"Security Alerts"_html, &prefs.SecurityAlerts},
        {"Transaction Notifications"_html, &prefs.Transactions},
        {"App Notifications"_html, &prefs.Apps},
        {"Marketing & Updates"_html, &prefs.Marketing},
    };
    r << R"h(<div class="wa-stack wa-gap-xl">)h"_html;
    sp::writeHeading(r, "Notification Preferences"_html,
                     "Choose how and when you receive notifications"_html);
    bool first = true;
    for (const auto& g : groups) {
      // Puts a space between neighbouring cards but none before the first: four groups give three
      // spaces.
      if (!first) r << " "_html;
      first = false;
      sp::openCard(r, g.title);
      r << R"h(<div class="wa-stack">)h"_html;
      // A group with no items still gets its card and heading, around an empty stack.
      for (const auto& item : *g.items) r << NotificationRow(item);
      r << "</div>"_html;
      sp::closeCard(r);
    }
    // clang-format off
    r << R"h(<div class="wa-cluster wa-gap-s" style="justify-content: flex-end">
               <wa-button variant="brand" hx-post="/api/settings/notifications" hx-swap="none"
                 data-failure="Couldn't save your preferences">Save Preferences</wa-button>
             </div>
           </div>)h"_html;
    // clang-format on
  };
}

}  // namespace views
