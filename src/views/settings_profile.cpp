// The Profile tab: the public profile form and its Save request.
#include "views/settings.h"
#include "views/settings_parts.h"

namespace views {

using settings_parts::closeSection;
using settings_parts::openSection;

// Keeps a reference to profile, which must live until the component has been rendered. The
// sections are written in page order inside one stack, which the closing markup of the button row
// ends. What Save sends is decided by names alone: its hx-include selector takes the elements
// whose name starts with "profile-". A new field without that prefix would show but not be posted,
// and since the selector searches the whole document, a control elsewhere on the page with such a
// name would be posted too.
kit::Component ProfileTab(const models::ProfileSettings& profile) {
  return [&profile](kit::Renderer& r) {
    // AvatarURL is not shown: the avatar always draws the initials.
    r << R"h(<div class="wa-stack wa-gap-xl">)h"_html;
    // The initials are written twice, once to be drawn and once in the label, which gives screen
    // readers a name for the picture. As in the other sections, openSection leaves the form row
    // open for the control and closeSection ends it, so the two calls must stay paired.
    openSection(r, "Avatar"_html, "Your public profile image"_html);
    // clang-format off
    r << R"h(<div class="avatar-upload">
               <wa-avatar initials=")h"_html << profile.Initials << R"h("
                 style="background: linear-gradient(135deg, #17c2ff, #0090ff)"
                 label="Avatar: )h"_html << profile.Initials << R"h("></wa-avatar>
               <div class="wa-stack wa-gap-s">
                 <div class="wa-cluster wa-gap-s">
                   <wa-button size="s" variant="neutral" appearance="outlined">
                     <wa-icon slot="start" name="upload"></wa-icon> Upload
                   </wa-button> <wa-button size="s" variant="neutral" appearance="plain">Remove</wa-button>
                 </div>
                 <span class="wa-caption-xs"
                   style="color: var(--wa-color-neutral-500)">JPG, PNG or GIF. Max 2MB.</span>
               </div>
             </div>)h"_html;
    // clang-format on
    closeSection(r);

    // The name attribute is the key under which the value is posted. The label repeats the section
    // heading but is hidden visually, so that the input has a name of its own for screen readers
    // without the text showing twice. The stored name goes through the stream as data, not as
    // kit::Html.
    openSection(r, "Display Name"_html, "Shown on your public profile"_html);
    // clang-format off
    r << R"h(<wa-input name="profile-display-name" value=")h"_html << profile.DisplayName << R"h("
               placeholder="Enter display name" label="Display Name"
               class="wa-visually-hidden-label"></wa-input>)h"_html;
    // clang-format on
    closeSection(r);

    // The "@" sits in the start slot as decoration and is not part of the value. A stored "ann" is
    // displayed as @ann, yet "ann" is what gets posted. A username stored with its own "@" would
    // therefore show two.
    openSection(r, "Username"_html, "Your unique identifier"_html);
    // clang-format off
    r << R"h(<wa-input name="profile-username" value=")h"_html << profile.Username << R"h("
               placeholder="Enter username" label="Username" class="wa-visually-hidden-label">
               <span slot="start">@</span>
             </wa-input>)h"_html;
    // clang-format on
    closeSection(r);

    // The text goes into the value attribute, unlike a native textarea, which takes its text from
    // between the tags. The three rows set the visible height, not a limit on length.
    openSection(r, "Bio"_html, "Brief description for your profile"_html);
    // clang-format off
    r << R"h(<wa-textarea name="profile-bio" rows="3" placeholder="Tell us about yourself..."
               value=")h"_html << profile.Bio << R"h(" label="Bio"
               class="wa-visually-hidden-label"></wa-textarea>)h"_html;
    // clang-format on
    closeSection(r);

    // The url type makes the browser expect an absolute address with its scheme, as the
    // placeholder shows; a bare host name counts as invalid input. The globe is only a slotted
    // icon and adds nothing to the value.
    openSection(r, "Website"_html, "Your personal or project website"_html);
    // clang-format off
    r << R"h(<wa-input type="url" name="profile-website" value=")h"_html << profile.Website << R"h("
               placeholder="https://example.com" label="Website" class="wa-visually-hidden-label">
               <wa-icon slot="start" name="globe"></wa-icon>
             </wa-input>)h"_html;
    // clang-format on
    closeSection(r);

    // Web Awesome 3 finds brand icons by family="brands"; the variant alone
    // would ask for a solid icon of that name.
    openSection(r, "Social Links"_html, "Connect your social accounts"_html);
    // clang-format off
    r << R"h(<div class="wa-stack wa-gap-m">
               <wa-input name="profile-twitter" value=")h"_html << profile.SocialLinks.Twitter << R"h("
                 placeholder="x.com/username" label="X (Twitter)" class="wa-visually-hidden-label">
                 <wa-icon slot="start" name="x-twitter" family="brands" variant="brand"></wa-icon>
               </wa-input> <wa-input name="profile-github" value=")h"_html << profile.SocialLinks.GitHub << R"h("
                 placeholder="github.com/username" label="GitHub" class="wa-visually-hidden-label">
                 <wa-icon slot="start" name="github" family="brands" variant="brand"></wa-icon>
               </wa-input> <wa-input name="profile-discord" value=")h"_html << profile.SocialLinks.Discord << R"h("
                 placeholder="discord.gg/invite" label="Discord" class="wa-visually-hidden-label">
                 <wa-icon slot="start" name="discord" family="brands" variant="brand"></wa-icon>
               </wa-input>
             </div>)h"_html;
    // clang-format on
    closeSection(r);

    // The name is on the group and not on the single radios, so the choice is posted as one field,
    // for example profile-visibility with "connections". Visibility must equal "public",
    // "connections" or "private" exactly; with another value no radio is preselected. Changing one
    // of these strings means changing the stored values as well.
    openSection(r, "Profile Visibility"_html, "Control who can see your profile"_html);
    // clang-format off
    r << R"h(<wa-radio-group name="profile-visibility" value=")h"_html << profile.Visibility << R"h("
               label="Profile Visibility" class="wa-visually-hidden-label">
               <wa-radio value="public">
                 <div class="wa-stack wa-gap-0">
                   <span>Public</span> <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500)">Anyone can view your profile</span>
                 </div>
               </wa-radio> <wa-radio value="connections">
                 <div class="wa-stack wa-gap-0">
                   <span>Connections Only</span> <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500)">Only connected apps and users</span>
                 </div>
               </wa-radio> <wa-radio value="private">
                 <div class="wa-stack wa-gap-0">
                   <span>Private</span> <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500)">Only you can see your profile</span>
                 </div>
               </wa-radio>
             </wa-radio-group>)h"_html;
    // clang-format on
    closeSection(r);

    // Save sends the fields named "profile-...": htmx takes each named Web
    // Awesome control's own value.
    // clang-format off
    r << R"h(<div class="wa-cluster wa-gap-s" style="justify-content: flex-end">
               <wa-button variant="neutral" appearance="outlined">Cancel</wa-button> <wa-button variant="brand"
                 hx-post="/api/settings/profile" hx-include="[name^='profile-']"
                 data-failure="Couldn't save your changes">Save Changes</wa-button>
             </div>
           </div>)h"_html;
    // clang-format on
  };
}

}  // namespace views
