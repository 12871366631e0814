#include "views/dashboard.h"

namespace views {

std::string_view nftBadgeVariant(std::string_view badge) {
  if (badge == "Listed") return "success";
  if (badge == "Rare") return "brand";
  return "neutral";
}

kit::Component NFTsPanel(const std::vector<models::NFT>& nfts) {
  return [&nfts](kit::Renderer& r) {
    r << R"(<header style="margin-bottom: var(--wa-space-l);">
              <div class="wa-flank">
                <div class="wa-stack wa-gap-2xs">
                  <span class="wa-heading-l">NFTs</span> <span class="wa-caption-s")"
         R"( style="color: var(--wa-color-neutral-500);">Your digital collectibles portfolio</span>
                </div>
                <div class="wa-cluster wa-gap-s">
                  <wa-button variant="neutral" appearance="outlined" size="s">
                    <wa-icon slot="start" name="eye-slash"></wa-icon> Hidden (2)</wa-button> <wa-button)"
         R"( variant="brand" size="s">
                    <wa-icon slot="start" name="plus"></wa-icon> Import NFT</wa-button>
                </div>
              </div>
            </header>
            <div class="wa-grid stats-grid">)"_html
      << StatCard("Total NFTs", "12", "across 5 collections", "neutral")
      << StatCard("Estimated Value", "$8,420.50", "+12.4% this week", "success")
      << StatCard("Floor Value", "4.2 ETH", "$9,851.40", "neutral") << R"(</div>
            <wa-card>
              <div class="filter-bar">
                <wa-select placeholder="All Collections" size="s" style="min-width: 160px;" with-clear>
                  <wa-option value="bayc">Bored Ape Yacht Club</wa-option>
                  <wa-option value="teyo">Teyo Genesis</wa-option>
                </wa-select> <wa-select placeholder="Sort by" value="recent" size="s" style="min-width: 140px;">
                  <wa-option value="recent">Recently Added</wa-option>
                  <wa-option value="value-high">Value: High to Low</wa-option>
                  <wa-option value="value-low">Value: Low to High</wa-option>
                </wa-select>
              </div>
              <div class="nft-grid">)"_html;
    for (const models::NFT& n : nfts) r << NFTCard(n);
    r << "</div></wa-card>"_html;
  };
}

kit::Component StatCard(std::string_view label, std::string_view value, std::string_view subtitle,
                        std::string_view variant) {
  return [label, value, subtitle, variant](kit::Renderer& r) {
    r << R"(<wa-card class="stat-card">
              <div class="wa-stack wa-gap-3xs">
                <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << label << R"(</span> <span class=")"_html
      << kit::Classes{"wa-heading-l",
                      {"change-positive", variant == "success"},
                      {"change-negative", variant == "danger"}}
      << R"(">)"_html << value
      << R"(</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)"_html
      << subtitle << "</span></div></wa-card>"_html;
  };
}

kit::Component NFTCard(const models::NFT& nft) {
  return [&nft](kit::Renderer& r) {
    r << R"(<div class="nft-card"><div class="nft-image"><img src=")"_html << nft.Image
      << R"(" alt=")"_html << nft.Name << R"("> )"_html;
    if (!nft.Badge.empty()) {
      r << R"(<div class="nft-badge"><wa-badge variant=")"_html << nftBadgeVariant(nft.Badge)
        << R"(" pill>)"_html << nft.Badge << "</wa-badge></div>"_html;
    }
    // The tooltips find their buttons by id; a name may hold spaces.
    const kit::IdPart id{nft.Name};
    r << R"(<div class="nft-actions">
              <wa-button appearance="plain" id="nft-)"_html
      << id << R"(-send">
                <wa-icon name="paper-plane" label="Send"></wa-icon>
              </wa-button>
              <wa-tooltip for="nft-)"_html
      << id
      << R"(-send">Send</wa-tooltip> <wa-button)"
         R"( appearance="plain" id="nft-)"_html
      << id << R"(-hide">
                <wa-icon name="eye-slash" label="Hide"></wa-icon>
              </wa-button>
              <wa-tooltip for="nft-)"_html
      << id
      << R"(-hide">Hide</wa-tooltip>
            </div>
          </div>)"
         R"(<div class="nft-info"><div class="nft-collection">)"_html;
    if (nft.Verified) {
      r << R"(<wa-icon name="badge-check" variant="solid")"
           R"( style="color: var(--wa-color-primary); font-size: 12px;"></wa-icon> )"_html;
    }
    r << R"(<span class="nft-collection-name">)"_html << nft.Collection
      << R"(</span></div><div class="nft-name">)"_html << nft.Name
      << R"(</div><div class="nft-price-row"><span class="nft-floor">Floor: )"_html << nft.Floor
      << R"(</span> <span class="nft-value">)"_html << nft.Value
      << "</span></div></div></div>"_html;
  };
}

}  // namespace views
