/*
 * Checks the transaction history components by rendering them to strings and comparing the markup
 * with literal HTML. The tests build upward: number, text and page-window functions first, then
 * single cells, then rows, date groups, the summary and the filter bar. The larger tests build
 * their expected text from smaller components that have exact tests of their own, so a change in a
 * cell's markup shows up in that cell's test. One hostile string and its escaped form are shared
 * throughout to show that field text cannot alter the markup. The sample data functions are
 * compared field by field, and the last tests check the stylesheet.
 */
#include "components/transactions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "components/style_rules.h"
#include "components_assets.h"
#include "kit/kit.h"
#include "text_search.h"

namespace {

using namespace components;

// Lets a test treat a component as a plain string, so whole outputs can be compared with
// EXPECT_EQ, including spaces between elements.
std::string render(const kit::Component& c) { return kit::renderToString(c); }

// Holds all five characters that HTML escaping deals with: <, >, double quote, & and single quote.
// The quote followed by onmouseover would end a double-quoted attribute and start a new one if it
// were written out raw, so the same text tests both element content and attribute values.
const std::string kHostile = R"(<script>x</script>" onmouseover="a&'b)";
// Comparisons are by exact text, so the spelling of each entity matters: quotes are expected as
// the numeric &#34; and &#39;, the others as named entities. An escaper that wrote &quot; would
// mean the same to a browser and still fail here.
const std::string kHostileEscaped =
    "&lt;script&gt;x&lt;/script&gt;&#34; onmouseover=&#34;a&amp;&#39;b";

// ---- number and text functions ----

TEST(FormatTxCount, OneIsSingularEverythingElsePlural) {
  // Only the exact value 1 drops the final s; 0 takes the plural. The last row is the largest
  // 32-bit int, printed in full and without digit grouping.
  struct Case {
    int count;
    std::string want;
  } cases[] = {
      {1, "1 transaction"},      {0, "0 transactions"},
      {2, "2 transactions"},     {3, "3 transactions"},
      {42, "42 transactions"},   {100, "100 transactions"},
      {128, "128 transactions"}, {2147483647, "2147483647 transactions"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatTxCount(c.count), c.want) << "count " << c.count;
}

// A part-filled last page counts as a page: 82 rows at 10 per page need 9, while 80 need exactly
// 8. The INT_MAX rows rule out the usual (total + perPage - 1) / perPage in int, because that sum
// would overflow before the division.
TEST(TotalPages, CeilingOfTotalOverPerPage) {
  struct Case {
    int total, perPage, want;
  } cases[] = {
      {82, 10, 9},
      {80, 10, 8},
      {81, 10, 9},
      {0, 10, 0},
      {1, 10, 1},
      {10, 10, 1},
      {11, 10, 2},
      {82, 25, 4},
      {82, 100, 1},
      {5, 1, 5},
      // No overflow at the edge of int.
      {INT_MAX, 1, INT_MAX},
      {INT_MAX, 10, 214748365},
      {INT_MAX, INT_MAX, 1},
      // Outside the data model: no pages rather than a fault.
      {82, 0, 0},
      {82, -3, 0},
      {-25, 10, 0},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each failing row, and the streamed inputs
  // tell which row it was.
  for (const Case& c : cases) {
    EXPECT_EQ(totalPages(c.total, c.perPage), c.want)
        << "total " << c.total << ", perPage " << c.perPage;
  }
}

// The first row is (page - 1) * perPage + 1 and the last is page * perPage, so page 2 at 25 gives
// 26-50. Page 0 at 10 follows the same formula to -9 and 0, which prints as "-9-0" since the
// separator is also a hyphen. For INT_MAX twice the last row is INT_MAX squared, which needs 64
// bits.
TEST(FormatRange, FirstAndLastRowOfAFullPage) {
  struct Case {
    int page, perPage;
    std::string want;
  } cases[] = {
      {1, 10, "1-10"},
      {2, 10, "11-20"},
      {9, 10, "81-90"},  // not cut at the total: the function is not given it
      {101, 10, "1001-1010"},
      {2, 25, "26-50"},
      {1, 1, "1-1"},
      // 64-bit arithmetic: no overflow for any int pair.
      {INT_MAX, INT_MAX, "4611686011984936963-4611686014132420609"},
      {0, 10, "-9-0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatRange(c.page, c.perPage), c.want)
        << "page " << c.page << ", perPage " << c.perPage;
  }
}

// The three functions share one table because they must agree on the same plain form. The 1000 row
// shows that no thousands separator is added.
TEST(FormatNumbers, PlainDecimalNumerals) {
  struct Case {
    int n;
    std::string want;
  } cases[] = {{0, "0"},   {7, "7"},     {10, "10"},    {12, "12"},
               {82, "82"}, {128, "128"}, {1000, "1000"}};
  for (const Case& c : cases) {
    EXPECT_EQ(formatTotal(c.n), c.want) << c.n;
    EXPECT_EQ(formatPerPage(c.n), c.want) << c.n;
    EXPECT_EQ(formatSwapCount(c.n), c.want) << c.n;
  }
}

// The result is raw text, not HTML: "<x" gives a bare "<", and escaping is left to the component
// that renders it. Beyond ASCII the input is read as UTF-8, so a lead byte such as C3 must bring
// its continuation byte along, or an avatar would show half a character.
TEST(AssetInitial, FirstByteOrQuestionMark) {
  // The "?" rows cover the ways a first character can be malformed: cut short (C3 alone), a wrong
  // third byte (E2 82 X), a stray continuation byte (89), an overlong form (C0 80), and bytes that
  // cannot start a character (FF, F5). When adding rows, remember that a \x escape swallows every
  // hex digit after it, so the letter that follows must not be A to F.
  struct Case {
    std::string asset, want;
  } cases[] = {{"", "?"},
               {"TYO", "T"},
               {"ETH", "E"},
               {"u", "u"},
               {"<x", "<"},
               // Outside ASCII: the whole first character, or "?" for a broken one.
               {"\xC3\x89TH", "\xC3\x89"},
               {"\xE2\x82\xAC", "\xE2\x82\xAC"},
               {"\xF0\x9F\x92\xB0x", "\xF0\x9F\x92\xB0"},
               {"\xC3", "?"},
               {"\xE2\x82X", "?"},
               {"\x89TH", "?"},
               {"\xC0\x80", "?"},
               {"\xFF", "?"},
               {"\xF5\x80\x80\x80", "?"},
               {"\xED\xA0\x80", "?"},   // a surrogate
               {"\xE0\x80\x80", "?"}};  // overlong
  for (const Case& c : cases) EXPECT_EQ(assetInitial(c.asset), c.want) << c.asset;
}

// ---- pagination items ----

// "[n]" for the active page, "..." for an ellipsis; "|" joins side-by-side items.
std::string describe(const PageItems& items) {
  // Turns the item list into one short line so the table below can show a whole pager per row. An
  // empty list gives an empty string.
  std::string out;
  bool first = true;
  for (const PageItem& it : items) {
    // The spaced flag belongs to the list, not to an item, so one choice of separator applies to
    // the whole line. Skipping it before the first item avoids a leading separator.
    if (!first) out += items.spaced ? " " : "|";
    first = false;
    // Ellipsis is tested first, so the page and active values of an ellipsis item are not looked
    // at.
    if (it.ellipsis) {
      out += "...";
    } else if (it.active) {
      out += "[" + std::to_string(it.page) + "]";
    } else {
      out += std::to_string(it.page);
    }
  }
  return out;
}

// Above five pages the list holds the first page, the last page and the current page with its
// neighbours. At either end the window is kept three wide, so page 1 of 9 still shows 2 and 3. An
// ellipsis appears wherever numbers are skipped, even a single one: page 4 of 9 goes from 1 to 3
// and hides only page 2.
TEST(PageItems, Table) {
  // A current page outside 1..pages picks the window of the nearest end but marks nothing active:
  // 12 of 9 gives the items of page 9 without brackets. The INT_MIN and INT_MAX rows make sure
  // that looking at the neighbours, current - 1 and current + 1, does not overflow.
  struct Case {
    int current, pages;
    std::string want;
  } cases[] = {
      // Nine pages.
      {1, 9, "[1] 2 3 ... 9"},
      {2, 9, "1 [2] 3 ... 9"},
      {3, 9, "1 2 [3] 4 ... 9"},
      {4, 9, "1 ... 3 [4] 5 ... 9"},
      {5, 9, "1 ... 4 [5] 6 ... 9"},
      {6, 9, "1 ... 5 [6] 7 ... 9"},
      {7, 9, "1 ... 6 [7] 8 9"},
      {8, 9, "1 ... 7 [8] 9"},
      {9, 9, "1 ... 7 8 [9]"},
      // Six pages: the first size with ellipses.
      {1, 6, "[1] 2 3 ... 6"},
      {3, 6, "1 2 [3] 4 ... 6"},
      {4, 6, "1 ... 3 [4] 5 6"},
      {6, 6, "1 ... 4 5 [6]"},
      // Up to five pages: every page, side by side.
      {1, 5, "[1]|2|3|4|5"},
      {3, 5, "1|2|[3]|4|5"},
      {5, 5, "1|2|3|4|[5]"},
      {1, 1, "[1]"},
      {1, 2, "[1]|2"},
      {0, 0, ""},
      {1, 0, ""},
      {1, -4, ""},
      // Out of range: the nearest page's items, nothing active.
      {0, 9, "1 2 3 ... 9"},
      {-7, 9, "1 2 3 ... 9"},
      {INT_MIN, 9, "1 2 3 ... 9"},
      {10, 9, "1 ... 7 8 9"},
      {12, 9, "1 ... 7 8 9"},
      {INT_MAX, 9, "1 ... 7 8 9"},
      {0, 3, "1|2|3"},
      {7, 3, "1|2|3"},
      // Huge page counts stay bounded.
      {1000, INT_MAX, "1 ... 999 [1000] 1001 ... 2147483647"},
      {INT_MAX, INT_MAX, "1 ... 2147483645 2147483646 [2147483647]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(pageItems(c.current, c.pages)), c.want)
        << "page " << c.current << " of " << c.pages;
  }
}

// The markup expected for one ellipsis. It is a span and not a button, so it cannot be clicked or
// reached with the keyboard.
constexpr std::string_view kEllipsis =
    R"(<span style="padding: 0 var(--wa-space-xs); color: var(--wa-color-neutral-500);">...</span>)";

TEST(PageButtons, FewPagesAreAdjacentButtons) {
  // With three pages the list is not spaced, so the buttons must touch with no text between them.
  // The active button carries both the class, for styling, and aria-current, for screen readers.
  EXPECT_EQ(
      render(pageButtons(2, 3)),
      R"(<button class="page-btn">1</button><button class="page-btn active" aria-current="page">2</button>)"
      R"(<button class="page-btn">3</button>)");
  // No pages means no output at all, not an empty wrapper.
  EXPECT_EQ(render(pageButtons(1, 0)), "");
}

TEST(PageButtons, ManyPagesAreSpacedWithEllipses) {
  // Page 4 of 6 is the list "1 ... 3 [4] 5 6". Each item is parted from the next by a single
  // space, and that space is part of the comparison.
  EXPECT_EQ(
      render(pageButtons(4, 6)),
      std::string(R"(<button class="page-btn">1</button> )") + std::string(kEllipsis) +
          R"( <button class="page-btn">3</button> <button class="page-btn active" aria-current="page">4</button>)"
          R"( <button class="page-btn">5</button> <button class="page-btn">6</button>)");
  // The window at the first page: 1 to 3, an ellipsis, then the last page. Here the active button
  // comes first, so no space may precede it.
  EXPECT_EQ(
      render(pageButtons(1, 9)),
      R"(<button class="page-btn active" aria-current="page">1</button> <button class="page-btn">2</button>)"
      R"( <button class="page-btn">3</button> )" +
          std::string(kEllipsis) + R"( <button class="page-btn">9</button>)");
}

// ---- pagination bar ----

constexpr std::string_view kPerPageOptions =
    R"(<wa-option value="10">10 / page</wa-option> <wa-option value="25">25 / page</wa-option> )"
    R"(<wa-option value="50">50 / page</wa-option> <wa-option value="100">100 / page</wa-option>)";

TEST(TxPagination, InfoThenPageSizeThenNumbers) {
  // The arguments are page, total and page size. The pieces are only checked for order, which
  // leaves the other attributes of the select free to change without breaking this test.
  const std::string got = render(TxPagination(1, 82, 10));
  EXPECT_TRUE(inOrder(got, {R"(<div class="pagination"><div class="pagination-info">)",
                            "Showing <strong>1-10</strong> of <strong>82</strong> transactions",
                            R"(<div class="pagination-controls">)", "<wa-select ", kPerPageOptions,
                            "</wa-select>", R"(<div class="page-numbers">)"}))
      << got;
  // The three closing tags end the page numbers, the controls and the bar itself, so nothing may
  // follow the numbers inside the bar.
  EXPECT_TRUE(got.ends_with("</div></div></div>")) << got;
  // The size select is named for the form and labelled for screen readers.
  EXPECT_EQ(attrOfTag(got, "<wa-select", "name"), "limit");
  EXPECT_EQ(attrOfTag(got, "<wa-select", "label"), "Transactions per page");
  EXPECT_EQ(attrOfTag(got, "<wa-select", "class"), "label-hidden");
  EXPECT_EQ(count(got, "<wa-option "), 4u);
}

// The previous arrow is off when page <= 1 and the next arrow when page >= pages. That is why page
// 0 of 9 can still go forward, page 12 of 9 can still go back, and a total of 0 turns both off.
TEST(TxPagination, ArrowButtonsAndPageSize) {
  const std::string prevOn =
      R"(<button class="page-btn" aria-label="Previous page"><wa-icon name="chevron-left"></wa-icon></button>)";
  // A disabled arrow carries the state twice: the class drives its look, and the disabled
  // attribute makes the browser ignore clicks.
  const std::string prevOff =
      R"(<button class="page-btn disabled" aria-label="Previous page" disabled><wa-icon name="chevron-left"></wa-icon></button>)";
  const std::string nextOn =
      R"(<button class="page-btn" aria-label="Next page"><wa-icon name="chevron-right"></wa-icon></button>)";
  const std::string nextOff =
      R"(<button class="page-btn disabled" aria-label="Next page" disabled><wa-icon name="chevron-right"></wa-icon></button>)";
  // The pages column is the page count the bar should derive from total and perPage, for example
  // 82 rows at 7 per page give 12. It is used only to build the expected buttons.
  struct Case {
    int page, total, perPage;
    bool prevDisabled, nextDisabled;
    std::string range, perPageValue;
    int pages;
  } cases[] = {
      {1, 82, 10, true, false, "1-10", "10", 9},
      {5, 82, 10, false, false, "41-50", "10", 9},
      {9, 82, 10, false, true, "81-90", "10", 9},
      {1, 5, 10, true, true, "1-10", "10", 1},  // a single page
      {1, 0, 10, true, true, "1-10", "10", 0},  // no pages at all
      {2, 82, 25, false, false, "26-50", "25", 4},
      {1, 82, 7, true, false, "1-7", "7", 12},  // a size outside the four options
      {0, 82, 10, true, false, "-9-0", "10", 9},
      {12, 82, 10, false, true, "111-120", "10", 9},
  };
  for (const Case& c : cases) {
    std::string got = render(TxPagination(c.page, c.total, c.perPage));
    std::string label = "page " + std::to_string(c.page) + " total " + std::to_string(c.total) +
                        " perPage " + std::to_string(c.perPage);
    // The numbered buttons come from pageButtons, which is checked against literal markup above.
    // This test therefore covers the page count handed to it and the arrows placed directly on
    // both sides.
    std::string numbers = (c.prevDisabled ? prevOff : prevOn) +
                          render(pageButtons(c.page, c.pages)) +
                          (c.nextDisabled ? nextOff : nextOn);
    EXPECT_NE(got.find(R"(<div class="page-numbers">)" + numbers + "</div>"), std::string::npos)
        << label << "\n"
        << got;
    EXPECT_NE(got.find("Showing <strong>" + c.range + "</strong> of <strong>" +
                       std::to_string(c.total) + "</strong> transactions"),
              std::string::npos)
        << label;
    // The select reports the size it was given, even 7, which matches none of its four options.
    EXPECT_NE(got.find(R"(<wa-select value=")" + c.perPageValue + R"(" size="s")"),
              std::string::npos)
        << label;
  }
}

TEST(TxPagination, ZeroTotalHasNoNumberedButtons) {
  std::string got = render(TxPagination(1, 0, 10));
  // The search text includes the closing quote of the class, so it finds only plain numbered
  // buttons. The two arrows are still present with total 0, but their class is "page-btn disabled"
  // and does not match.
  EXPECT_EQ(got.find(R"(<button class="page-btn">)"), std::string::npos) << got;
  EXPECT_EQ(got.find("page-btn active"), std::string::npos) << got;
}

// A page size of 0 makes totalPages return 0 where a plain division would fault. Page 1 is then
// already past the end, so both arrows are off and no numbers stand between them.
TEST(TxPagination, PerPageBelowOneDoesNotFault) {
  std::string got = render(TxPagination(1, 82, 0));
  EXPECT_NE(got.find(R"(<wa-select value="0")"), std::string::npos);
  // No pages: both arrows disabled.
  EXPECT_NE(
      got.find(
          R"(<div class="page-numbers"><button class="page-btn disabled" )"
          R"(aria-label="Previous page" disabled>)"
          R"(<wa-icon name="chevron-left"></wa-icon></button><button class="page-btn )"
          R"(disabled" aria-label="Next page" disabled><wa-icon name="chevron-right"></wa-icon></button></div>)"),
      std::string::npos)
      << got;
}

// ---- row cells ----

TEST(TxIcon, KindsAndOtherText) {
  // The kind is always copied into the class, but an icon is added only for the five exact names.
  // An unknown kind such as "stake" keeps its box without an icon, so the row layout holds. An
  // empty kind must leave no trailing space after "tx-icon".
  struct Case {
    std::string kind, want;
  } cases[] = {
      {"send", R"(<div class="tx-icon send"><wa-icon name="arrow-up"></wa-icon></div>)"},
      {"receive", R"(<div class="tx-icon receive"><wa-icon name="arrow-down"></wa-icon></div>)"},
      {"swap",
       R"(<div class="tx-icon swap"><wa-icon name="arrow-right-arrow-left"></wa-icon></div>)"},
      {"approve", R"(<div class="tx-icon approve"><wa-icon name="check"></wa-icon></div>)"},
      {"contract", R"(<div class="tx-icon contract"><wa-icon name="file-code"></wa-icon></div>)"},
      {"stake", R"(<div class="tx-icon stake"></div>)"},
      {"Send", R"(<div class="tx-icon Send"></div>)"},  // case-sensitive
      {"send ", R"(<div class="tx-icon send "></div>)"},
      {"", R"(<div class="tx-icon"></div>)"},
      {"\" onmouseover=\"x", R"(<div class="tx-icon &#34; onmouseover=&#34;x"></div>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(TxIcon(c.kind)), c.want) << "kind " << c.kind;
}

// An empty third argument selects the single-asset form. Its avatar is hidden from screen readers
// because the ticker stands next to it as text and would otherwise be announced twice.
TEST(TxAssetBadge, OneAssetShowsAvatarAndTicker) {
  EXPECT_EQ(
      render(TxAssetBadge("ETH", "#627eea", "", "")),
      R"(<div class="tx-asset"><wa-avatar initials="E" aria-hidden="true" style="--size: 24px; )"
      R"(background: #627eea;"></wa-avatar> <span>ETH</span></div>)");
  // With no ticker the avatar falls back to the "?" of assetInitial, and the empty span and the
  // empty background value are still written.
  EXPECT_EQ(
      render(TxAssetBadge("", "", "", "")),
      R"(<div class="tx-asset"><wa-avatar initials="?" aria-hidden="true" style="--size: 24px; background: ;">)"
      R"(</wa-avatar> <span></span></div>)");
}

// A swap prints no ticker text, so each avatar carries its ticker as a label instead of being
// hidden. The gradient contains commas, parentheses and # signs and must come through the style
// handling unchanged.
TEST(TxAssetBadge, SwapShowsTwoAvatarsAndNoTickers) {
  EXPECT_EQ(
      render(TxAssetBadge("TYO", "linear-gradient(135deg, #17c2ff, #0090ff)", "USDC", "#2775ca")),
      R"(<div class="tx-asset"><wa-avatar initials="T" label="TYO" style="--size: 24px; background: )"
      R"(linear-gradient(135deg, #17c2ff, #0090ff);"></wa-avatar> <wa-icon name="arrow-right" )"
      R"(style="font-size: 10px; color: var(--wa-color-neutral-400);"></wa-icon> <wa-avatar )"
      R"(initials="U" label="USDC" style="--size: 24px; background: #2775ca;"></wa-avatar></div>)");
}

TEST(TxAssetBadge, HostileValuesStayInsideTheirAttributes) {
  // In the colour each quote becomes the CSS escape \000022. The six digits matter: in
  // \000022alert the letter a is itself a hex digit, and a shorter escape would absorb it.
  std::string got = render(TxAssetBadge(kHostile, "red\" onmouseover=\"alert(1)", "", ""));
  // The initial is the first byte, escaped; the colour is style-sanitised then escaped.
  EXPECT_EQ(
      got,
      R"(<div class="tx-asset"><wa-avatar initials="&lt;" aria-hidden="true" style="--size: 24px; )"
      R"(background: red\000022 onmouseover=\000022alert(1);"></wa-avatar> <span>)" +
          kHostileEscaped + "</span></div>");
  // Here the hostile values are on the target side of the swap. In the colour, < turns into
  // \00003C at the CSS stage, while > passes that stage and is written as &gt; by the HTML
  // escaping. The ticker's first character is a quote, so the initial itself needs escaping.
  std::string swap = render(TxAssetBadge("A", "", "\"><script>", "</style><script>"));
  EXPECT_EQ(
      swap,
      R"(<div class="tx-asset"><wa-avatar initials="A" label="A" style="--size: 24px; )"
      R"(background: ;"></wa-avatar> <wa-icon name="arrow-right" style="font-size: )"
      R"(10px; color: var(--wa-color-neutral-400);"></wa-icon> <wa-avatar )"
      R"(initials="&#34;" label="&#34;&gt;&lt;script&gt;" style="--size: 24px; background: \00003C/style&gt;\00003C)"
      R"(script&gt;;"></wa-avatar></div>)");
}

// The sign in the amount text is not consulted: "+5 ETH" with false is still marked negative.
// Whoever fills in a transaction must set the flag to agree with the text.
TEST(TxAmount, ClassFollowsIsPositiveOnly) {
  EXPECT_EQ(render(TxAmount("+0.25 ETH", "$586.25", true)),
            R"(<div class="tx-amount positive"><div class="value">+0.25 ETH</div>)"
            R"(<div class="usd">$586.25</div></div>)");
  EXPECT_EQ(render(TxAmount("+5 ETH", "$1", false)),
            R"(<div class="tx-amount negative"><div class="value">+5 ETH</div>)"
            R"(<div class="usd">$1</div></div>)");
  EXPECT_EQ(render(TxAmount(kHostile, kHostile, false)),
            R"(<div class="tx-amount negative"><div class="value">)" + kHostileEscaped +
                R"(</div><div class="usd">)" + kHostileEscaped + "</div></div>");
}

// Only the three exact lowercase words give a badge. Any other status drops the badge and its text
// does not appear anywhere, which is why the hostile status needs no escaped form here.
TEST(TxTime, BadgePerStatus) {
  struct Case {
    std::string status, badge;
  } cases[] = {
      {"confirmed", R"(<wa-badge variant="success">Confirmed</wa-badge>)"},
      {"pending", R"(<wa-badge variant="warning">Pending</wa-badge>)"},
      {"failed", R"(<wa-badge variant="danger">Failed</wa-badge>)"},
      {"Confirmed", ""},
      {"reverted", ""},
      {"", ""},
      {kHostile, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render(TxTime("2:34 PM", c.status)),
              R"(<div class="tx-time"><div class="time">2:34 PM</div>)" + c.badge + "</div>")
        << "status " << c.status;
  }
  EXPECT_EQ(render(TxTime(kHostile, "")),
            R"(<div class="tx-time"><div class="time">)" + kHostileEscaped + "</div></div>");
}

TEST(TxActions, ExplorerButtonAndCopyOfTheHash) {
  // The explorer button's tooltip attaches by an id made of the hash.
  // The id keeps only the hash's id-safe bytes; the copied value is the whole hash.
  const auto want = [](const std::string& id, const std::string& hash) {
    // The same id must appear on the button and in the tooltip's for attribute, or the tooltip
    // would not attach. The copy button takes its value separately, since the id may have lost
    // characters of the hash.
    return R"(<div class="tx-actions"><wa-button appearance="plain" id="tx-explorer-)" + id +
           R"("><wa-icon name="arrow-up-right-from-square" label="Explorer"></wa-icon></wa-button>)"
           R"(<wa-tooltip for="tx-explorer-)" +
           id + R"(">View on Explorer</wa-tooltip> <wa-copy-button value=")" + hash +
           R"(" copy-label="Copy hash"></wa-copy-button></div>)";
  };
  EXPECT_EQ(render(TxActions("0x8f4a2b1c...")), want("0x8f4a2b1c...", "0x8f4a2b1c..."));
  // Each character that is not kept in the id becomes one hyphen, with no merging of neighbours:
  // the >, quote and space before onmouseover give three. The dots in the plain hash above are
  // kept.
  EXPECT_EQ(render(TxActions(kHostile)),
            want("-script-x--script---onmouseover--a--b", kHostileEscaped));
}

// ---- rows and groups ----

TransactionDetail sampleReceive() {
  // A complete receive row with the same values as the first row of the sample data. ToAsset,
  // ToAssetColor, Date and ExplorerURL are not set, so tests that need them must fill them in.
  TransactionDetail tx;
  tx.Type = "receive";
  tx.Title = "Received ETH";
  tx.Description = "From: 0x742d...35Cb";
  tx.Asset = "ETH";
  tx.AssetColor = "#627eea";
  tx.Amount = "+0.25 ETH";
  tx.AmountUSD = "$586.25";
  tx.IsPositive = true;
  tx.Time = "2:34 PM";
  tx.Status = "confirmed";
  tx.Hash = "0x8f4a2b1c...";
  return tx;
}

TEST(TxRow, SixCellsInOrderFromTheirComponents) {
  TransactionDetail tx = sampleReceive();
  // Kept unchanged as the baseline for the last check of this test, where the same transaction is
  // rendered again with two more fields set.
  const std::string got = render(TxRow(tx));
  const std::string icon = render(TxIcon(tx.Type));
  const std::string actions = render(TxActions(tx.Hash));
  // Order alone would allow extra markup around the cells. The checks on the start and the end pin
  // the icon directly after the opening tag and the actions directly before the closing one.
  EXPECT_TRUE(got.starts_with(R"(<div class="tx-row">)" + icon)) << got;
  EXPECT_TRUE(
      inOrder(got, {icon,
                    R"(<div class="tx-details"><div class="tx-type-label">Received ETH</div>)"
                    R"(<div class="tx-address">From: 0x742d...35Cb</div></div>)",
                    render(TxAssetBadge(tx.Asset, tx.AssetColor, tx.ToAsset, tx.ToAssetColor)),
                    render(TxAmount(tx.Amount, tx.AmountUSD, tx.IsPositive)),
                    render(TxTime(tx.Time, tx.Status)), actions}))
      << got;
  EXPECT_TRUE(got.ends_with(actions + "</div>")) << got;
  // Date and ExplorerURL are never rendered.
  tx.Date = "DATE-MARKER";
  tx.ExplorerURL = "javascript:alert(1)";
  EXPECT_EQ(render(TxRow(tx)), got);
}

TEST(TxRow, HostileTextInEveryFieldIsEscaped) {
  TransactionDetail tx;
  // One text goes into nine fields at once. ToAsset stays unset, and the colour gets its own value
  // below because it passes through style handling and would not come out as the shared escaped
  // text.
  tx.Type = tx.Title = tx.Description = tx.Asset = tx.Amount = tx.AmountUSD = tx.Time = tx.Status =
      tx.Hash = kHostile;
  tx.AssetColor = "red\" onmouseover=\"x";
  std::string got = render(TxRow(tx));
  EXPECT_EQ(got.find("<script"), std::string::npos) << got;
  EXPECT_EQ(got.find("\" onmouseover"), std::string::npos) << got;
  EXPECT_EQ(got.find("a&'b"), std::string::npos) << got;
  // Title, Description, Asset, Amount, AmountUSD, Time, Hash and the class name.
  size_t n = 0;
  // Nine fields hold the text but Status matches no badge and prints nothing, which leaves eight.
  // Asset counts once, as its avatar shows only the first character. A higher or lower count means
  // that a field is now shown twice, or was lost.
  for (size_t at = got.find(kHostileEscaped); at != std::string::npos;
       at = got.find(kHostileEscaped, at + 1)) {
    ++n;
  }
  // Eight fields; the explorer tooltip's id and `for` keep only the hash's id-safe bytes.
  EXPECT_EQ(n, 8u) << got;
}

TEST(TxDateGroupComponent, HeaderThenRowsInOrder) {
  TxDateGroup g;
  g.Date = "Today";
  g.Count = 3;
  g.Transactions = {sampleReceive(), sampleReceive()};
  // Without a different title the two rows would be identical and swapped rows would go unnoticed.
  g.Transactions[1].Title = "Second";
  std::string second = render(TxRow(g.Transactions[1]));
  // The count is shown as stored, not counted from the two rows.
  EXPECT_EQ(render(TxDateGroupComponent(g)),
            R"(<div class="date-group"><div class="date-group-header"><h3>Today</h3>)"
            R"(<span class="tx-count">3 transactions</span></div>)" +
                render(TxRow(g.Transactions[0])) + second + "</div>");
}

// A group without rows still renders its header, and the stored count of 1 gives the singular form
// although the list is empty.
TEST(TxDateGroupComponent, EmptyGroupAndHostileHeading) {
  TxDateGroup g;
  g.Date = kHostile;
  g.Count = 1;
  EXPECT_EQ(render(TxDateGroupComponent(g)),
            R"(<div class="date-group"><div class="date-group-header"><h3>)" + kHostileEscaped +
                R"(</h3><span class="tx-count">1 transaction</span></div></div>)");
}

TEST(TxDateGroupComponent, SampleHeaders) {
  const std::vector<TxDateGroup> groups = DefaultTxGroups();
  const char* want[] = {
      R"(<h3>Today</h3><span class="tx-count">3 transactions</span>)",
      R"(<h3>Yesterday</h3><span class="tx-count">2 transactions</span>)",
      R"(<h3>January 1, 2026</h3><span class="tx-count">4 transactions</span>)",
  };
  // An ASSERT and not an EXPECT, because the loop indexes want by group and must not run past its
  // three entries.
  ASSERT_EQ(groups.size(), 3u);
  for (size_t i = 0; i < groups.size(); ++i) {
    std::string got = render(TxDateGroupComponent(groups[i]));
    EXPECT_NE(got.find(want[i]), std::string::npos) << got;
    // Counts the opening tags of the rows and compares them with the list, so a dropped or doubled
    // row is caught even when the header is right.
    size_t rows = 0;
    for (size_t at = got.find(R"(<div class="tx-row">)"); at != std::string::npos;
         at = got.find(R"(<div class="tx-row">)", at + 1)) {
      ++rows;
    }
    EXPECT_EQ(rows, groups[i].Transactions.size()) << i;
  }
}

// The context is cancelled before rendering starts, so the error must be returned and not even the
// first tag may reach the output. This calls kit::render directly because the helper above returns
// only a string and takes no context.
TEST(TxDateGroupComponent, CancelledContextWritesNothing) {
  ctx::CancelState cancel;
  ctx::Context c = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  const std::vector<TxDateGroup> groups = DefaultTxGroups();
  std::string out;
  EXPECT_EQ(kit::render(TxDateGroupComponent(groups[0]), out, c),
            ctx::make_error_code(ctx::Errc::canceled));
  EXPECT_EQ(out, "");
}

// ---- sample data ----

TEST(DefaultTxGroups, ThreeGroupsOfNineRows) {
  // The expected sample, one line per transaction in display order across the three groups. When
  // editing a line, note that the flag sits between the dollar value and the time. The fields are
  // C strings, but comparing them with std::string compares the text and not the pointers.
  struct Row {
    const char *type, *title, *description, *asset, *assetColor, *toAsset, *toAssetColor, *amount,
        *usd;
    bool positive;
    const char *time, *hash;
  };
  // The sample repeats these colours for the same asset, so each is written once and a row cannot
  // drift from the others by a typing slip.
  const char* eth = "#627eea";
  const char* tyo = "linear-gradient(135deg, #17c2ff, #0090ff)";
  const char* usdc = "#2775ca";
  const char* avax = "#e84142";
  const Row rows[] = {
      {"receive", "Received ETH", "From: 0x742d...35Cb", "ETH", eth, "", "", "+0.25 ETH", "$586.25",
       true, "2:34 PM", "0x8f4a2b1c..."},
      {"swap", "Swapped TYO \u2192 USDC", "via Uniswap V3", "TYO", tyo, "USDC", usdc,
       "500 TYO \u2192 248.50 USDC", "$248.50", false, "11:22 AM", "0x7d3e2a1b..."},
      {"approve", "Approved USDC", "Spender: Uniswap V3 Router", "USDC", usdc, "", "", "Unlimited",
       "\u2014", false, "11:20 AM", "0x1a2b3c4d..."},
      {"send", "Sent TYO", "To: teyo1k4m...9p3q", "TYO", tyo, "", "", "-500 TYO", "$250.00", false,
       "4:18 PM", "0x9f8e7d6c..."},
      {"receive", "Received AVAX", "From: 0xaBcD...1234", "AVAX", avax, "", "", "+10.00 AVAX",
       "$281.50", true, "9:45 AM", "0x2b3c4d5e..."},
      {"swap", "Swapped ETH \u2192 USDC", "via Uniswap V3", "ETH", eth, "USDC", usdc,
       "0.5 ETH \u2192 1,172.50 USDC", "$1,172.50", false, "9:15 AM", "0x3c4d5e6f..."},
      {"contract", "Contract Interaction", "Staking Contract: 0x5f3c...8a2b", "TYO", tyo, "", "",
       "-1,000 TYO", "$500.00 staked", false, "8:30 AM", "0x4d5e6f7a..."},
      {"send", "Sent ETH", "To: 0x9f8e...7d6c", "ETH", eth, "", "", "-0.15 ETH", "$351.85", false,
       "7:22 AM", "0x5e6f7a8b..."},
      {"receive", "Received TYO", "From: teyo1abc...xyz9 (Airdrop)", "TYO", tyo, "", "",
       "+2,500 TYO", "$1,250.00", true, "12:00 AM", "0x6f7a8b9c..."},
  };
  const std::vector<TxDateGroup> groups = DefaultTxGroups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].Date, "Today");
  EXPECT_EQ(groups[0].Count, 3);
  EXPECT_EQ(groups[1].Date, "Yesterday");
  EXPECT_EQ(groups[1].Count, 2);
  EXPECT_EQ(groups[2].Date, "January 1, 2026");
  EXPECT_EQ(groups[2].Count, 4);
  // The sizes 3, 2 and 4 add up to the nine expected rows. Since these are ASSERTs, the loop below
  // cannot index past the table.
  ASSERT_EQ(groups[0].Transactions.size(), 3u);
  ASSERT_EQ(groups[1].Transactions.size(), 2u);
  ASSERT_EQ(groups[2].Transactions.size(), 4u);
  // Runs on across the groups and is not reset, so the row numbers in failure messages count from
  // 1 to 9 through the whole sample.
  size_t i = 0;
  for (const TxDateGroup& g : groups) {
    for (const TransactionDetail& tx : g.Transactions) {
      const Row& w = rows[i];
      SCOPED_TRACE("row " + std::to_string(i + 1));
      EXPECT_EQ(tx.Type, w.type);
      EXPECT_EQ(tx.Title, w.title);
      EXPECT_EQ(tx.Description, w.description);
      EXPECT_EQ(tx.Asset, w.asset);
      EXPECT_EQ(tx.AssetColor, w.assetColor);
      EXPECT_EQ(tx.ToAsset, w.toAsset);
      EXPECT_EQ(tx.ToAssetColor, w.toAssetColor);
      EXPECT_EQ(tx.Amount, w.amount);
      EXPECT_EQ(tx.AmountUSD, w.usd);
      EXPECT_EQ(tx.IsPositive, w.positive);
      EXPECT_EQ(tx.Time, w.time);
      // The date is stored on the group and left empty on each transaction.
      EXPECT_EQ(tx.Date, "");
      EXPECT_EQ(tx.Status, "confirmed");
      EXPECT_EQ(tx.Hash, w.hash);
      EXPECT_EQ(tx.ExplorerURL, "");
      ++i;
    }
  }
  // The arrow is U+2192 and the approval's dollar value a single U+2014.
  EXPECT_EQ(groups[0].Transactions[1].Title, "Swapped TYO \xE2\x86\x92 USDC");
  EXPECT_EQ(groups[0].Transactions[2].AmountUSD, "\xE2\x80\x94");
}

// Changes a heading, a row and the length of a list in the first result. If the function handed
// out shared storage, the second call would show one of these changes.
TEST(DefaultTxGroups, FreshListOnEveryCall) {
  std::vector<TxDateGroup> first = DefaultTxGroups();
  first[0].Date = "changed";
  first[0].Transactions[0].Title = "changed";
  first[1].Transactions.clear();
  std::vector<TxDateGroup> second = DefaultTxGroups();
  EXPECT_EQ(second[0].Date, "Today");
  EXPECT_EQ(second[0].Transactions[0].Title, "Received ETH");
  EXPECT_EQ(second[1].Transactions.size(), 2u);
}

// The received, sent and gas figures are bare decimals, because the grid puts them into a
// number-formatting element. The swap volume already has its dollar sign and comma, because the
// grid prints it as text.
TEST(DefaultTxStats, SampleValues) {
  TxStats s = DefaultTxStats();
  EXPECT_EQ(s.TotalReceived, "15420.50");
  EXPECT_EQ(s.ReceivedCount, 42);
  EXPECT_EQ(s.TotalSent, "8234.18");
  EXPECT_EQ(s.SentCount, 28);
  EXPECT_EQ(s.SwapCount, 12);
  EXPECT_EQ(s.SwapVolume, "$4,892.00");
  EXPECT_EQ(s.GasSpent, "127.45");
}

TEST(DefaultTxFilter, SampleListsAndFreshCopies) {
  TxFilter f = DefaultTxFilter();
  EXPECT_EQ(f.Types, (std::vector<std::string>{"send", "receive", "swap", "approve", "contract"}));
  EXPECT_EQ(f.Assets, (std::vector<std::string>{"ETH", "TYO", "USDC", "AVAX"}));
  EXPECT_EQ(f.Accounts, (std::vector<std::string>{"Main Wallet", "Trading", "Savings"}));
  // Changes the local copy, then asks for a new one: still four assets means the lists are not
  // shared between calls.
  f.Assets.push_back("BTC");
  EXPECT_EQ(DefaultTxFilter().Assets.size(), 4u);
}

// ---- summary ----

std::string currency(std::string_view value) {
  // The value is inserted as it is, so a caller that expects escaped output must pass text that is
  // already escaped.
  return R"(<wa-format-number type="currency" currency="USD" value=")" + std::string(value) +
         R"(" lang="en-US"></wa-format-number>)";
}

TEST(TxStatsGrid, FourCardsInOrderWithCountsAndEscapedValues) {
  struct Card {
    std::string label, figureClass, figure, caption;
  };
  TxStats hostile;
  hostile.TotalReceived = hostile.TotalSent = hostile.GasSpent = hostile.SwapVolume = kHostile;
  hostile.ReceivedCount = 1;
  hostile.SentCount = 0;
  hostile.SwapCount = 128;
  // Builds the expected cards from the varying parts only. The plus and minus signs are ordinary
  // text in front of the number element, and the swap count is plain text with no currency
  // element.
  const auto cards = [](const std::string& received, const std::string& receivedCount,
                        const std::string& sent, const std::string& sentCount,
                        const std::string& swaps, const std::string& volume,
                        const std::string& gas) {
    return std::vector<Card>{
        {"Total Received", "wa-heading-l change-positive", "+" + currency(received), receivedCount},
        {"Total Sent", "wa-heading-l change-negative", "-" + currency(sent), sentCount},
        {"Swaps", "wa-heading-l", swaps, volume + " volume"},
        {"Gas Spent", "wa-heading-l", currency(gas), "All time"},
    };
  };
  struct Case {
    const char* name;
    TxStats stats;
    std::vector<Card> want;
  };
  const Case cases[] = {
      {"sample", DefaultTxStats(),
       cards("15420.50", "42 transactions", "8234.18", "28 transactions", "12", "$4,892.00",
             "127.45")},
      {"hostile", hostile,
       cards(kHostileEscaped, "1 transaction", kHostileEscaped, "0 transactions", "128",
             kHostileEscaped, kHostileEscaped)},
  };
  // The sample's markup serves as the reference shape for both cases below.
  const std::string sample = render(TxStatsGrid(DefaultTxStats()));
  for (const Case& c : cases) {
    const std::string got = render(TxStatsGrid(c.stats));
    SCOPED_TRACE(std::string(c.name) + "\n" + got);
    EXPECT_TRUE(got.starts_with(R"(<div class="wa-grid stats-grid"><wa-card class="stat-card">)"));
    EXPECT_TRUE(got.ends_with("</wa-card></div>"));
    EXPECT_EQ(count(got, R"(<wa-card class="stat-card">)"), c.want.size());
    // Marks where the search for the next card starts. It moves to the end of each card found, so
    // the cards must appear in the expected order.
    std::size_t from = 0;
    for (const Card& card : c.want) {
      // Each card: the label, then the figure, then the caption.
      const std::size_t at = got.find(R"(<wa-card class="stat-card">)", from);
      // Stops the test here, since the substr below would throw on a position of npos.
      ASSERT_NE(at, std::string::npos) << card.label;
      from = got.find("</wa-card>", at);
      const std::string one = got.substr(at, from - at);
      // Each piece includes the bracket before the text and the closing span after it, so the
      // label and caption must match in full: "1 transaction" would not pass for "1 transactions".
      EXPECT_TRUE(
          inOrder(one, {">" + card.label + "</span>",
                        R"(<span class=")" + card.figureClass + R"(">)" + card.figure + "</span>",
                        ">" + card.caption + "</span>"}))
          << card.label << "\n"
          << one;
    }
    EXPECT_FALSE(contains(got, "<script")) << c.name;
    // Equal shapes mean the hostile values added no tags or attributes of their own. This catches
    // an injection that the search for a script tag would miss.
    EXPECT_EQ(markupShape(got), markupShape(sample)) << c.name;
  }
}

// ---- filter bar ----

// The values of the options of the select named `name`, still escaped.
std::vector<std::string> optionValues(std::string_view html, std::string_view name) {
  // The anchor ends in a closing bracket, so name must be the last attribute of the select for
  // this to find it.
  const std::size_t open = html.find(R"(name=")" + std::string(name) + R"(">)");
  // Records a failure without stopping the test and returns an empty list. Without the record, a
  // missing select would look just like one with no options.
  if (open == std::string_view::npos) {
    ADD_FAILURE() << "no select named " << name;
    return {};
  }
  // Cuts the text at the end of this select, so options of the selects after it are not collected.
  const std::string_view body = html.substr(open, html.find("</wa-select>", open) - open);
  constexpr std::string_view key = R"(<wa-option value=")";
  std::vector<std::string> out;
  for (std::size_t at = body.find(key); at != std::string_view::npos; at = body.find(key, at)) {
    // Moving past the key puts the position on the value itself and also makes the next search
    // start beyond this match, so the loop moves forward. The value then runs to the next double
    // quote, which works because quotes inside values are written as &#34;.
    at += key.size();
    out.emplace_back(body.substr(at, body.find('"', at) - at));
  }
  return out;
}

// The order is part of the check, as the option lists are compared as vectors.
const std::vector<std::string> kKinds = {"send", "receive", "swap", "approve", "contract"};

TEST(TxFilterBar, FixedKindsThenTheListsThenDatesAndSearch) {
  const std::string got = render(TxFilterBar(DefaultTxFilter()));
  EXPECT_TRUE(got.starts_with(R"(<div class="filter-bar"><wa-select placeholder="All Types")"))
      << got;
  EXPECT_TRUE(got.ends_with("</wa-input></div>")) << got;
  EXPECT_TRUE(
      inOrder(got, {R"(name="filter-type")", R"(name="filter-asset")", R"(name="filter-account")",
                    R"(name="filter-from")", R"(name="filter-to")", R"(name="filter-search")"}))
      << got;
  EXPECT_EQ(optionValues(got, "filter-type"), kKinds);
  EXPECT_EQ(optionValues(got, "filter-asset"),
            (std::vector<std::string>{"ETH", "TYO", "USDC", "AVAX"}));
  EXPECT_EQ(optionValues(got, "filter-account"),
            (std::vector<std::string>{"Main Wallet", "Trading", "Savings"}));
  struct Kind {
    const char *value, *icon, *label;
  };
  const Kind kinds[] = {
      {"send", "arrow-up", "Send"},
      {"receive", "arrow-down", "Receive"},
      {"swap", "arrow-right-arrow-left", "Swap"},
      {"approve", "check", "Approve"},
      {"contract", "file-code", "Contract"},
  };
  // The value with its icon is one piece, and the label with the closing tag the other. Attributes
  // that follow the icon's name may change without breaking the test.
  for (const Kind& k : kinds) {
    EXPECT_TRUE(inOrder(got, {std::string(R"(<wa-option value=")") + k.value +
                                  R"("><wa-icon slot="start" name=")" + k.icon + R"(")",
                              std::string("</wa-icon> ") + k.label + "</wa-option>"}))
        << k.value;
  }
  EXPECT_TRUE(contains(got, R"(<wa-option value="Main Wallet">Main Wallet</wa-option>)"));
  // Every field carries a name for the form, and the unlabelled ones a hidden label.
  for (const char* field : {"filter-from", "filter-to", "filter-search"}) {
    // These three fields are found by their name attribute and not by tag, so the check does not
    // depend on which element each one is.
    const std::string anchor = std::string(R"(name=")") + field + R"(")";
    EXPECT_EQ(attrOfTag(got, anchor, "class"), "label-hidden") << field;
  }
  EXPECT_EQ(count(got, "with-clear"), 3u);
}

// Empty asset and account lists still give their selects, closed straight after the opening tag,
// so the form keeps the same fields. The five kinds do not come from the filter and stay.
TEST(TxFilterBar, EmptyListsGiveEmptySelectsAndFixedKinds) {
  TxFilter empty;
  const std::string got = render(TxFilterBar(empty));
  EXPECT_EQ(optionValues(got, "filter-type"), kKinds);
  EXPECT_EQ(optionValues(got, "filter-asset"), std::vector<std::string>{});
  EXPECT_EQ(optionValues(got, "filter-account"), std::vector<std::string>{});
  EXPECT_TRUE(contains(got, R"(name="filter-asset"></wa-select>)")) << got;
  EXPECT_TRUE(contains(got, R"(name="filter-account"></wa-select>)")) << got;
  // Types is never rendered.
  TxFilter odd;
  odd.Types = {kHostile, "stake"};
  // Comparing with the output for an empty filter shows that the Types list has no effect, neither
  // adding "stake" nor removing a fixed kind.
  EXPECT_EQ(render(TxFilterBar(odd)), got);
}

TEST(TxFilterBar, HostileEntriesAreEscaped) {
  TxFilter f;
  f.Assets = {kHostile};
  f.Accounts = {"\" onmouseover=\"x"};
  const std::string got = render(TxFilterBar(f));
  // optionValues does not undo escaping, so the expected value is the escaped text. The checks
  // below look for the same text as the option's visible label.
  EXPECT_EQ(optionValues(got, "filter-asset"), std::vector<std::string>{kHostileEscaped});
  EXPECT_EQ(optionValues(got, "filter-account"),
            std::vector<std::string>{"&#34; onmouseover=&#34;x"});
  EXPECT_TRUE(contains(got, ">" + kHostileEscaped + "</wa-option>")) << got;
  EXPECT_TRUE(contains(got, ">&#34; onmouseover=&#34;x</wa-option>")) << got;
  EXPECT_FALSE(contains(got, "<script")) << got;
  TxFilter plain;
  plain.Assets = {"ETH"};
  plain.Accounts = {"Main Wallet"};
  // The plain filter has one asset and one account like the hostile one. The list lengths must
  // match, because an extra option would change the shape by itself.
  EXPECT_EQ(markupShape(got), markupShape(render(TxFilterBar(plain))));
}

// ---- styles ----

TEST(TxStyles, OneWholeBlockWithTheHistoryRules) {
  const std::string css = render(TxStyles());
  // The check returns a list of what is missing, so comparing it with an empty list makes a
  // failure print the missing items and not just false.
  EXPECT_EQ(style_rules::blockMisses(css, assets::transactions_css.view()),
            std::vector<std::string>{});
  // The summary classes belong to the dashboard's own block.
  const style_rules::Sheet sheet(css);
  // The summary grid uses these class names in its markup, but this block does not style them. A
  // page showing the grid needs the dashboard's styles as well.
  EXPECT_FALSE(sheet.has(".stats-grid"));
  EXPECT_FALSE(sheet.has(".change-positive"));
}

// The rules a reader needs whatever the layout: the current page's number in
// a colour that keeps its contrast, and a pager that wraps on a phone.
TEST(TxStyles, ReadableCurrentPageAndAPagerInView) {
  constexpr std::string_view phone = "@media (max-width: 600px)";
  // Each entry names a media condition, a selector, a property and the value it must have; the
  // empty condition is for the rule outside the phone query. The asset is read directly here, as
  // the test above already ties the rendered block to it.
  EXPECT_EQ(style_rules::misses(assets::transactions_css.view(),
                                {
                                    {"", ".page-btn.active", "color", "var(--wa-color-neutral-05)"},
                                    {phone, ".pagination", "flex-wrap", "wrap"},
                                    {phone, ".pagination-controls", "flex-wrap", "wrap"},
                                }),
            std::vector<std::string>{});
}

}  // namespace
