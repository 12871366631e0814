/*
 * Draws the Activity tab from constant tables plus one list of bubble data. The panel writes a
 * header, the counters, the pending actions, sessions beside connected apps, and last the bubble
 * chart. A card component loops over its table and hands the fields of each row to a row
 * component. Row components with five or more texts keep references to those fields, which holds
 * here because the tables have static storage. Only the chart's rows come from outside these
 * tables, refilled for each render.
 */
#include "components/charts.h"
#include "components/drawers.h"
#include "views/dashboard.h"
#include "views/dashboard_parts.h"

namespace views {
namespace {

// Rows are filled by position and the fields share one type, so swapping two values still
// compiles; keep the order icon, label, value, color.
struct Counter {
  std::string_view icon, label, value, color;
};
// The values are finished texts, not counts taken from the tables below, so adding a session or an
// app changes no number on these cards.
constexpr Counter kCounters[] = {
    {"desktop", "Active Sessions", "3", "var(--wa-color-primary)"},
    {"plug", "Connected Apps", "5", "var(--wa-color-success)"},
    {"bell", "Pending", "4", "var(--wa-color-warning)"},
    {"clock-rotate-left", "Last Active", "Just now", "var(--wa-color-neutral-600)"},
};

// Both button texts belong to the row, so each action names its own answers: the first offers
// Review and Dismiss, the second Sign and Reject.
struct Pending {
  std::string_view icon, color, title, desc, primaryAction, secondaryAction;
};
constexpr Pending kPending[] = {
    {"shield-halved", "var(--wa-color-warning)", "Security Review Required",
     "New device signed in from San Francisco, CA", "Review", "Dismiss"},
    {"signature", "var(--wa-color-primary)", "Signature Request",
     "DeFi Protocol wants to verify wallet ownership", "Sign", "Reject"},
};

struct Session {
  std::string_view icon, color, device, details, time;
  // Drives three things in SessionRow: the Current badge, the time colour and whether Revoke is
  // offered. Nothing enforces that just one row sets it.
  bool current;
};
constexpr Session kSessions[] = {
    {"desktop", "var(--wa-color-primary)", "MacBook Pro", "Chrome 120 · San Francisco, CA",
     "Active now", true},
    {"mobile", "var(--wa-color-success)", "iPhone 15 Pro", "Safari · San Francisco, CA",
     "2 hours ago", false},
    {"tablet", "var(--wa-color-warning)", "iPad Air", "Safari · New York, NY", "12 hours ago",
     false},
};

// The bg field is a whole CSS background value, here a gradient, unlike the single colours in the
// tables above. An empty badge means none is drawn.
struct App {
  std::string_view initials, bg, name, domain, badge;
};
constexpr App kApps[] = {
    {"D", "linear-gradient(135deg, #6366f1, #8b5cf6)", "DeFi Protocol", "app.defi.example.com", ""},
    {"N", "linear-gradient(135deg, #10b981, #059669)", "NFT Marketplace", "nft.market.example.net",
     "transact"},
    {"S", "linear-gradient(135deg, #f59e0b, #d97706)", "Staking Dashboard",
     "staking.teyo.example.com", ""},
};

}  // namespace

// Returns a complete declaration with its semicolon, so SessionRow can put it straight between the
// quotes of a style attribute. Both results are literals, so the view stays valid after the call.
std::string_view sessionTimeStyle(bool current) {
  return current ? "color: var(--wa-color-success);" : "color: var(--wa-color-neutral-500);";
}

kit::Component ActivityPanel() {
  return [](kit::Renderer& r) {
    // The rows are built afresh for each render, into this thread's list,
    // whose storage stays: no allocation once it has grown.
    thread_local std::vector<models::BubbleData> rows;
    // Each thread fills its own list, so renders on different threads don't overwrite one
    // another's rows. The inner component keeps a reference to the list, so it has to be rendered
    // before the next refill, as the following statement does.
    models::DefaultMarketCapBubbleData(rows);
    r << ActivityPanelWithData(rows);
  };
}

kit::Component ActivityPanelWithData(const std::vector<models::BubbleData>& marketCapData) {
  return [&marketCapData](kit::Renderer& r) {
    // The header helper leaves a div and a header element open so that the caller can add buttons;
    // the Refresh markup below closes both. Without those closing tags the stat cards would end up
    // inside the header.
    dashboard_parts::openPanelHeader(r, "Activity"_html, "Sessions, apps, and recent actions"_html);
    // clang-format off
    r << R"h(<wa-button variant="neutral" appearance="outlined" size="s">
               <wa-icon slot="start" name="rotate"></wa-icon> Refresh</wa-button>
           </div>
         </header>
         <div class="wa-grid stats-grid">)h"_html;
    // clang-format on
    for (const Counter& c : kCounters) r << ActivityStatCard(c.icon, c.label, c.value, c.color);
    // Closes the stats grid before the pending card, which therefore stands outside both grids.
    // The content grid opened after it holds the two cards that follow and is closed by the next
    // write.
    r << "</div>"_html << PendingActionsCard() << R"h(<div class="content-grid">)h"_html
      << ActiveSessionsCard() << ConnectedAppsCard();
    // clang-format off
    r << R"h(</div>
             <!-- Market Dominance Chart -->
             <wa-card style="margin-top: var(--wa-space-l);">
               <div slot="header" class="wa-flank">
                 <div class="wa-stack wa-gap-0">
                   <span class="wa-heading-m">Market Cap Dominance</span> <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500);">Portfolio allocation by market cap</span>
                 </div>
               </div>
               <div style="padding: var(--wa-space-m);">)h"_html;
    // clang-format on
    r << components::BubbleChart("market-cap-bubble", marketCapData) << "</div></wa-card>"_html;
  };
}

kit::Component ActivityStatCard(std::string_view icon, std::string_view label,
                                std::string_view value, std::string_view color) {
  // Copies four views, the most a component's captures hold. A fifth text would call for
  // references, as in the row components below.
  return [icon, label, value, color](kit::Renderer& r) {
    // Made once and written twice: mixed down to 12.5% for the avatar background and at full
    // strength for the icon, so both follow one colour.
    const kit::StylePart colorPart{color};
    // A faint tint of the colour that also works for var(...) references.
    // clang-format off
    r << R"h(<wa-card class="stat-card">
               <div class="wa-flank">
                 <wa-avatar shape="rounded"
                   style="background: color-mix(in srgb, )h"_html << colorPart << R"h( 12.5%, transparent);">
                   <wa-icon slot="icon" name=")h"_html << icon << R"h("
                     style="color: )h"_html << colorPart << R"h(;"></wa-icon>
                 </wa-avatar>
                 <div class="wa-stack wa-gap-3xs">
                   <span class="wa-caption-xs"
                     style="color: var(--wa-color-neutral-500);">)h"_html << label << R"h(</span> <span
                     class="wa-heading-2xl">)h"_html << value << R"h(</span>
                 </div>
               </div>
             </wa-card>)h"_html;
    // clang-format on
  };
}

kit::Component PendingActionsCard() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-card style="margin-bottom: var(--wa-space-l);">
               <div slot="header" class="wa-flank">
                 <span class="wa-heading-m">Pending Actions</span> <wa-button appearance="plain"
                   size="s">Clear All</wa-button>
               </div>
               <div class="wa-stack">)h"_html;
    // clang-format on
    bool first = true;
    // The flag puts a divider before every row but the first, so dividers stand only between rows:
    // these two rows give one, and a single row would give none. The other two cards use the same
    // pattern.
    for (const Pending& p : kPending) {
      if (!first) r << "<wa-divider></wa-divider>"_html;
      first = false;
      r << PendingAction(p.icon, p.color, p.title, p.desc, p.primaryAction, p.secondaryAction);
    }
    r << "</div></wa-card>"_html;
  };
}

kit::Component PendingAction(const std::string_view& icon, const std::string_view& color,
                             const std::string_view& title, const std::string_view& desc,
                             const std::string_view& primaryAction,
                             const std::string_view& secondaryAction) {
  // Six copied views would pass the limit of four, so references are held instead. They point at
  // the caller's view objects, not just at the characters: a call with string literals makes
  // temporary views that end with the full expression, and the component has to be rendered before
  // that.
  return [&icon, &color, &title, &desc, &primaryAction, &secondaryAction](kit::Renderer& r) {
    // clang-format off
    r << R"h(<article class="wa-flank:end wa-align-items-baseline" style="--flank-size: auto;">
               <div class="wa-flank wa-gap-m" style="flex: 1;">
                 <wa-icon class="wa-font-size-l" name=")h"_html << icon << R"h("
                   style="color: )h"_html << kit::StylePart{color} << R"h(;"></wa-icon>
                 <div class="wa-stack wa-gap-0">
                   <span class="wa-heading-s">)h"_html << title << R"h(</span> <span class="wa-caption-s"
                     style="color: var(--wa-color-neutral-600);">)h"_html << desc << R"h(</span>
                 </div>
               </div>
               <div class="wa-cluster wa-gap-xs">
                 <wa-button variant="brand" size="s">)h"_html << primaryAction << R"h(</wa-button> <wa-button
                   variant="neutral" appearance="outlined" size="s">)h"_html << secondaryAction << R"h(</wa-button>
               </div>
             </article>)h"_html;
    // clang-format on
  };
}

kit::Component ActiveSessionsCard() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-card>
               <div slot="header" class="wa-flank">
                 <span class="wa-heading-m">Active Sessions</span> <wa-button appearance="plain" size="s"
                   variant="danger">Sign Out All</wa-button>
               </div>
               <div class="wa-stack">)h"_html;
    // clang-format on
    bool first = true;
    // The loop variable refers to the table row itself, so the references SessionRow keeps point
    // into static storage. Three sessions give two dividers.
    for (const Session& s : kSessions) {
      if (!first) r << "<wa-divider></wa-divider>"_html;
      first = false;
      r << SessionRow(s.icon, s.color, s.device, s.details, s.time, s.current);
    }
    // clang-format off
    r << R"h(</div>
             <div slot="footer">
               <a href="#" class="wa-cluster wa-gap-xs wa-caption-s" style="color: var(--wa-color-primary);">
                 <span>View session history</span> <wa-icon name="arrow-right"></wa-icon>
               </a>
             </div>
           </wa-card>)h"_html;
    // clang-format on
  };
}

kit::Component SessionRow(const std::string_view& icon, const std::string_view& color,
                          const std::string_view& device, const std::string_view& details,
                          const std::string_view& time, bool current) {
  // The texts are references to objects of the caller, but current is a parameter passed by value,
  // so it has to be copied: a reference to it would dangle as soon as this function returns.
  return [&icon, &color, &device, &details, &time, current](kit::Renderer& r) {
    // clang-format off
    r << R"h(<article class="wa-flank wa-gap-m">
               <wa-icon class="wa-font-size-l" name=")h"_html << icon << R"h("
                 style="color: )h"_html << kit::StylePart{color} << R"h(;"></wa-icon>
               <div class="wa-split">
                 <div class="wa-stack wa-gap-0">
                   <div class="wa-cluster wa-gap-xs">
                     <span class="wa-heading-s">)h"_html << device << "</span> "_html;
    // clang-format on
    if (current) r << R"h(<wa-badge variant="success" pill>Current</wa-badge>)h"_html;
    // clang-format off
    r << R"h(</div>
             <span class="wa-caption-s" style="color: var(--wa-color-neutral-600);">)h"_html << details << R"h(</span>
           </div>
           <span class="wa-caption-xs"
             style=")h"_html << kit::StylePart{sessionTimeStyle(current)} << R"h(">)h"_html << time << R"h(</span>
         </div>)h"_html;
    // clang-format on
    if (!current) {
      // Takes the opposite case of the Current badge, so a row shows one or the other: of the
      // three sessions, the first gets the badge and the other two get Revoke. The article is
      // closed after this in both cases.
      r << R"h(<wa-button variant="danger" appearance="plain" size="s">Revoke</wa-button>)h"_html;
    }
    r << "</article>"_html;
  };
}

kit::Component ConnectedAppsCard() {
  return [](kit::Renderer& r) {
    // clang-format off
    r << R"h(<wa-card>
               <div slot="header" class="wa-flank">
                 <span class="wa-heading-m">Connected Apps</span> <wa-button appearance="plain"
                   size="s">Manage</wa-button>
               </div>
               <div class="wa-stack">)h"_html;
    // clang-format on
    bool first = true;
    // Follows table order with no sorting, so a new app appears where its row is added. Each row
    // is rendered within its own pass, while the component that borrows its fields still exists.
    for (const App& a : kApps) {
      if (!first) r << "<wa-divider></wa-divider>"_html;
      first = false;
      r << ConnectedAppRow(a.initials, a.bg, a.name, a.domain, a.badge);
    }
    // clang-format off
    r << R"h(</div>
             <div slot="footer">
               <a href="/connections" class="wa-cluster wa-gap-xs wa-caption-s"
                 style="color: var(--wa-color-primary);">
                 <span>Manage all connections</span> <wa-icon name="arrow-right"></wa-icon>
               </a>
             </div>
           </wa-card>)h"_html;
    // clang-format on
  };
}

kit::Component ConnectedAppRow(const std::string_view& initials, const std::string_view& bg,
                               const std::string_view& name, const std::string_view& domain,
                               const std::string_view& badge) {
  // Five texts are one over the capture limit, so they are borrowed like those in PendingAction,
  // and the same rule applies: render within the expression that builds the component.
  return [&initials, &bg, &name, &domain, &badge](kit::Renderer& r) {
    // clang-format off
    r << R"h(<article class="wa-flank wa-gap-m">
               <wa-avatar aria-hidden="true" initials=")h"_html << initials << R"h("
                 style="--size: 36px; background: )h"_html << kit::StylePart{bg} << R"h(;"></wa-avatar>
               <div class="wa-split">
                 <div class="wa-stack wa-gap-0">
                   <div class="wa-cluster wa-gap-xs">
                     <span class="wa-heading-s">)h"_html << name << "</span> "_html;
    // clang-format on
    if (!badge.empty()) {
      // Tests the text itself, as the table has no separate flag. "transact" gives one app a
      // warning pill, and the two apps with an empty badge get no blank pill.
      r << R"h(<wa-badge variant="warning" pill>)h"_html << badge << "</wa-badge>"_html;
    }
    // clang-format off
    r << R"h(</div>
             <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)h"_html << domain << R"h(</span>
           </div>
         </div>
         <wa-dropdown>
           <wa-button appearance="plain" slot="trigger">
             <wa-icon name="ellipsis-vertical" label="Actions"></wa-icon>
           </wa-button> <wa-dropdown-item>View Permissions</wa-dropdown-item>
           <wa-divider></wa-divider>
           <wa-dropdown-item style="color: var(--wa-color-danger);">Disconnect</wa-dropdown-item>
         </wa-dropdown>
       </article>)h"_html;
    // clang-format on
  };
}

}  // namespace views
