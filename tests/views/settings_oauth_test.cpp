/*
 * Renders the OAuth and notification tabs, or a single card or row of them, to strings and
 * searches those strings for literal markup. The fixtures hold sample data or one hand-built row;
 * a test copies the part it wants to vary, changes a field and renders the smallest view that
 * shows it. Long literals pin attribute order and spacing, attrOfTag reads one attribute as it
 * stands in the markup, and count fixes how often a piece occurs. The counts follow the sample
 * data, so a change to that data needs the matching change here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "views/settings.h"
#include "views/settings_test_util.h"

namespace {

using namespace settingstest;

class OAuthTabTest : public ::testing::Test {
 protected:
  // Built from the constant kNow, not from the running clock, and anew for each test, so a test
  // may alter it without touching another.
  models::SettingsData data = models::DefaultSettingsData(kNow);
};

TEST_F(OAuthTabTest, SampleScopesChoicesAndClients) {
  std::string h = render(views::OAuthTab(data.OAuth));
  // In the sample, openid is enabled and required, which gives checked and disabled together. The
  // profile scope is enabled but optional, so it is checked and can still be switched off.
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-checkbox checked disabled><div class="wa-stack wa-gap-0"><span>openid</span>)h"
      R"h( <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Basic identity information (required)</span></div></wa-checkbox><wa-checkbox checked>)h"
      R"h(<div class="wa-stack wa-gap-0"><span>profile</span>)h"));
  // The tag closes right after its name, so a scope that is neither enabled nor required carries
  // no attribute at all.
  EXPECT_TRUE(contains(h, "<wa-checkbox><div class=\"wa-stack wa-gap-0\"><span>email</span>"));
  EXPECT_TRUE(
      contains(h, "<wa-checkbox><div class=\"wa-stack wa-gap-0\"><span>wallet:read</span>"));
  // The current choice sits on the select as value="7d"; no option is marked. Adjacent literals
  // join into one string, so the space at the start of a piece is part of the expected markup.
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-select value="7d" label="Session Duration" class="wa-visually-hidden-label">)h"
      R"h(<wa-option value="1h">1 hour</wa-option> <wa-option value="24h">)h"
      R"h(24 hours</wa-option> <wa-option value="7d">7 days</wa-option> <wa-option value="30d">30 days</wa-option>)h"
      R"h( <wa-option value="never">Never expire</wa-option></wa-select>)h"));
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-radio-group value="first" label="Consent Prompt" class="wa-visually-hidden-label">)h"
      R"h(<wa-radio value="always">Always prompt for consent</wa-radio>)h"
      R"h( <wa-radio value="first">Only on first connection</wa-radio> <wa-radio value="scope">)h"
      R"h(When new scopes requested</wa-radio></wa-radio-group>)h"));
  // The sample has two clients, one of each status, so the two badge counts below add up to the
  // cards: 1 + 1 = 2.
  EXPECT_EQ(count(h, R"h(<div class="oauth-client-card">)h"), 2u);
  EXPECT_EQ(count(h, R"h(<wa-badge variant="success" pill>Active</wa-badge>)h"), 1u);
  EXPECT_EQ(count(h, R"h(<wa-badge variant="neutral" pill>Idle</wa-badge>)h"), 1u);
  // The second card is checked so that the path is seen to come from each client's own id. Every
  // button has hx-post and hx-swap, hence 2 buttons x 2 attributes = 4 in the count that follows.
  EXPECT_TRUE(contains(h, R"h(hx-post="/api/oauth/clients/client-2/revoke" hx-swap="none")h"
                          R"h( data-failure="Couldn't revoke access">Revoke</wa-button>)h"));
  // Only the two Revoke buttons send anything.
  EXPECT_EQ(count(h, "hx-"), 4u);
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-divider></wa-divider><div class="wa-stack wa-gap-m"><div class="wa-flank"><span class="wa-heading-m">)h"
      R"h(Authorized Clients</span> <wa-button size="s" variant="neutral" appearance="outlined">)h"
      R"h(View All</wa-button></div><div class="wa-stack wa-gap-s"><div class="oauth-client-card">)h"));
  // Matching at the end also shows that nothing follows the buttons, and that neither Cancel nor
  // Save carries a request attribute here.
  EXPECT_TRUE(h.ends_with(
      R"h(</div></div><div class="wa-cluster wa-gap-s" style="justify-content: flex-end">)h"
      R"h(<wa-button variant="neutral" appearance="outlined">Cancel</wa-button> <wa-button variant="brand">)h"
      R"h(Save Changes</wa-button></div></div>)h"));
}

TEST_F(OAuthTabTest, RequiredButNotEnabledIsDisabledAndUnchecked) {
  models::OAuthSettings o = data.OAuth;
  // The last two values are enabled and required. Replacing the whole list leaves one scope, so
  // the match below cannot come from another row.
  o.DefaultScopes = {{"openid", "Basic", false, true}};
  EXPECT_TRUE(contains(render(views::OAuthTab(o)), "<wa-checkbox disabled><div"));
}

TEST_F(OAuthTabTest, ClientCardWithItsStatusAndRevokeRequest) {
  const models::AuthorizedClient& client = data.OAuth.Clients[0];
  const std::string h = render(views::AuthorizedClientCard(client));
  EXPECT_TRUE(h.starts_with(R"h(<div class="oauth-client-card">)h")) << h;
  EXPECT_EQ(attrOfTag(h, "<wa-avatar", "initials"), "U");
  EXPECT_EQ(attrOfTag(h, "<wa-avatar", "style"),
            "--size: 40px; background: linear-gradient(135deg, #ff007a, #ff5ca0);");
  // The pieces may have other text between them: the request attributes stand between
  // appearance="plain" and the closing ">Revoke". The domain is put in raw, which works while it
  // holds no character that HTML escapes.
  EXPECT_TRUE(
      inOrder(h, {R"h(<span class="wa-heading-s">Uniswap</span>)h", ">" + client.Domain + "</span>",
                  R"h(<wa-badge variant="success" pill>Active</wa-badge>)h",
                  R"h(<wa-button size="s" variant="danger" appearance="plain" )h",
                  ">Revoke</wa-button></div></div></div>"}))
      << h;
  // Revoking sends the client's id and leaves the card as it is.
  EXPECT_EQ(attrOfTag(h, "hx-post", "hx-post"), "/api/oauth/clients/client-1/revoke");
  EXPECT_EQ(attrOfTag(h, "hx-post", "hx-swap"), "none");
  EXPECT_EQ(attrOfTag(h, "hx-post", "data-failure"), "Couldn't revoke access");
  // One button gives hx-post and hx-swap; data-failure does not contain "hx-" and is not counted.
  EXPECT_EQ(count(h, "hx-"), 2u);
}

TEST_F(OAuthTabTest, AnyStatusButActiveIsIdle) {
  // Each value misses the exact text "active" in its own way: another case, another word, nothing,
  // a trailing space. The comparison must neither trim nor fold case.
  for (const char* status : {"Active", "idle", "", "active ", "revoked"}) {
    models::AuthorizedClient c = data.OAuth.Clients[0];
    c.Status = status;
    std::string h = render(views::AuthorizedClientCard(c));
    EXPECT_TRUE(contains(h, R"h(<wa-badge variant="neutral" pill>Idle</wa-badge> )h")) << status;
    EXPECT_FALSE(contains(h, ">Active<")) << status;
  }
}

class NotificationsTest : public ::testing::Test {
 protected:
  // The values are key, title, description, enabled and threshold. With threshold 0 the row has no
  // number input, so a test that wants one has to set it.
  models::NotificationItem item{"tx.incoming", "Incoming transfers",
                                "When you receive tokens or NFTs", true, 0};
};

TEST_F(NotificationsTest, RowSwitchPostsItsKeyOnChange) {
  for (bool enabled : {true, false}) {
    models::NotificationItem n = item;
    n.Enabled = enabled;
    const std::string h = render(views::NotificationRow(n));
    SCOPED_TRACE(h);
    // Only "checked " may differ between the two passes. When the row is off, hx-post must follow
    // the tag name directly, so a stray attribute there fails.
    EXPECT_TRUE(inOrder(
        h, {R"h(<div class="notification-row"><div class="wa-stack wa-gap-0">)h",
            R"h(<span class="wa-heading-xs">Incoming transfers</span>)h",
            ">When you receive tokens or NFTs</span></div>",
            std::string("<wa-switch ") + (enabled ? "checked " : "") + "hx-post=",
            R"h( class="wa-visually-hidden-label">Incoming transfers</wa-switch></div>)h"}));
    EXPECT_TRUE(h.ends_with("</wa-switch></div>"));
    EXPECT_EQ(attrOfTag(h, "<wa-switch", "hx-post"), "/api/settings/notifications");
    // The value is JSON first and HTML second: {"key":"tx.incoming"} with each quote written as
    // &#34;, so it can stand inside a double-quoted attribute.
    EXPECT_EQ(attrOfTag(h, "<wa-switch", "hx-vals"), "{&#34;key&#34;:&#34;tx.incoming&#34;}");
    EXPECT_EQ(attrOfTag(h, "<wa-switch", "hx-swap"), "none");
    // For elements other than forms and native form fields htmx sends on click, so the switch has
    // to name change itself.
    EXPECT_EQ(attrOfTag(h, "<wa-switch", "hx-trigger"), "change");
    EXPECT_EQ(attrOfTag(h, "<wa-switch", "data-failure"), "Couldn't change this notification");
    EXPECT_FALSE(contains(h, "wa-input"));
  }
}

TEST_F(NotificationsTest, ThresholdInputOnlyAboveZero) {
  struct Case {
    int64_t threshold;
    bool input;
  };
  // 1 and 0 are the two sides of the limit; -5 shows that a negative threshold counts as none
  // rather than as a value to show.
  for (const Case c : {Case{1000, true}, Case{1, true}, Case{0, false}, Case{-5, false}}) {
    models::NotificationItem n = item;
    n.Threshold = c.threshold;
    // Switched off so that "checked " does not come between the tag name and hx-post in the
    // fragments below.
    n.Enabled = false;
    std::string h = render(views::NotificationRow(n));
    if (c.input) {
      EXPECT_TRUE(contains(
          h,
          R"h(</div><div class="wa-cluster wa-gap-s"><wa-input type="number" value=")h" +
              views::itoa(c.threshold) +
              R"h(" size="s" style="width: 100px" label="Incoming transfers threshold")h"
              R"h( class="wa-visually-hidden-label"><span slot="end">USD</span></wa-input> <wa-switch hx-post)h"))
          << c.threshold;
      // With an input, a cluster wraps input and switch, so two divs close here: the cluster and
      // the row. Without one, the switch follows the text block directly.
      EXPECT_TRUE(contains(h, "</wa-switch></div></div>"));
    } else {
      EXPECT_FALSE(contains(h, "wa-input")) << c.threshold;
      EXPECT_TRUE(contains(h, "</div><wa-switch hx-post"));
    }
  }
}

TEST_F(NotificationsTest, KeyWithQuotesAndBackslashesIsValidJSON) {
  for (const char* key : {R"h(a"b)h", R"h(a\b)h", "tab\there", "line\u2028sep", "</script>"}) {
    models::NotificationItem n = item;
    n.Key = key;
    auto vals = attrOfTag(render(views::NotificationRow(n)), "<wa-switch", "hx-vals");
    // Stops the test here, because the next lines dereference the optional.
    ASSERT_TRUE(vals.has_value()) << key;
    // Undoes the two escapings in reverse order, HTML and then JSON, so the test holds whichever
    // JSON escapes the view picks. nlohmann builds an object from a list of pairs that start with
    // a string, so the expected value is {"key": key}.
    EXPECT_EQ(nlohmann::json::parse(unescapeHTML(*vals)), nlohmann::json({{"key", key}})) << key;
    EXPECT_FALSE(contains(*vals, "<")) << key;
  }
}

TEST(NotificationsTab, FourCardsAndSaveEvenWhenEmpty) {
  models::NotificationPrefs empty;
  const std::string h = render(views::NotificationsTab(empty));
  EXPECT_TRUE(h.starts_with(R"h(<div class="wa-stack wa-gap-xl">)h")) << h;
  // The title goes in as it is, so "Marketing & Updates" is expected with a bare ampersand, unlike
  // text that comes from the data.
  const auto emptyCard = [](const char* title) {
    return std::string(R"h(<wa-card><span slot="header" class="wa-heading-s">)h") + title +
           R"h(</span><div class="wa-stack"></div></wa-card>)h";
  };
  EXPECT_TRUE(inOrder(h, {">Notification Preferences</span>",
                          ">Choose how and when you receive notifications</span>",
                          emptyCard("Security Alerts"), emptyCard("Transaction Notifications"),
                          emptyCard("App Notifications"), emptyCard("Marketing & Updates")}))
      << h;
  EXPECT_EQ(count(h, "<wa-card>"), 4u);
  // Saving sends the whole form and leaves the page as it is.
  EXPECT_TRUE(h.ends_with(">Save Preferences</wa-button></div></div>")) << h;
  EXPECT_EQ(attrOfTag(h, R"h(<wa-button variant="brand")h", "hx-post"),
            "/api/settings/notifications");
  EXPECT_EQ(attrOfTag(h, R"h(<wa-button variant="brand")h", "hx-swap"), "none");
  EXPECT_EQ(attrOfTag(h, R"h(<wa-button variant="brand")h", "data-failure"),
            "Couldn't save your preferences");
}

TEST(NotificationsTab, SampleRowsInTheirCards) {
  models::NotificationPrefs p = models::DefaultSettingsData(kNow).Notifications;
  std::string h = render(views::NotificationsTab(p));
  EXPECT_EQ(count(h, R"h(<div class="notification-row">)h"), 12u);
  EXPECT_EQ(count(h, R"h(hx-trigger="change")h"), 12u);
  // Of the twelve sample rows one has a threshold above zero, 1000, and so shows an input.
  EXPECT_EQ(count(h, "<wa-input"), 1u);
  EXPECT_TRUE(contains(h, R"h(value="1000")h"));
  // Nine rows are on, which leaves three whose switch has no checked attribute.
  EXPECT_EQ(count(h, "<wa-switch checked"), 9u);
  // Rows stay in their group: the last security row precedes the transactions card.
  EXPECT_LT(h.find("security.password"), h.find("Transaction Notifications"));
  // A missing text gives npos, the largest size_t, so the comparison fails if its left side is not
  // on the page.
  EXPECT_LT(h.find("Transaction Notifications"), h.find("tx.incoming"));
  EXPECT_LT(h.find("marketing.newsletter"), h.find("Save Preferences"));
}

}  // namespace
