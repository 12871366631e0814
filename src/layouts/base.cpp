#include "layouts/base.h"

#include <string_view>

#include "layouts_assets.h"

#ifndef TARNEL_WA_KIT_CODE
#define TARNEL_WA_KIT_CODE "a3e9d1b7c5f20864"
#endif
#ifndef TARNEL_HTMX_VERSION
#define TARNEL_HTMX_VERSION "4.0.2"
#endif
#ifndef TARNEL_D3_VERSION
#define TARNEL_D3_VERSION "7.9.2"
#endif
#ifndef TARNEL_HTMX_SRI
#define TARNEL_HTMX_SRI "sha384-6NzMyCdh08UZ4b4M17SJJKQLdDijx4z2IqqKLKD0Q/PzCFQLpFuk3konY0WgqbTy"
#endif
#ifndef TARNEL_HTMX_PRELOAD_SRI
#define TARNEL_HTMX_PRELOAD_SRI \
  "sha384-jBidc3Tc5NK6n5xSj7ODM82ccBu9a7ZDvFIibUV0SfGLI9mlB5/hyAtgeoeE+tDp"
#endif
#ifndef TARNEL_D3_SRI
#define TARNEL_D3_SRI "sha384-LxfWGZyh6PaLjBRPf7NWiEYs9Mn0UQ6ZmqbLLZhxlOBBNWF2a2K0Pfc5efkrNnhQ"
#endif

// The older library names. The pages were first written for an earlier
// generation of Web Awesome and htmx; this is every place where the pinned
// releases lack or renamed what that markup used, and what stands instead.
// Texts, labels, icons, ids, classes, hx-* attributes and order are kept.
//
// Components, slots and attribute values (every page):
//   wa-icon-button name=N label=L ...   wa-button appearance="plain" ... holding
//                                       wa-icon name=N label=L
//   wa-menu / wa-menu-item              the dropdown's own wa-dropdown-item list
//   wa-alert                            wa-callout
//   slot="prefix" / slot="suffix"       slot="start" / slot="end"
//   size="small" / "medium" / "large"   size="s" / "m" / "l"
//
// Design tokens (defined in the token sheet from the release's own tokens):
//   --wa-color-neutral-100 ... 900      one step of --wa-color-neutral-05 ... 95 per
//                                       scheme, background end to text end:
//                                       dark 100/200/300/400 -> 10/20/30/50,
//                                       500 -> 60 (= text-quiet), 600/700 -> 70/80,
//                                       900 -> 95 (= text-normal); light the mirror,
//                                       500 -> 40, 900 -> 10
//   --wa-color-surface                  --wa-color-surface-default
//   --wa-color-surface-alt              --wa-color-surface-lowered
//   --wa-color-surface-alt-hover        left undefined: its one use names a fallback
//   --wa-color-primary-subtle           --wa-color-primary mixed 16% into transparent
//   --wa-color-success/warning/danger-subtle
//                                       --wa-color-success/warning/danger-fill-quiet
//   --wa-radius-s / -m / -l             --wa-border-radius-s / -m / -l
//   --wa-font-mono                      --wa-font-family-code
//   --wa-input-border-color             on a wa-input: its --wa-form-control-border-color
//   --wa-input-background-color         on a wa-input: its
//                                       --wa-form-control-background-color
//   (--wa-color-primary is the pages' own, set in :root; --wa-color-success,
//   -warning, --wa-space-*, --wa-font-size-* are the release's.)
//   --wa-color-danger (danger text:       the release's key step in neither scheme, where it
//     negative amounts, Send, ...)        reads 4.07:1 on a dark card: danger-40 light,
//                                         danger-60 dark
//   (the API key strips and raw data,     two names of the shell's own, --mono-strip-background
//   drawn with the far end of the         and --mono-strip-color: neutral-900 with neutral-100
//   neutral scale)                        in the light scheme, as the pages drew it; in the
//                                         dark, where that end is the lightest colour,
//                                         surface-lowered with text-normal
//   wa-badge variant="neutral"            in the dark scheme the theme's neutral fill-normal
//                                         with text-normal: the release's loud neutral fill
//                                         is its lightest colour there
//   wa-avatar initials on a circle the    white on that colour under a black veil (the
//     page colours (style background)     ::part(initials); --initials-veil, 40% dark, 55%
//                                         light for the light tints): the release's quiet
//                                         grey read 1.07:1 to 2.1:1 on the tokens' colours
//
// Behaviour (htmx 4 and Web Awesome 3):
//   Web Awesome controls in a form      sent as they are: the form's FormData holds
//                                       every form-associated wa-* control's value
//   Web Awesome controls htmx gathers   (hx-include, children of an element that is
//                                       not a form) gathered again as native inputs
//                                       give them, by the shell's "wa-form-values"
//                                       extension on htmx:config:request: a named
//                                       wa-button only when it is the one pressed or
//                                       the one asking, a control without a value
//                                       nothing; hx-vals still wins
//   a wa-dropdown-item's click          sent for a choice by Enter or Space too: the
//                                       shell clicks the item on the dropdown's
//                                       wa-select (the dropdown's own answer to that
//                                       click dropped); link items navigate themselves
//   wa-change                           change (Web Awesome 3 controls)
//   preload="mousedown"                 hx-preload="mousedown" (htmx 4's extension);
//                                       the shell has the extension gather a GET's
//                                       values as htmx does, so a link's icon stays
//                                       out of the preloaded address and the click
//                                       uses the preloaded answer
//   .htmx-request on the requesting     .htmx-request on the indicator element itself
//   element's descendants               (hx-indicator, else the requesting element)
//   no swap of error answers            htmx 4 swaps every answer but 204 and 304
//   a link opened with Ctrl, Cmd, Shift kept from the page's listeners by the shell, so the
//     or another button than the first  browser opens it elsewhere and nothing is preloaded
//                                       or swapped: htmx 4.0.2 cancels the click before its
//                                       own modifier-key check lets it through
//   wa-page's navigation drawer closes  also when a link in it is chosen (the shell): a swap
//     on a page load                    loads no page, and the menu stayed over the content
//
// Shell (document head and shared scripts):
//   htmx.org@4.0.0-alpha5               htmx.org@<the pinned release>, a build setting
//                                       (TARNEL_HTMX_VERSION, default: the one the
//                                       browser tests pin), for htmx and hx-preload.js
//   d3@7 (whatever 7.x is newest)       d3@<the pinned release>, a build setting
//                                       (TARNEL_D3_VERSION, default as for htmx)
//   library scripts without integrity   integrity="sha384-..." crossorigin="anonymous"
//                                       on htmx, hx-preload.js and d3, the digests
//                                       build settings (TARNEL_HTMX_SRI,
//                                       TARNEL_HTMX_PRELOAD_SRI, TARNEL_D3_SRI, default:
//                                       the pinned files'); a browser runs no other
//                                       file. The kit script, built per kit, has none
//   class "wa-theme-dark"               kept, with "wa-dark", the release's dark scheme
//                                       class (the release has no wa-theme-dark)
//   (no script of the shell's own)      one inline script after the libraries: the two
//                                       shared behaviours above (base.controls.js)
//   one style block                     the same block, the token sheet
//                                       (base.tokens.css) first
//   pointer cursor on every [hx-get],   only where a click triggers it (no hx-trigger on an
//     [hx-post]                         element that is not a form or field, or a trigger
//                                       naming click): content that loads or polls by
//                                       itself took a pointer a click did nothing for
//   the application frame's menu button its wa-icon labelled "Open menu"
//   the user menu's avatar trigger      the avatar labelled with the user's name ("Account"
//     (aria-label="")                   without one): alone in the button, it names it
//   the header's parts spread apart,    the menu button first (order -1), the logo beside
//     the menu button in its middle     it, the user menu at the end (the logo's
//     on a narrow screen                margin-inline-end auto); in the markup, and so for
//                                       Tab, the order stays logo, button, user menu
//   the current page's link in the      on a light page a darker shade of the primary
//     primary on its own tint           (the primary itself reads at 2:1 there)
//
// Dashboard family:
//   wa-tooltip content=C around X       X with an id, then wa-tooltip for=that id
//                                       holding C (a tooltip's children are its
//                                       text; it attaches only by id)
//   wa-dropdown with a wa-avatar        the avatar inside a plain wa-button that is
//   slot="trigger" (user menu)          the trigger, so the menu opens by keyboard
//   wa-menu-item's slot="prefix" icon   wa-dropdown-item's slot="icon"
//   .nft-actions / .swap-arrow          the same rules on wa-button
//   wa-icon-button (style rules)
//   wa-flank [title, actions], an       each part at its own width, the last at the
//   account and its badge, a drawer's   end (the flank layout grows its last child
//   caption and its value               to half the line)
//   wa-flank rows [icon, split, action] on one line: icon and action at their own
//   (Activity sessions and apps)        width, the split filling between
//   wa-flank [avatar, figure] cards     the avatar at its own width (square)
//   wa-flank:end with a flex: 1 part    its last part at its own width
//   stat grids, tables, pagination      one column, table rows stacked (below),
//   on a phone screen                   pagination wrapping: no page wider than 390px
//   the portfolio chart's z-index 10    kept inside the chart (an isolated stacking
//                                       context): it no longer paints over the
//                                       page's sticky header
//   two quick tab clicks                the later one wins: an earlier answer that
//                                       arrives after a later click is dropped
//                                       before it swaps or moves the address
//   clearable (history filters, NFT     with-clear
//     collection, send recipient)
//   wa-badge size="small" (history      no size attribute (the release's badge has
//     status)                           none): the history style block sizes it
//   icon triangle-alert (swap drawer)   triangle-exclamation (the release's warning)
//   initials avatars (role img, empty   aria-hidden="true" where the name stands
//     label)                            beside (token rows, accounts, apps, drawer
//                                       options and triggers, a history asset);
//                                       label=the ticker where alone (a swap's pair)
//   pagination < > buttons              aria-label "Previous page" / "Next page";
//                                       the shown page aria-current="page"; on a
//                                       phone the page buttons wrap
//   page-size select, date filters,     label "Transactions per page" / "From date" /
//     the two search fields             "To date" / "Search by hash or address" /
//                                       "Search tokens", shown to screen readers only
//                                       (class label-hidden); the dash between the
//                                       dates aria-hidden
//   receive drawer's copy button        copy-label "Copy address"
//   portfolio range and slippage radio  label "Time range" / "Slippage Tolerance" /
//     groups, the swap amounts (no      "You Pay" / "You Receive", shown to screen
//     name)                             readers only (label-hidden)
//   the two chart containers            role="img" with a name of what they show (the
//                                       series; every bubble and its value), set by
//                                       their drawing scripts
//   filter bar's date range             kept on one line in a span.date-range
//   filter, search, page-size and NFT   as wide as their values (min-width or width
//     select widths (140/160/150/240/   in the style blocks; the release's padding
//     100px)                            cut "10 / p", "Search by hash or addres")
//   history rows at 900px and below     still three columns, the actions under the
//                                       amount; on a phone (600px) the amount and
//                                       actions under the details; the address
//                                       wraps at its spaces instead of "From: 0..."
//   token table in content up to 920px  cells closer together (six columns fit a
//     wide (a container query: the      tablet with their buttons); up to 700px each
//     side bar comes and goes)          token on three lines, column heads kept for
//                                       screen readers
//   NFT actions shown on :hover only    also on :focus-within and always under
//                                       @media (hover: none)
//   .nft-card, th.sortable pointer      no pointer cursor: a click on them does
//     cursor                            nothing the keyboard lacks
//   market-cap bubble labels (white,    black or white by contrast with the bubble,
//     value at opacity 0.7, r/9 px)     no opacity, never under 10px; a label that
//                                       does not fit its bubble at that is left out
//                                       (the bubble's title names it)
//   receive QR code (text colour)       dark on white with a quiet zone of 24px
//   swap drawer's receive-side token    placement="top": it opens above the trigger,
//     menu                              into the room the drawer has
//   stat grids' --min-column-size       15rem, the figures on one line ("Just now"
//     160px                             broke over two lines); a figure goes under
//                                       its avatar rather than out of its card, and
//                                       in a card under 18rem takes font size xl
//   pagination ellipsis in neutral-400  neutral-500, the quiet text colour: 400 read
//                                       at 4.1:1 in the dark and 3:1 in the light
//   success and primary text on a       the release's success text shade and the
//     light page                        palette's cyan-40 within the dashboard and its
//                                       drawers (the shown page's number white there)
//   the shown page's number (white on   the palette's dark end (neutral-05), as the
//     the primary)                      stepper's number
//   Overview: balances and recent       side by side only from 33rem a column (the
//     transactions (min column 360px)   table's width); the asset pair and a swap's
//                                       second amount on one line ("->" unbroken);
//                                       up to 1500px cells padded s inline; on a
//                                       phone each transaction on two lines (its
//                                       column heads kept for screen readers)
//   a tab whose answer is an error or   not swapped and no address pushed: a
//     never comes (htmx 4 swaps it)     wa-callout role="alert" above the content
//                                       says "Couldn't load <tab>. Check your
//                                       connection and try again."
//
// Welcome and registration:
//   wa-alert variant="info" open        wa-callout variant="brand" (the release's
//                                       informational colour; a callout has no
//                                       open state, it always shows)
//   wa-alert variant="warning" open     wa-callout variant="warning"
//   size="large" (Learn More),          size="l", size="s"
//   size="small" (footer buttons)
//   wa-change on the method choice      change
//   and on the saved-codes checkbox
//   code field without a value          value="" (an empty code travels as "code=",
//                                       as a native field's would, not left out)
//   user.id of 16 zero bytes            16 random bytes for each ceremony: resident
//                                       credentials are keyed by the handle, so one
//                                       shared handle let each passkey replace the last
//   the capability answer's preselection  applied only while nothing is chosen: a late
//                                       answer keeps the visitor's choice, and Continue's
//                                       address is set to what the group shows
//   "/register/step/2?method=" + value  the value encoded (encodeURIComponent)
//   a ceremony's Continue pressed again ignored while its ceremony or the step 3 request
//                                       runs (the button shows loading); a credential made
//                                       is not made again when step 3 failed to arrive (the
//                                       frame's alert region says so): a press asks for
//                                       step 3 alone
//   .action-card:hover                  also :focus-visible, with the release's focus ring
//   a failed capability answer          its rows keep their spinners (htmx 4 would swap
//                                       an error page in): an empty role="alert" element,
//                                       #capabilities-alert, after the rows shows a danger
//                                       callout with its data-failure text
//   the footer's "|" between the links  aria-hidden="true" (a separator, not words)
//   "Operational" in var(--wa-color-success)  var(--wa-color-success-on-quiet): the
//                                       success green reads 3:1 on a light card
//   Account ID, Backup Code and the     not a disabled wa-input (cut at 390, neither
//     QR step's short link                scrollable nor selectable): the label, then a
//                                       monospace block (.code-field, .code-block) that
//                                       wraps (a <wbr> after each "_" and "/", so it
//                                       wraps between its parts), can be selected and
//                                       keeps the copy button;
//                                       role="group" named by the label (the short link's
//                                       by its caption, id short-link-label)
//   wa-copy-button value=V              also copy-label "Copy Account ID", "Copy Backup
//                                       Code", "Copy link": its name and tooltip
//   step headings (h1, h2)              tabindex="-1": the frame moves focus there after
//                                       a step move
//   capability rows' check and cross    label "Supported" / "Not supported"; the row list
//                                       #capabilities aria-live="polite" (its answer is read)
//   wa-qr-code                          dark modules on white with a 16px white quiet zone
//                                       (over four modules) in either scheme
//   the code field (#verification-code) also label="Enter Code from Phone" with the
//                                       release's wa-visually-hidden-label: named by the
//                                       heading above it, which stays the visible label
//   .verification-code-input            also ::part(input): the text itself centred,
//                                       spaced and sized, with less padding beside it
//   .stepper-item.active number white   the palette's dark end (white on the primary reads
//                                       2:1); its label on a light card a darker primary
//
// Sign-in, approval and the step-flow frame:
//   wa-icon-button name="chevron-down"  wa-button appearance="plain" variant="neutral"
//     variant="plain" (wallet chevron)  holding wa-icon name="chevron-down" label="Choose
//                                         wallet" (the release's button has no variant
//                                         "plain"; the plain look is its appearance)
//   size="small" (Can't sign in?,       size="s"
//     Create Account)
//   class wa-justify-content-between    class wa-justify-content-space-between
//   class wa-label-m (method titles)    class wa-heading-m
//   wa-change of the recovery radios    change
//   .htmx-request.step-content and      also .step-content / #auth-content followed by
//     .htmx-request #auth-content         .htmx-request.htmx-indicator (htmx 4 marks only the
//                                         spinner); a frame script makes that content inert
//                                         while the spinner is marked: no second press
//   approval rows (wa-flank)            last item at its own width at the row end, rows and
//                                         their avatar clusters on one line, avatars unshrunk
//   approval tabs                       inline padding m (2xs and font size s up to 400px
//                                         wide): the three fit without scroll buttons
//   approval result icon                centred above its texts (align-self)
//   the code field (#verification-code) also label="Enter Code from Phone" with the
//                                       release's wa-visually-hidden-label: named by the
//                                       heading above it, which stays the visible label
//   .verification-code-input            also ::part(input): the text itself centred, spaced
//   (every step page, approval too)     after the spinner, div#step-status (role status,
//                                         one clipped pixel) and div#step-alert (role
//                                         alert); after a step move the frame script
//                                         focuses the new step's first heading
//                                         (tabindex -1) or first control and names it in
//                                         step-status; a step's [data-announce] line is
//                                         said there when its words change
//   method cards (div with a click      role radio in #auth-methods (role radiogroup,
//     listener only)                      labelled by its caption, which takes the id
//                                         auth-methods-label), aria-checked, named by
//                                         their title (id method-<m>-title) and described
//                                         by their text (method-<m>-text); one Tab stop
//                                         (the chosen or first usable card), arrows,
//                                         Home and End move and choose, Space and Enter
//                                         choose; a disabled card is aria-disabled and
//                                         skipped; a focus ring on :focus-visible
//   Sign In on the QR method, Recover   one move: presses while it is on its way are
//                                         ignored (a failed move may be tried again)
//   recovery code field (no label)      label "Code shown on your phone", visually
//                                         hidden (wa-visually-hidden-label)
//   wa-qr-code (both places)            class scannable-qr: modules and finder patterns
//                                         black (the release draws them in the text colour
//                                         and --corner-color; fill/background attributes
//                                         are deprecated) on a white background with a
//                                         20px quiet zone, in both schemes
//   disabled wa-input (QR short link)   readonly, label "Sign-in link" visually hidden
//                                         (wa-visually-hidden-label), class short-link: up
//                                         to 400px wide its text xs with xs inline padding,
//                                         so the whole link shows from 360px
//   wa-copy-button (QR short link)      copy-label "Copy link", tooltip "none": the
//                                         release names the button by its tooltip, whose
//                                         hidden text gives no name; the check icon still
//                                         shows the copy
//   #qr-status                          data-announce: the frame says its words in
//                                         step-status when they change ("Phone
//                                         connected!"), not again at each waiting poll;
//                                         data-failure: a poll that fails is not swapped
//                                         in, step-alert says "Couldn't check for your
//                                         phone. Trying again..." until one succeeds
//   centred card up to 400px wide       its spacing m (l before): room for the short link
//   wa-avatar beside the name it        aria-hidden="true" (the wallet's "T", the swap's
//     stands for (approval)               token initials): the release gives it role img
//                                         without a name
//   .tx-preview max height 120px (100px none: the message to sign shows whole, down to
//     up to 400px wide, 80px up to 600px  the signer's address and the nonce; words break
//     high), words broken anywhere        only where they cannot fit a line (overflow-wrap
//                                         anywhere: the address on a phone), never mid-word
//   .raw-data-content neutral 900 /     the shell's mono strip tokens (dark on a light
//     100                                 page; a lowered surface with the normal text in
//                                         the dark scheme), and a border
//   the transaction card's received     --wa-color-success-on-quiet for --wa-color-success
//     amount (success colour)             inside the card: the key green reads 3:1 (light)
//   wa-icon name="triangle-alert"       name="triangle-exclamation" (in no icon set; the
//     (Large amount)                      release's warning icon)
//   .tx-detail-row                      wraps, with a column gap m: a value too long for
//                                         the line goes under its label, at the end
//   approval wallet with balance        the balance goes under the wallet, at the end,
//     (wa-flank on one line)              where both do not fit (up to about 370px wide)
//   wa-tab active (approval tabs)       kept, and the group's active attribute names the
//                                         same panel (the release documents that one)
//   approval tab group                  without-scroll-controls: the three tabs fit from
//                                         360px, and the release's scroll buttons, once
//                                         shown, hid the last tab
//   an error answer or a network        not swapped in: the step stays, step-alert says
//     failure of a step move            "Couldn't load the next step. ..." (approval:
//                                         "Couldn't send your answer. ...") and the
//                                         pressed control gets the focus back
//
// Settings:
//   wa-tooltip content=C around X       as in the Dashboard family; the API key's
//     (Reveal of an API key)            Reveal button takes the id "reveal-" + key id
//   a notification switch stays as      the page script sets it back to the state
//     flipped when its POST is refused  the server last accepted
//   a row vanishes, a list fills with   the page script lets only a successful
//     the error text of a refused       answer swap
//     request (htmx 4 swaps errors)
//   a dashboard link's press and click  the page script passes them by htmx: the
//     name #dashboard-content, absent   link is followed as a plain link (htmx 4
//     here                              warns of the missing target)
//   wa-tab active (the tab shown)       kept, and active=<its panel> on the wa-tab-group,
//                                       where the release reads the panel to show
//   a notification switch posting on    hx-trigger="change": a click on the switch's
//     htmx's default click              label reaches its inner control as well, so
//                                       a click trigger posted twice per toggle
//   wa-switch with no content (every    the row's title inside it, shown to screen
//     switch row)                       readers only (class wa-visually-hidden-label):
//                                       the switch takes its row's name
//   wa-select, wa-radio-group,          label=<the heading or title beside it> with
//     wa-input and wa-textarea with no  class wa-visually-hidden-label: "Session
//     label (the profile's fields,      Duration", "Consent Prompt", "Display Name",
//     Session Duration, Consent         "Username", "Bio", "Website", "X (Twitter)",
//     Prompt, a threshold, a redirect   "GitHub", "Discord", "Profile Visibility",
//     URI, the country code)            "<row title> threshold", "Redirect URI <n>",
//                                       "Country code"
//   wa-avatar initials=I (a client,     aria-hidden="true" beside the client's name;
//     the profile)                      label="Avatar: I" on the profile, alone
//   wa-copy-button value=V              also copy-label: "Copy API key", "Copy client
//                                       ID", "Copy client secret"
//   wa-icon name="triangle-alert"       name="triangle-exclamation" (in no icon set)
//   wa-icon variant="brand" (social     also family="brands": the release finds brand
//     links)                            icons by family, not by variant
//   a request refused (an error status  data-failure=<what was not done> on each
//     or no answer) says nothing        request site ("Couldn't save your changes",
//                                       ...); the page script shows it beside the
//                                       control in a role="alert" paragraph (a
//                                       switch's adds ": it is still on/off"), in a
//                                       dialog below its fields, and clears it on the
//                                       next try or a success
//   the country code's width: 100px     at least 7rem: "+44" whole beside the arrow
//   .api-key-display on neutral-900     the shell's mono strip (--mono-strip-background,
//     with neutral-100 text, its key    --mono-strip-color: a lowered surface with normal
//     cut with an ellipsis              text in the dark) with a border, its copy and
//                                       reveal buttons in the strip's text colour; the
//                                       key wraps, shown whole; client ids likewise
//   a Remove that drops the row with    focus goes to the next row's menu, else the
//     the focused menu in it            one before, else the list's add button
//   a dialog's spacing up to 480px      the release's medium (--spacing): the phone
//                                       number's placeholder whole beside the code
//   a device's dates on a phone         also under the row's menu: "Added ..." and
//                                       "Last used: ..." one line each from 360px
//   a threshold row on a phone          the field and its switch together on a line
//                                       of their own at the row's end
//   the documentation links' inline     on a light page the release's brand text colour
//     colour var(--wa-color-primary)    (an important rule): the cyan read 2:1 there
//

namespace layouts {
namespace {

// The kit code goes into the page as markup, so only the form the kit host
// issues (16 lower-case hexadecimal digits) is accepted, at build time.
constexpr bool isKitCode(std::string_view code) {
  if (code.size() != 16) return false;
  for (char c : code) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
static_assert(isKitCode(TARNEL_WA_KIT_CODE),
              "TARNEL_WA_KIT_CODE must be 16 lower-case hexadecimal digits");

// A release goes into the addresses: a plain version (digits and dots, then an
// optional pre-release tag of letters, digits and dots) and nothing else.
constexpr bool isPlainVersion(std::string_view v) {
  int dots = 0;
  std::size_t i = 0;
  bool digit = false;
  for (; i < v.size() && v[i] != '-'; ++i) {
    if (v[i] == '.') {
      if (!digit) return false;
      ++dots;
      digit = false;
    } else if (v[i] >= '0' && v[i] <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  if (dots != 2 || !digit) return false;
  if (i == v.size()) return true;
  if (++i == v.size()) return false;
  for (; i < v.size(); ++i) {
    const char c = v[i];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && !(c == '.' && v[i - 1] != '.' && v[i - 1] != '-' && i + 1 < v.size()))
      return false;
  }
  return true;
}
static_assert(isPlainVersion(TARNEL_HTMX_VERSION),
              "TARNEL_HTMX_VERSION must be a plain version such as 4.0.2");
static_assert(isPlainVersion(TARNEL_D3_VERSION),
              "TARNEL_D3_VERSION must be a plain version such as 7.9.2");
static_assert(isPlainVersion("4.0.2") && isPlainVersion("4.0.0-alpha8") &&
              isPlainVersion("10.2.33-rc.1"));
static_assert(!isPlainVersion("4.0") && !isPlainVersion("4..2") && !isPlainVersion("4.0.2-") &&
              !isPlainVersion("4.0.2\"><script>") && !isPlainVersion("latest") &&
              !isPlainVersion("4.0.2-a..b"));

// A digest goes into an attribute: "sha384-" and the 64 base64 characters of
// 48 bytes, nothing else.
constexpr bool isSha384Integrity(std::string_view v) {
  constexpr std::string_view kPrefix = "sha384-";
  if (v.size() != kPrefix.size() + 64 || !v.starts_with(kPrefix)) return false;
  for (char c : v.substr(kPrefix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && c != '+' && c != '/') return false;
  }
  return true;
}
static_assert(isSha384Integrity(TARNEL_HTMX_SRI),
              "TARNEL_HTMX_SRI must be sha384- and 64 base64 characters");
static_assert(isSha384Integrity(TARNEL_HTMX_PRELOAD_SRI),
              "TARNEL_HTMX_PRELOAD_SRI must be sha384- and 64 base64 characters");
static_assert(isSha384Integrity(TARNEL_D3_SRI),
              "TARNEL_D3_SRI must be sha384- and 64 base64 characters");
static_assert(
    isSha384Integrity("sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/"));
static_assert(
    !isSha384Integrity("") && !isSha384Integrity("sha384-") &&
    !isSha384Integrity("sha512-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/") &&
    !isSha384Integrity("sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+") &&
    !isSha384Integrity("sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+=") &&
    !isSha384Integrity(
        "sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+\"") &&
    !isSha384Integrity("sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/A"));

constexpr kit::Html kHeadOpen =
    R"h(<!DOCTYPE html>
        <html lang="en" class="wa-cloak wa-theme-dark wa-dark">
          <head>
            <meta charset="utf-8">
            <meta name="viewport" content="width=device-width, initial-scale=1">
            <meta name="color-scheme" content="dark light">
            <title>)h"_html;

// clang-format off
constexpr kit::Html kHeadScripts =
    " - Teyo Ovel Wallet</title>"
    R"h(<script src="https://kit.webawesome.com/)h" TARNEL_WA_KIT_CODE R"h(.js" crossorigin="anonymous"></script>
        <script src="https://cdn.jsdelivr.net/npm/htmx.org@)h" TARNEL_HTMX_VERSION R"h(/dist/htmx.min.js"
          integrity=")h" TARNEL_HTMX_SRI R"h(" crossorigin="anonymous"></script>
        <script src="https://cdn.jsdelivr.net/npm/htmx.org@)h" TARNEL_HTMX_VERSION R"h(/dist/ext/hx-preload.js"
          integrity=")h" TARNEL_HTMX_PRELOAD_SRI R"h(" crossorigin="anonymous"></script>
        <script src="https://cdn.jsdelivr.net/npm/d3@)h" TARNEL_D3_VERSION R"h(/dist/d3.min.js"
          integrity=")h" TARNEL_D3_SRI R"h(" crossorigin="anonymous"></script>
        <script>)h"_html;
// clang-format on

}  // namespace

kit::Component Base(std::string_view title, const kit::Component& children) {
  return [title, &children](kit::Renderer& r) {
    r << kHeadOpen << title << kHeadScripts << assets::base_controls_js;
    // clang-format off
    r << R"h(</script>
             <style>)h"_html << assets::base_tokens_css << assets::base_css << R"h(</style>
           </head>
           <body>)h"_html << children << R"h(</body>
         </html>)h"_html;
    // clang-format on
  };
}

}  // namespace layouts
