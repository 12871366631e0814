/*
 * Builds the markup of the NFT tab: a header, three summary cards, a filter bar and a grid with
 * one card per NFT. Each component is a lambda that writes to a kit::Renderer when it is run, so
 * the models are read at that moment and not when the component is made. NFTsPanel streams the
 * StatCard and NFTCard components into its own markup, and NFTCard asks nftBadgeVariant how to
 * colour a badge. Elements opened in one literal are often closed in a later one, so the order of
 * the writes matters.
 */
#include "views/dashboard.h"
#include "views/dashboard_parts.h"

namespace views {

// The match is exact and minds case: "Listed" gives "success", but "listed" falls through to
// "neutral". The returned views point at string literals, so they stay valid for the whole run.
std::string_view nftBadgeVariant(std::string_view badge) {
  if (badge == "Listed") return "success";
  if (badge == "Rare") return "brand";
  return "neutral";
}

// The component keeps a reference to the vector, not a copy, so nfts must outlive it. Only the
// grid follows nfts; the figures in the three cards are fixed text.
kit::Component NFTsPanel(const std::vector<models::NFT>& nfts) {
  return [&nfts](kit::Renderer& r) {
    // Leaves the header and its row open. The literal below adds the buttons and then closes both,
    // so the stats grid starts outside the header.
    dashboard_parts::openPanelHeader(r, "NFTs"_html, "Your digital collectibles portfolio"_html);
    // clang-format off
    r << R"h(<div class="wa-cluster wa-gap-s">
               <wa-button variant="neutral" appearance="outlined" size="s">
                 <wa-icon slot="start" name="eye-slash"></wa-icon> Hidden (2)</wa-button> <wa-button
                 variant="brand" size="s">
                 <wa-icon slot="start" name="plus"></wa-icon> Import NFT</wa-button>
             </div>
           </div>
         </header>
         <div class="wa-grid stats-grid">)h"_html;
    // clang-format on
    r << StatCard("Total NFTs", "12", "across 5 collections", "neutral")
      << StatCard("Estimated Value", "$8,420.50", "+12.4% this week", "success")
      << StatCard("Floor Value", "4.2 ETH", "$9,851.40", "neutral");
    // clang-format off
    r << R"h(</div>
             <wa-card>
               <div class="filter-bar">
                 <wa-select placeholder="All Collections" size="s" style="min-width: 160px;" with-clear>
                   <wa-option value="bayc">Bored Ape Yacht Club</wa-option>
                   <wa-option value="teyo">Teyo Genesis</wa-option>
                 </wa-select> <wa-select placeholder="Sort by" value="recent" size="s"
                   style="min-width: 140px;">
                   <wa-option value="recent">Recently Added</wa-option>
                   <wa-option value="value-high">Value: High to Low</wa-option>
                   <wa-option value="value-low">Value: Low to High</wa-option>
                 </wa-select>
               </div>
               <div class="nft-grid">)h"_html;
    // clang-format on
    for (const models::NFT& n : nfts) r << NFTCard(n);
    // Closes the grid and the card around it, both opened before the loop. With no NFTs the grid
    // is still written, only empty.
    r << "</div></wa-card>"_html;
  };
}

kit::Component StatCard(std::string_view label, std::string_view value, std::string_view subtitle,
                        std::string_view variant) {
  // The views are copied but not their characters, so the text passed in must still exist at
  // render time. The literals from NFTsPanel do.
  return [label, value, subtitle, variant](kit::Renderer& r) {
    // The variant colours the value, not the subtitle: with "success", "$8,420.50" gets
    // change-positive while "+12.4% this week" keeps the neutral colour. "neutral", or any word
    // but "success" and "danger", switches on neither class.
    const bool up = variant == "success";
    const bool down = variant == "danger";
    // clang-format off
    r << R"h(<wa-card class="stat-card">
               <div class="wa-stack wa-gap-3xs">
                 <span class="wa-caption-xs"
                   style="color: var(--wa-color-neutral-500);">)h"_html << label << R"h(</span> <span
                   class=")h"_html << kit::Classes{"wa-heading-l", {"change-positive", up}, {"change-negative", down}}
                   << R"h(">)h"_html << value << R"h(</span> <span class="wa-caption-xs"
                   style="color: var(--wa-color-neutral-500);">)h"_html << subtitle << R"h(</span>
               </div>
             </wa-card>)h"_html;
    // clang-format on
  };
}

// Refers to the caller's NFT, which must live until the card is rendered. An empty Badge drops the
// whole badge block, while an unverified NFT loses only the check icon before its collection name.
kit::Component NFTCard(const models::NFT& nft) {
  return [&nft](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="nft-card">
               <div class="nft-image">
                 <img src=")h"_html << nft.Image << R"h(" alt=")h"_html << nft.Name << R"h("> )h"_html;
    // clang-format on
    if (!nft.Badge.empty()) {
      // clang-format off
      r << R"h(<div class="nft-badge">
                 <wa-badge variant=")h"_html << nftBadgeVariant(nft.Badge) << R"h("
                   pill>)h"_html << nft.Badge << R"h(</wa-badge>
               </div>)h"_html;
      // clang-format on
    }
    // The tooltips find their buttons by id; a name may hold spaces.
    const kit::IdPart id{nft.Name};
    // clang-format off
    r << R"h(<div class="nft-actions">
               <wa-button appearance="plain" id="nft-)h"_html << id << R"h(-send">
                 <wa-icon name="paper-plane" label="Send"></wa-icon>
               </wa-button>
               <wa-tooltip for="nft-)h"_html << id << R"h(-send">Send</wa-tooltip> <wa-button
                 appearance="plain" id="nft-)h"_html << id << R"h(-hide">
                 <wa-icon name="eye-slash" label="Hide"></wa-icon>
               </wa-button>
               <wa-tooltip for="nft-)h"_html << id << R"h(-hide">Hide</wa-tooltip>
             </div>
           </div>
           <div class="nft-info">
             <div class="nft-collection">)h"_html;
    // clang-format on
    if (nft.Verified) {
      // clang-format off
      r << R"h(<wa-icon name="badge-check" variant="solid"
                 style="color: var(--wa-color-primary); font-size: 12px;"></wa-icon> )h"_html;
      // clang-format on
    }
    // clang-format off
    r << R"h(<span class="nft-collection-name">)h"_html << nft.Collection << R"h(</span>
           </div>
           <div class="nft-name">)h"_html << nft.Name << R"h(</div>
           <div class="nft-price-row">
             <span class="nft-floor">Floor: )h"_html << nft.Floor << R"h(</span> <span
               class="nft-value">)h"_html << nft.Value << R"h(</span>
           </div>
         </div>
       </div>)h"_html;
    // clang-format on
  };
}

}  // namespace views
