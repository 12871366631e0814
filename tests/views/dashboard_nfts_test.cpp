/*
 * Renders the NFT tab and its parts to strings and compares them with the expected markup. The
 * badge mapping and the stat card are checked through tables of cases, and the panel is then
 * compared with the rendered cards it should contain. The card tests start from sample data,
 * change or replace its fields, and check which elements disappear, how text is escaped and how
 * element ids are formed from the name.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "models/dashboard.h"
#include "text_search.h"
#include "views/dashboard.h"
#include "views/dashboard_test_util.h"

namespace {

using dashboardtest::kHostile;
using dashboardtest::kHostileEscaped;
using dashboardtest::render;
using dashboardtest::sample;

// ---- NFTs ----

TEST(NFTBadgeVariant, ExactCaseSensitiveMapping) {
  // Matching is exact: "Listed" gives success and "Rare" gives brand, while another case, a
  // trailing space, an empty string or an unknown word falls back to neutral.
  struct Case {
    std::string_view badge, want;
  } cases[] = {{"Listed", "success"}, {"Rare", "brand"},    {"listed", "neutral"},
               {"RARE", "neutral"},   {"", "neutral"},      {"Listed ", "neutral"},
               {"New", "neutral"},    {kHostile, "neutral"}};
  for (const Case& c : cases) EXPECT_EQ(views::nftBadgeVariant(c.badge), c.want) << c.badge;
}

TEST(StatCard, VariantAddsAColourClass) {
  // Success and danger add a colour class after the heading class. Other values, including
  // "Success" with a capital, leave the heading class alone, with no trailing space.
  struct Case {
    std::string_view variant, classes;
  } cases[] = {{"success", "wa-heading-l change-positive"},
               {"danger", "wa-heading-l change-negative"},
               {"neutral", "wa-heading-l"},
               {"Success", "wa-heading-l"},
               {"warning", "wa-heading-l"},
               {"", "wa-heading-l"}};
  for (const Case& c : cases) {
    EXPECT_EQ(
        render(views::StatCard("L", "V", "S", c.variant)),
        R"(<wa-card class="stat-card"><div class="wa-stack wa-gap-3xs"><span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">L</span> )"
        R"(<span class=")" +
            std::string(c.classes) +
            R"(">V</span> <span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">S</span></div></wa-card>)")
        << c.variant;
  }
  const std::string hostile = render(views::StatCard(kHostile, kHostile, kHostile, kHostile));
  EXPECT_FALSE(contains(hostile, kHostile));
  // Four hostile arguments give three copies, because the variant merely selects a class and its
  // text is not written out.
  EXPECT_EQ(count(hostile, kHostileEscaped), 3u);
}

TEST(NFTsPanel, HeaderCardsSelectsAndGrid) {
  const std::string got = render(views::NFTsPanel(sample().NFTs));
  EXPECT_TRUE(got.starts_with("<header ")) << got.substr(0, 400);
  EXPECT_TRUE(inOrder(
      got,
      {R"(<span class="wa-heading-l">NFTs</span>)", ">Your digital collectibles portfolio</span>",
       R"(<wa-button variant="neutral" appearance="outlined" size="s"><wa-icon slot="start" name="eye-slash"></wa-icon> Hidden (2)</wa-button>)",
       R"(<wa-button variant="brand" size="s"><wa-icon slot="start" name="plus"></wa-icon> Import NFT</wa-button>)",
       "</header>", R"(<div class="wa-grid stats-grid">)",
       render(views::StatCard("Total NFTs", "12", "across 5 collections", "neutral")) +
           render(views::StatCard("Estimated Value", "$8,420.50", "+12.4% this week", "success")) +
           render(views::StatCard("Floor Value", "4.2 ETH", "$9,851.40", "neutral")) +
           "</div><wa-card>",
       R"(<div class="filter-bar">)", R"(<div class="nft-grid">)"}))
      << got;
  // The two selects: the collections with nothing chosen, then the order, recent first.
  const std::vector<std::string> selects = between(got, "<wa-select ", "</wa-select>");
  // Stops the test here when the count is wrong, since the lines below index both elements.
  ASSERT_EQ(selects.size(), 2u) << got;
  // The extracted text starts after the opening tag's name, so the tag is put back in front before
  // its attributes are looked up.
  EXPECT_EQ(attrOfTag("<wa-select " + selects[0], "<wa-select", "placeholder"), "All Collections");
  // A null optional means that the attribute is absent, which differs from an attribute with an
  // empty value. With no value set, the placeholder is what the user sees.
  EXPECT_EQ(attrOfTag("<wa-select " + selects[0], "<wa-select", "value"), std::nullopt);
  EXPECT_EQ(between(selects[0], "<wa-option value=\"", "\""),
            (std::vector<std::string>{"bayc", "teyo"}));
  EXPECT_TRUE(
      inOrder(selects[0], {">Bored Ape Yacht Club</wa-option>", ">Teyo Genesis</wa-option>"}));
  EXPECT_EQ(attrOfTag("<wa-select " + selects[1], "<wa-select", "placeholder"), "Sort by");
  EXPECT_EQ(attrOfTag("<wa-select " + selects[1], "<wa-select", "value"), "recent");
  EXPECT_EQ(between(selects[1], "<wa-option value=\"", "\""),
            (std::vector<std::string>{"recent", "value-high", "value-low"}));
  EXPECT_TRUE(inOrder(selects[1], {">Recently Added</wa-option>", ">Value: High to Low</wa-option>",
                                   ">Value: Low to High</wa-option>"}));
  // The cards follow the order of the list with nothing between them, and the grid and its card
  // close straight after the last one.
  EXPECT_TRUE(got.ends_with(render(views::NFTCard(sample().NFTs[0])) +
                            render(views::NFTCard(sample().NFTs[1])) + "</div></wa-card>"));
  // An empty list leaves an empty grid, yet the stat cards keep their texts, so those figures do
  // not come from the list passed in.
  const std::string empty = render(views::NFTsPanel({}));
  EXPECT_TRUE(empty.ends_with(R"(<div class="nft-grid"></div></wa-card>)"));
  EXPECT_TRUE(contains(empty, "across 5 collections"));
}

TEST(NFTCard, ImageBadgeActionsThenInfoWithIdsFromTheName) {
  const models::NFT& ape = sample().NFTs[0];
  // The escaping check on the image source proves something only if the sample address holds an
  // ampersand, so the test requires one first.
  ASSERT_NE(ape.Image.find('&'), std::string::npos);
  std::string src = ape.Image;
  // Searching again from p + 1 steps over the ampersand that was just written. Starting at p would
  // find it again and loop forever: "a&b" becomes "a&amp;b", and the next search begins at the
  // letter a of "amp".
  for (size_t p = src.find('&'); p != std::string::npos; p = src.find('&', p + 1)) {
    src.replace(p, 1, "&amp;");
  }
  // In the ids expected below, each character that is not id-safe turns into one dash. "Bored Ape
  // #4521" becomes "Bored-Ape--4521", with two dashes for the space and the hash sign.
  const std::string got = render(views::NFTCard(ape));
  EXPECT_TRUE(got.starts_with(R"(<div class="nft-card"><div class="nft-image"><img src=")")) << got;
  EXPECT_EQ(attrOfTag(got, "<img", "src"), src);
  EXPECT_EQ(attrOfTag(got, "<img", "alt"), "Bored Ape #4521");
  // Each tooltip attaches to its button by an id made of the name's id-safe bytes.
  EXPECT_TRUE(inOrder(
      got, {R"(<div class="nft-badge"><wa-badge variant="success" pill>Listed</wa-badge></div>)",
            R"(<div class="nft-actions">)", R"(id="nft-Bored-Ape--4521-send")", R"(label="Send")",
            R"(<wa-tooltip for="nft-Bored-Ape--4521-send">Send</wa-tooltip>)",
            R"(id="nft-Bored-Ape--4521-hide")", R"(label="Hide")",
            R"(<wa-tooltip for="nft-Bored-Ape--4521-hide">Hide</wa-tooltip>)",
            R"(<div class="nft-info"><div class="nft-collection"><wa-icon name="badge-check")",
            R"(<span class="nft-collection-name">Bored Ape Yacht Club</span>)",
            R"(<div class="nft-name">Bored Ape #4521</div>)",
            R"(<span class="nft-floor">Floor: 28.5 ETH</span>)",
            R"(<span class="nft-value">32.0 ETH</span>)"}))
      << got;
  EXPECT_TRUE(got.ends_with("</div></div></div>")) << got;
  EXPECT_TRUE(contains(render(views::NFTCard(sample().NFTs[1])),
                       R"(<wa-badge variant="brand" pill>Rare</wa-badge>)"));
}

TEST(NFTCard, BadgeAndVerifiedAreOptional) {
  // This is a copy, so clearing its fields does not touch the sample data.
  models::NFT n = sample().NFTs[0];
  n.Badge = "";
  n.Verified = false;
  const std::string got = render(views::NFTCard(n));
  EXPECT_FALSE(contains(got, "nft-badge"));
  EXPECT_FALSE(contains(got, "wa-badge"));
  EXPECT_FALSE(contains(got, "badge-check"));
  // The space after the image stays when the badge is left out, and the actions follow it
  // directly.
  EXPECT_TRUE(contains(got, R"(alt="Bored Ape #4521"> <div class="nft-actions">)"));
  EXPECT_TRUE(contains(got, R"(<div class="nft-collection"><span class="nft-collection-name">)"));
  // A badge with an unknown spelling is still shown with its text as given, in the neutral
  // variant.
  n.Badge = "listed";
  EXPECT_TRUE(contains(
      render(views::NFTCard(n)),
      R"(<div class="nft-badge"><wa-badge variant="neutral" pill>listed</wa-badge></div>)"));
}

TEST(NFTCard, HostileValuesEscaped) {
  // Six text fields take the hostile value, and the final true turns the verified mark on.
  const models::NFT n{kHostile, kHostile, kHostile, kHostile, kHostile, kHostile, true};
  const std::string got = render(views::NFTCard(n));
  EXPECT_FALSE(contains(got, kHostile));
  EXPECT_TRUE(
      contains(got, R"(<img src=")" + kHostileEscaped + R"(" alt=")" + kHostileEscaped + R"(">)"));
  EXPECT_TRUE(
      contains(got, R"(<wa-badge variant="neutral" pill>)" + kHostileEscaped + "</wa-badge>"));
  // src, alt, badge, collection, name, floor, value; the ids and `for`s of the two tooltips
  // keep only the name's id-safe bytes.
  EXPECT_EQ(count(got, kHostileEscaped), 7u);
  // Two matches are the button's id and the tooltip's reference to it, which must be equal for the
  // tooltip to attach. The quote, the space and the angle brackets have each become a dash, so the
  // value cannot end the attribute early.
  EXPECT_EQ(count(got, R"("nft--script-x--script---onmouseover--a--b-send")"), 2u);
}

}  // namespace
