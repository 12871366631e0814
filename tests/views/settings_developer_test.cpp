/*
 * Checks the HTML of API key cards, webhook cards, the OAuth application card and the tab that
 * joins them. The tests start from the sample developer settings, usually copying one entry,
 * changing the fields in question and rendering it. The card tests fix the detailed markup, and
 * the tab test then uses freshly rendered cards as its expected fragments, so it mainly guards
 * their placement. Two rules run through the checks: a full key or client secret appears once, as
 * the value of a copy button, and hostile text leaves the structure of a card as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "views/settings.h"
#include "views/settings_test_util.h"

namespace {

using namespace settingstest;

class DeveloperTest : public FixedClockTest {
 protected:
  ScopedTZ tz{"UTC0"};
  // Built from the fixed kNow, so captions such as 2 hours ago stay the same whenever the tests
  // run. The tests index this data directly and need at least one key and two webhooks in it.
  models::DeveloperSettings dev = models::DefaultSettingsData(kNow).Developer;
};

TEST_F(DeveloperTest, KeyCardNameDateBadgeThenThePreviewAndItsButtons) {
  models::APIKey key = dev.APIKeys[0];
  // Replaces the sample's own date so that the expected caption can be written out.
  key.CreatedAt = localTime(2024, 5, 11);
  const std::string h = render(views::APIKeyCard(key));
  EXPECT_TRUE(inOrder(
      h, {R"h(<span class="wa-heading-xs">Production Key</span>)h", ">Created May 11, 2024</span>",
          R"h(<wa-badge variant="success" pill>Active</wa-badge>)h",
          R"h(<div class="api-key-display"><span>)h" + key.KeyPreview + "</span>",
          "<wa-copy-button ", R"h(<wa-icon name="eye" label="Reveal">)h",
          R"h(<wa-tooltip for="reveal-key-1">Reveal key</wa-tooltip></div></div>)h"}))
      << h;
  EXPECT_EQ(attrOfTag(h, "<wa-copy-button", "copy-label"), "Copy API key");
  // The tooltip attaches to the reveal button by an id made of the key's id.
  EXPECT_EQ(attrOfTag(h, R"h(<wa-button appearance="plain")h", "id"), "reveal-key-1");
}

TEST_F(DeveloperTest, TheFullKeyIsOnlyTheCopyValue) {
  for (const auto& key : dev.APIKeys) {
    std::string h = render(views::APIKeyCard(key));
    // A single occurrence in the card, together with the next check that finds it in the copy
    // button, means the key is absent from the visible text and the tooltip.
    EXPECT_EQ(count(h, key.KeyFull), 1u);
    EXPECT_EQ(attrOfTag(h, "<wa-copy-button", "value"), key.KeyFull);
    EXPECT_TRUE(contains(h, "<span>" + key.KeyPreview + "</span>"));
  }
}

TEST_F(DeveloperTest, EnvironmentBadge) {
  // The comparison is exact and Test Mode is the fallback: Live with a capital and the unknown
  // staging both get the neutral badge, so only live is shown as Active.
  const std::pair<const char*, const char*> cases[] = {
      {"live", R"h(<wa-badge variant="success" pill>Active</wa-badge>)h"},
      {"test", R"h(<wa-badge variant="neutral" pill>Test Mode</wa-badge>)h"},
      {"Live", R"h(<wa-badge variant="neutral" pill>Test Mode</wa-badge>)h"},
      {"staging", R"h(<wa-badge variant="neutral" pill>Test Mode</wa-badge>)h"},
  };
  for (const auto& [env, want] : cases) {
    models::APIKey key = dev.APIKeys[0];
    key.Environment = env;
    EXPECT_TRUE(contains(render(views::APIKeyCard(key)), want)) << env;
  }
}

TEST_F(DeveloperTest, SampleWebhooks) {
  const std::string h = render(views::WebhookCard(dev.Webhooks[0]));
  EXPECT_TRUE(h.starts_with(R"h(<div class="webhook-item">)h")) << h;
  // The menu: edit, a test event, the logs, then deleting after a divider.
  EXPECT_TRUE(inOrder(
      h,
      {R"h(<span class="wa-heading-xs">)h" + dev.Webhooks[0].URL +
           R"h(</span> <wa-badge variant="success" pill>Active</wa-badge>)h",
       R"h(<span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">All events - Last triggered 2 hours ago</span>)h",
       R"h(label="Options")h", "</wa-icon> Edit</wa-dropdown-item>",
       R"h(<wa-dropdown-item hx-post="/api/webhooks/wh-1/test")h",
       "</wa-icon> Send Test</wa-dropdown-item>", "</wa-icon> View Logs</wa-dropdown-item>",
       "<wa-divider></wa-divider>",
       R"h(<wa-dropdown-item style="color: var(--wa-color-danger)" hx-delete="/api/webhooks/wh-1")h",
       "</wa-icon> Delete</wa-dropdown-item></wa-dropdown></div></div>"}))
      << h;
  // The value none tells htmx to leave the page as it is when the response arrives, so sending a
  // test event does not alter the card.
  EXPECT_EQ(attrOfTag(h, "hx-post", "hx-swap"), "none");
  EXPECT_EQ(attrOfTag(h, "hx-post", "data-failure"), "Couldn't send the test event");
  // The card's opening tag has no id, so the request finds the row to delete as the nearest
  // enclosing .webhook-item instead of by an id selector.
  expectRemoveRequest(h, "/api/webhooks/wh-1", "closest .webhook-item",
                      "Couldn't delete this webhook");
  // Send Test has hx-post and hx-swap, and Delete has hx-delete, hx-target and hx-swap, which
  // makes five. Edit and View Logs therefore carry no request.
  EXPECT_EQ(count(h, "hx-"), 5u);
  // The second sample webhook covers the other look: a warning badge, a caption in the danger
  // colour, and failures reported in place of the last trigger.
  std::string failing = render(views::WebhookCard(dev.Webhooks[1]));
  EXPECT_TRUE(contains(failing, R"h(<wa-badge variant="warning" pill>Failing</wa-badge>)h"));
  EXPECT_TRUE(contains(failing,
                       R"h(<span class="wa-caption-xs" style="color: var(--wa-color-danger)">)h"
                       R"h(transaction.* events - 3 failures in last hour</span>)h"));
}

TEST_F(DeveloperTest, WebhookStatusAndEvents) {
  struct Case {
    const char* status;
    std::vector<std::string> events;
    int64_t failures;
    const char* badge;
    const char* caption;
  };
  // Only the exact status active earns the Active badge, so paused and Active with a capital both
  // show Failing. The badge does not settle the caption: paused with zero failures still shows the
  // last trigger. A lone * reads as All events, but beside a second pattern it is listed as it
  // stands, joined by a comma.
  const Case cases[] = {
      {"paused", {"*"}, 0, "Failing", ">All events - Last triggered 1 hour ago</span>"},
      {"failing", {"*"}, 1, "Failing", ">All events - 1 failures in last hour</span>"},
      {"Active", {"*"}, 0, "Failing", ">All events - Last triggered 1 hour ago</span>"},
      {"active",
       {"*", "transaction.*"},
       0,
       "Active",
       ">*, transaction.* events - Last triggered 1 hour ago</span>"},
  };
  for (const auto& c : cases) {
    models::Webhook wh = dev.Webhooks[0];
    wh.Status = c.status;
    wh.Events = c.events;
    wh.FailureCount = c.failures;
    // One hour before the fixed clock, which the caption turns into 1 hour ago.
    wh.LastTriggered = kNow - hours(1);
    std::string h = render(views::WebhookCard(wh));
    EXPECT_TRUE(contains(h, std::string(" pill>") + c.badge + "</wa-badge>")) << c.status;
    EXPECT_TRUE(contains(h, c.caption)) << c.status;
  }
}

TEST_F(DeveloperTest, OAuthApplicationCard) {
  std::string h = render(views::OAuthAppConfigCard(dev.OAuthApp));
  // The client ID is not hidden: the same text is shown and copied, unlike the secret further
  // down.
  EXPECT_TRUE(contains(
      h, R"h(<code style="font-family: var(--wa-font-mono); font-size: var(--wa-font-size-s)">)h"
         R"h(teyo_client_a1b2c3d4e5f6</code> <wa-copy-button value="teyo_client_a1b2c3d4e5f6")h"
         R"h( copy-label="Copy client ID"></wa-copy-button>)h"));
  // One input for each redirect URI in the sample. The second one is then checked in full, and its
  // label shows that numbering starts at 1.
  EXPECT_EQ(count(h, R"h(<wa-input value=")h"), 2u);
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-input value="http://localhost:3000/auth/callback" placeholder="https://example.com/callback")h"
      R"h( label="Redirect URI 2" class="wa-visually-hidden-label">)h"
      R"h(<wa-button appearance="plain" slot="end"><wa-icon name="trash" label="Remove"></wa-icon></wa-button>)h"
      R"h(</wa-input> )h"));
  // The secret is a fixed run of bullets whatever its length.
  const std::string bullets =
      "<code style=\"font-family: var(--wa-font-mono); font-size: var(--wa-font-size-s)\">"
      "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"
      "\u2022"
      "</code>";
  // The lengths run from three characters to a hundred. The short secret must be text that occurs
  // nowhere else in the card, or the count of one below would fail for an unrelated reason.
  for (const std::string& secret :
       {std::string("zq9"), std::string("teyo_secret_h4n8c2j7e5b1f6d3g0"), std::string(100, 'z')}) {
    models::OAuthAppConfig c = dev.OAuthApp;
    c.ClientSecret = secret;
    std::string card = render(views::OAuthAppConfigCard(c));
    // The fragment includes the opening and closing code tags, so a longer or shorter run of
    // bullets would not match.
    EXPECT_TRUE(contains(card, bullets));
    EXPECT_EQ(count(card, secret), 1u);
    EXPECT_TRUE(
        contains(card, R"h(<wa-copy-button value=")h" + secret +
                           R"h(" copy-label="Copy client secret"></wa-copy-button>)h"
                           R"h( <wa-button size="s" appearance="plain">Regenerate</wa-button>)h"));
  }
  // Without URIs the Add URI button follows the heading directly and the card closes after it,
  // with no empty row or placeholder between.
  models::OAuthAppConfig none = dev.OAuthApp;
  none.RedirectURIs.clear();
  EXPECT_TRUE(contains(
      render(views::OAuthAppConfigCard(none)),
      R"h(<span class="wa-heading-xs">Redirect URIs</span> <wa-button size="s" appearance="plain">)h"
      R"h(<wa-icon slot="start" name="plus"></wa-icon> Add URI</wa-button></div></div></wa-card>)h"));
}

// Each list's opening tag and its first rendered card form one fragment, so nothing may come
// between them and the sample order has to be kept.
TEST_F(DeveloperTest, TabInOrder) {
  std::string h = render(views::DeveloperTab(dev));
  EXPECT_TRUE(h.starts_with(R"h(<div class="wa-stack wa-gap-xl">)h")) << h;
  // The heading, the keys, the webhooks, then the application.
  EXPECT_TRUE(inOrder(
      h,
      {R"h(<span class="wa-heading-m">Developer Settings</span>)h",
       ">API access and integration options</span>",
       R"h(<wa-card><div slot="header" class="wa-flank"><span class="wa-heading-s">API Keys</span>)h",
       R"h(id="generate-key-btn"><wa-icon slot="start" name="plus"></wa-icon> Generate Key</wa-button>)h",
       R"h(<div class="wa-stack wa-gap-m" id="api-keys-list">)h" +
           render(views::APIKeyCard(dev.APIKeys[0])),
       R"h(<span class="wa-heading-s">Webhooks</span>)h",
       R"h(id="add-webhook-btn"><wa-icon slot="start" name="plus"></wa-icon> Add Endpoint</wa-button>)h",
       R"h(<div class="wa-stack wa-gap-m" id="webhooks-list">)h" +
           render(views::WebhookCard(dev.Webhooks[0])),
       R"h(<span slot="header" class="wa-heading-s">OAuth Application</span>)h"}))
      << h;
  // Of the three developer switches only Test mode is on in the sample.
  EXPECT_TRUE(contains(
      h,
      R"h(Log detailed API requests and responses</span></div><wa-switch class="wa-visually-hidden-label">)h"
      R"h(Enable debug logging</wa-switch>)h"));
  // The word checked comes before class when a switch is on. An off switch has class right after
  // the tag name, so these full fragments tell the two states apart.
  EXPECT_TRUE(contains(
      h, R"h(Use testnet for all transactions</span></div>)h"
         R"h(<wa-switch checked class="wa-visually-hidden-label">Test mode</wa-switch>)h"));
  EXPECT_TRUE(contains(
      h, R"h(Display JSON in UI for debugging</span></div>)h"
         R"h(<wa-switch class="wa-visually-hidden-label">Show raw responses</wa-switch>)h"));
  EXPECT_TRUE(contains(
      h,
      R"h(</wa-card> <wa-callout variant="neutral"><wa-icon slot="icon" name="book"></wa-icon>)h"
      R"h(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-xs">API Documentation</span>)h"
      R"h( <span class="wa-caption-s">View our <a href="#" style="color: var(--wa-color-primary)">API reference</a>)h"
      R"h( and  <a href="#" style="color: var(--wa-color-primary)">integration guides</a> to get started.</span>)h"
      R"h(</div></wa-callout>)h"));
  // Both buttons are spelled out whole, so giving either one an id or a request attribute fails
  // here.
  EXPECT_TRUE(h.ends_with(
      R"h(<wa-button variant="neutral" appearance="outlined">Cancel</wa-button> <wa-button variant="brand">)h"
      R"h(Save Changes</wa-button></div></div>)h"));
  // Requests: each webhook's Send Test and Delete, nothing else.
  EXPECT_EQ(count(h, "hx-post="), 2u);
  EXPECT_EQ(count(h, "hx-delete="), 2u);
}

TEST_F(DeveloperTest, HostileWebhookAndKeyStayText) {
  // The failing webhook is used so that the hostile event name passes through the danger caption.
  models::Webhook wh = dev.Webhooks[1];
  wh.ID = wh.URL = kHostile;
  // Still a single pattern, as in the sample, so any difference in shape can only come from the
  // text itself.
  wh.Events = {kHostile};
  std::string h = render(views::WebhookCard(wh));
  EXPECT_EQ(markupShape(h), markupShape(render(views::WebhookCard(dev.Webhooks[1]))));
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "hx-delete", "hx-delete")), "/api/webhooks/" + kHostile);
  models::APIKey key = dev.APIKeys[0];
  key.KeyFull = key.KeyPreview = key.Name = kHostile;
  h = render(views::APIKeyCard(key));
  EXPECT_EQ(markupShape(h), markupShape(render(views::APIKeyCard(dev.APIKeys[0]))));
  // The copied text has to equal the key character for character once the browser has decoded the
  // attribute.
  EXPECT_EQ(unescapeHTML(*attrOfTag(h, "<wa-copy-button", "value")), kHostile);
}

}  // namespace
