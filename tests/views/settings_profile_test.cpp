/*
 * Renders the profile tab from a sample profile and compares its sections, fields and buttons with
 * literal markup. Tests go through html(), which renders the fixture's profile as it is at that
 * moment, so a field has to be changed before the call that should show it. The names starting
 * with "profile-" tie the fields to the Save button, whose selector gathers them by that prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "views/settings.h"
#include "views/settings_test_util.h"

namespace {

using namespace settingstest;

class ProfileTabTest : public ::testing::Test {
 protected:
  models::ProfileSettings profile = models::DefaultSettingsData(kNow).Profile;
  std::string html() { return render(views::ProfileTab(profile)); }
};

TEST_F(ProfileTabTest, SampleProfile) {
  std::string h = html();
  // Searching backwards from position 0 can match only at 0, so this is a test for the beginning
  // of the string.
  EXPECT_EQ(h.rfind(R"h(<div class="wa-stack wa-gap-xl"><div class="form-section">)h", 0), 0u);
  EXPECT_TRUE(contains(
      h,
      R"h(<div class="avatar-upload">)h"
      R"h(<wa-avatar initials="RQ" style="background: linear-gradient(135deg, #17c2ff, #0090ff)")h"
      R"h( label="Avatar: RQ"></wa-avatar>)h"));
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-input name="profile-display-name" value="Robin Quade" placeholder="Enter display name")h"
      R"h( label="Display Name" class="wa-visually-hidden-label"></wa-input>)h"));
  // The @ sits in the input's start slot and not in its value, so the field holds "robinquade"
  // alone.
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-input name="profile-username" value="robinquade" placeholder="Enter username" label="Username")h"
      R"h( class="wa-visually-hidden-label"><span slot="start">)h"
      R"h(@</span></wa-input>)h"));
  // The text is in the value attribute, unlike a native textarea, which keeps it as content
  // between its tags.
  EXPECT_TRUE(contains(
      h,
      R"h(<wa-textarea name="profile-bio" rows="3" placeholder="Tell us about yourself..." value="Web3 enthusiast )h"
      R"h(and DeFi explorer. Building on Teyo." label="Bio" class="wa-visually-hidden-label"></wa-textarea>)h"));
  // Only the scheme is pinned, so the sample's site may change as long as it stays https.
  EXPECT_TRUE(contains(h, R"h(<wa-input type="url" name="profile-website" value="https://)h"));
  for (const char* social : {"twitter", "github", "discord"}) {
    // The attribute must be there and empty: a missing one gives an empty optional, which does not
    // equal "".
    EXPECT_EQ(attrOfTag(h, std::string("name=\"profile-") + social + "\"", "value"), "") << social;
  }
  EXPECT_TRUE(contains(h, R"h(<wa-radio-group name="profile-visibility" value="public")h"
                          R"h( label="Profile Visibility" class="wa-visually-hidden-label">)h"));
  // Save collects every "profile-" field; Cancel sends nothing.
  EXPECT_TRUE(contains(
      h,
      R"h(<div class="wa-cluster wa-gap-s" style="justify-content: flex-end">)h"
      R"h(<wa-button variant="neutral" appearance="outlined">Cancel</wa-button>)h"
      R"h( <wa-button variant="brand" hx-post="/api/settings/profile" hx-include="[name^='profile-']")h"
      R"h( data-failure="Couldn't save your changes">)h"
      R"h(Save Changes</wa-button></div></div>)h"));
  // Save alone accounts for both: hx-post and hx-include.
  EXPECT_EQ(count(h, "hx-"), 2u);
  // Four text fields (display name, username, bio, website), three social fields and the
  // visibility group make 8. The selector in hx-include is not counted, since it is written with
  // ^= and single quotes.
  EXPECT_EQ(count(h, R"h(name="profile-)h"), 8u);
  EXPECT_EQ(count(h, "<wa-radio value="), 3u);
}

TEST_F(ProfileTabTest, SevenSectionsWithTheirHeadings) {
  std::string h = html();
  EXPECT_EQ(
      count(h, R"h(<div class="form-section"><div class="form-row"><div class="form-label">)h"),
      7u);
  // Heading and description of each section, in page order; the loop below depends on that order.
  const char* sections[][2] = {
      {"Avatar", "Your public profile image"},
      {"Display Name", "Shown on your public profile"},
      {"Username", "Your unique identifier"},
      {"Bio", "Brief description for your profile"},
      {"Website", "Your personal or project website"},
      {"Social Links", "Connect your social accounts"},
      {"Profile Visibility", "Control who can see your profile"},
  };
  std::size_t at = 0;
  for (const auto& s : sections) {
    std::string label =
        std::string(R"h(<span class="wa-heading-s">)h") + s[0] +
        R"h(</span>)h"
        R"h(<p class="wa-caption-s" style="color: var(--wa-color-neutral-500); margin: var(--wa-space-2xs) 0 0">)h" +
        s[1] + "</p></div>";
    // Starting from the previous match makes this a check of order too: a section that moved above
    // its predecessor is not found.
    std::size_t found = h.find(label, at);
    // Has to stop the test: with npos as the next starting point, every later section would be
    // reported missing as well.
    ASSERT_NE(found, std::string::npos) << s[0];
    at = found;
  }
}

TEST_F(ProfileTabTest, VisibilityRadiosInOrder) {
  // No radio is marked as chosen; the group's value names the choice, so these values must be the
  // strings that the profile stores.
  EXPECT_TRUE(contains(
      html(),
      R"h(<wa-radio value="public"><div class="wa-stack wa-gap-0"><span>Public</span>)h"
      R"h( <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Anyone can view your profile</span></div></wa-radio> <wa-radio value="connections">)h"
      R"h(<div class="wa-stack wa-gap-0"><span>Connections Only</span>)h"
      R"h( <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Only connected apps and users</span></div></wa-radio> <wa-radio value="private">)h"
      R"h(<div class="wa-stack wa-gap-0"><span>Private</span>)h"
      R"h( <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500)">)h"
      R"h(Only you can see your profile</span></div></wa-radio></wa-radio-group>)h"));
}

TEST_F(ProfileTabTest, SocialInputsCarryBrandIcons) {
  // The field is still named "profile-twitter" although label and icon say X. The name is what
  // Save submits, so changing it changes the request and not just the look.
  EXPECT_TRUE(contains(
      html(),
      R"h(<div class="wa-stack wa-gap-m"><wa-input name="profile-twitter" value="" placeholder="x.com/username")h"
      R"h( label="X (Twitter)" class="wa-visually-hidden-label">)h"
      R"h(<wa-icon slot="start" name="x-twitter" family="brands" variant="brand"></wa-icon></wa-input>)h"
      R"h( <wa-input name="profile-github" value="" placeholder="github.com/username" label="GitHub")h"
      R"h( class="wa-visually-hidden-label">)h"
      R"h(<wa-icon slot="start" name="github" family="brands" variant="brand"></wa-icon></wa-input>)h"
      R"h( <wa-input name="profile-discord" value="" placeholder="discord.gg/invite" label="Discord")h"
      R"h( class="wa-visually-hidden-label">)h"
      R"h(<wa-icon slot="start" name="discord" family="brands" variant="brand"></wa-icon></wa-input></div>)h"));
}

TEST_F(ProfileTabTest, FieldsStayInsideTheirAttributes) {
  // The first quote would end the value attribute if it were written raw, and the rest would
  // become an attribute and an element.
  profile.DisplayName = R"h(" onmouseover="alert(1)" <b>)h";
  std::string h = html();
  // attrOfTag does not decode entities, so the expected text is the escaped form, with &#34; for
  // each quote.
  EXPECT_EQ(attrOfTag(h, R"h(name="profile-display-name")h", "value"),
            "&#34; onmouseover=&#34;alert(1)&#34; &lt;b&gt;");
  // Covers the whole tab, so it also holds for any other place that shows the display name.
  EXPECT_FALSE(contains(h, "<b>"));
}

TEST_F(ProfileTabTest, UnknownVisibilityIsStillTheGroupValue) {
  // None of the three radios has this value. It is written out unchanged rather than replaced by a
  // default, so no radio matches it.
  profile.Visibility = "friends";
  EXPECT_TRUE(contains(html(), R"h(<wa-radio-group name="profile-visibility" value="friends" )h"));
}

TEST_F(ProfileTabTest, AvatarURLChangesNothing) {
  // Taken before the change, since html() renders anew each time. The avatar is drawn from the
  // initials whether or not a URL is set.
  std::string before = html();
  profile.AvatarURL = "https://example.com/me.png";
  EXPECT_EQ(html(), before);
}

}  // namespace
