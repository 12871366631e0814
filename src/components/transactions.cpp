/*
 * Builds the transaction history view: sample data, the number and page texts, and the components
 * that write rows, summary, filters and page bar. Constant tables of string views are copied into
 * the view structs by the Default functions. The components return closures that write only when
 * rendered and hold references or views into the caller's data, so that data must last until then.
 * TxDateGroupComponent writes a TxRow per transaction, which in turn joins the icon, badge,
 * amount, time and action pieces. TxPagination takes its page count from totalPages and its
 * buttons from pageItems by way of pageButtons.
 */
#include "components/transactions.h"

#include <charconv>
#include <cstdint>

#include "components_assets.h"
#include "kit/escape.h"

namespace components {
namespace {

// Short number texts built on the stack, so the components can stream them
// without allocating and the format* functions share the same rules.
struct ShortText {
  // The longest text is a range: two 64-bit numbers of at most 20 characters each and a dash, 41
  // in all. Putting text does not check for room, so a longer format needs a larger buffer.
  char buf[48];
  char* end = buf;
  void put(std::string_view s) {
    for (char c : s) *end++ = c;
  }
  void put(int64_t n) { end = std::to_chars(end, buf + sizeof buf, n).ptr; }
  // The view points into this object's buf, so it must be used while the object lives. A temporary
  // inside a streaming statement lasts until that statement ends.
  std::string_view view() const { return {buf, static_cast<size_t>(end - buf)}; }
};

// Only exactly 1 takes the singular; 0 gives "0 transactions".
ShortText txCountText(int count) {
  ShortText t;
  if (count == 1) {
    t.put("1 transaction");
  } else {
    t.put(count);
    t.put(" transactions");
  }
  return t;
}

// Pages count from 1: page 2 at 25 per page gives 1 * 25 + 1 = 26 and 2 * 25 = 50, so "26-50". The
// products are computed in 64 bits because two large ints could overflow an int.
ShortText rangeText(int page, int perPage) {
  ShortText t;
  int64_t p = page, n = perPage;
  t.put((p - 1) * n + 1);
  t.put("-");
  t.put(p * n);
  return t;
}

// Plain digits without grouping: 1234 gives "1234".
std::string decimal(int n) {
  ShortText t;
  t.put(n);
  return std::string(t.view());
}

// ---- sample data ----

constexpr std::string_view kEthColor = "#627eea";
constexpr std::string_view kTyoColor = "linear-gradient(135deg, #17c2ff, #0090ff)";
constexpr std::string_view kUsdcColor = "#2775ca";
constexpr std::string_view kAvaxColor = "#e84142";

// Views of string literals, so the table needs no allocation; sampleDetail fills the view struct
// from it. An empty toAsset means the row has a single asset, which TxAssetBadge shows by name.
struct SampleRow {
  std::string_view type, title, description, asset, assetColor, toAsset, toAssetColor, amount,
      amountUSD;
  bool isPositive;
  std::string_view time, hash;
};

// Order matters: kSampleGroups picks its rows by index, so adding, removing or moving a row here
// means adjusting the slices there.
constexpr SampleRow kSampleRows[] = {
    {"receive", "Received ETH", "From: 0x742d...35Cb", "ETH", kEthColor, "", "", "+0.25 ETH",
     "$586.25", true, "2:34 PM", "0x8f4a2b1c..."},
    {"swap", "Swapped TYO \u2192 USDC", "via Uniswap V3", "TYO", kTyoColor, "USDC", kUsdcColor,
     "500 TYO \u2192 248.50 USDC", "$248.50", false, "11:22 AM", "0x7d3e2a1b..."},
    {"approve", "Approved USDC", "Spender: Uniswap V3 Router", "USDC", kUsdcColor, "", "",
     "Unlimited", "\u2014", false, "11:20 AM", "0x1a2b3c4d..."},
    {"send", "Sent TYO", "To: teyo1k4m...9p3q", "TYO", kTyoColor, "", "", "-500 TYO", "$250.00",
     false, "4:18 PM", "0x9f8e7d6c..."},
    {"receive", "Received AVAX", "From: 0xaBcD...1234", "AVAX", kAvaxColor, "", "", "+10.00 AVAX",
     "$281.50", true, "9:45 AM", "0x2b3c4d5e..."},
    {"swap", "Swapped ETH \u2192 USDC", "via Uniswap V3", "ETH", kEthColor, "USDC", kUsdcColor,
     "0.5 ETH \u2192 1,172.50 USDC", "$1,172.50", false, "9:15 AM", "0x3c4d5e6f..."},
    {"contract", "Contract Interaction", "Staking Contract: 0x5f3c...8a2b", "TYO", kTyoColor, "",
     "", "-1,000 TYO", "$500.00 staked", false, "8:30 AM", "0x4d5e6f7a..."},
    {"send", "Sent ETH", "To: 0x9f8e...7d6c", "ETH", kEthColor, "", "", "-0.15 ETH", "$351.85",
     false, "7:22 AM", "0x5e6f7a8b..."},
    {"receive", "Received TYO", "From: teyo1abc...xyz9 (Airdrop)", "TYO", kTyoColor, "", "",
     "+2,500 TYO", "$1,250.00", true, "12:00 AM", "0x6f7a8b9c..."},
};

// One day of the sample list. The heading number and the slice length are separate fields, so a
// heading may state a count other than the number of rows listed under it.
struct SampleGroup {
  std::string_view date;
  int count;
  int firstRow, rows;  // a slice of kSampleRows
};

// The slices are rows 0-2, 3-4 and 5-8, which together cover the nine sample rows once each.
constexpr SampleGroup kSampleGroups[] = {
    {"Today", 3, 0, 3},
    {"Yesterday", 2, 3, 2},
    {"January 1, 2026", 4, 5, 4},
};

// The table has no status column; every sample row is given the confirmed status here.
TransactionDetail sampleDetail(const SampleRow& s) {
  TransactionDetail d;
  d.Type = s.type;
  d.Title = s.title;
  d.Description = s.description;
  d.Asset = s.asset;
  d.AssetColor = s.assetColor;
  d.ToAsset = s.toAsset;
  d.ToAssetColor = s.toAssetColor;
  d.Amount = s.amount;
  d.AmountUSD = s.amountUSD;
  d.IsPositive = s.isPositive;
  d.Time = s.time;
  d.Status = kTxStatusConfirmed;
  d.Hash = s.hash;
  return d;
}

// A string_view does not convert to std::string implicitly. The iterator-pair constructor builds
// each string explicitly, so the callers can pass a plain list of views.
std::vector<std::string> strings(std::initializer_list<std::string_view> items) {
  return std::vector<std::string>(items.begin(), items.end());
}

// ---- markup pieces ----

// A wa-avatar whose background comes from data. Beside the asset's name it is
// hidden from screen readers; standing alone (a swap's pair) it is named.
void writeAvatar(kit::Renderer& r, std::string_view asset, std::string_view color, bool alone) {
  // The attribute's quote is left open here and in both branches below; the literal that follows
  // closes it. Changing one of these pieces means checking the quotes of its neighbours.
  r << R"h(<wa-avatar initials=")h"_html << assetInitial(asset);
  if (alone) {
    r << R"h(" label=")h"_html << asset;
  } else {
    r << R"h(" aria-hidden="true)h"_html;
  }
  // clang-format off
  r << R"h(" style="--size: 24px; background: )h"_html << kit::Style{color} << R"h("></wa-avatar>)h"_html;
  // clang-format on
}

// A Web Awesome number element that shows plain decimal text as US dollars.
void writeCurrency(kit::Renderer& r, std::string_view value) {
  // clang-format off
  r << R"h(<wa-format-number type="currency" currency="USD" value=")h"_html << value << R"h("
             lang="en-US"></wa-format-number>)h"_html;
  // clang-format on
}

// Opens a span that the caller must close: each use in TxStatsGrid is followed by its own closing
// tag.
constexpr kit::Html kStatLabelOpen =
    R"h(<span class="wa-caption-xs" style="color: var(--wa-color-neutral-500);">)h"_html;

// The active class only affects styling; aria-current tells screen readers which page is shown.
void writePageButton(kit::Renderer& r, int page, bool active) {
  r << R"h(<button class=")h"_html << kit::Classes{"page-btn", {"active", active}} << R"h(")h"_html;
  if (active) r << R"h( aria-current="page")h"_html;
  r << ">"_html << page << "</button>"_html;
}

// An arrow button of the page bar, named by its action; disabled when there
// is no page that way.
void writeArrowButton(kit::Renderer& r, kit::Html icon, kit::Html name, bool disabled) {
  // clang-format off
  r << R"h(<button class=")h"_html << kit::Classes{"page-btn", {"disabled", disabled}} << R"h("
             aria-label=")h"_html << name << R"h(")h"_html;
  // clang-format on
  if (disabled) r << " disabled"_html;
  // The start tag stays open until this point so that the disabled attribute can still be added to
  // it.
  r << R"h(><wa-icon name=")h"_html << icon << R"h("></wa-icon></button>)h"_html;
}

}  // namespace

// ---- sample builders ----

std::vector<TxDateGroup> DefaultTxGroups() {
  std::vector<TxDateGroup> groups;
  groups.reserve(std::size(kSampleGroups));
  for (const SampleGroup& g : kSampleGroups) {
    // The reference is used only within this pass, before the next emplace_back, and the reserve
    // above already made room for every group.
    TxDateGroup& group = groups.emplace_back();
    group.Date = g.date;
    group.Count = g.count;
    group.Transactions.reserve(static_cast<size_t>(g.rows));
    for (int i = g.firstRow; i < g.firstRow + g.rows; ++i) {
      group.Transactions.push_back(sampleDetail(kSampleRows[i]));
    }
  }
  return groups;
}

// TotalReceived, TotalSent and GasSpent are bare decimals because writeCurrency puts them in a
// number element's value. SwapVolume is written as it stands, so it carries its own dollar sign
// and comma.
TxStats DefaultTxStats() {
  TxStats s;
  s.TotalReceived = "15420.50";
  s.ReceivedCount = 42;
  s.TotalSent = "8234.18";
  s.SentCount = 28;
  s.SwapCount = 12;
  s.SwapVolume = "$4,892.00";
  s.GasSpent = "127.45";
  return s;
}

// Assets and Accounts become the options of their selects in this order.
TxFilter DefaultTxFilter() {
  TxFilter f;
  f.Types = strings({kTxTypeSend, kTxTypeReceive, kTxTypeSwap, kTxTypeApprove, kTxTypeContract});
  f.Assets = strings({"ETH", "TYO", "USDC", "AVAX"});
  f.Accounts = strings({"Main Wallet", "Trading", "Savings"});
  return f;
}

// ---- text functions ----

std::string assetInitial(std::string_view asset) {
  if (asset.empty()) return "?";
  // Plain char may be signed, which would make bytes from 0x80 up negative and pass the ASCII test
  // below, hence the cast.
  unsigned char lead = static_cast<unsigned char>(asset[0]);
  if (lead < 0x80) return std::string(asset.substr(0, 1));
  // A ticker outside ASCII: its whole first character, never half of one.
  size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
             : lead >= 0xE0 && lead <= 0xEF ? 3
             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                            : 0;
  // A length of 0 means a byte that cannot start a UTF-8 character, such as a continuation byte.
  // The size test catches a character cut off at the end of the text and keeps substr from
  // returning a shorter piece.
  if (n == 0 || n > asset.size()) return "?";
  std::string first(asset.substr(0, n));
  // The lead byte gives only the length; the bytes after it may still be wrong. Text that
  // toValidUTF8 would change is therefore replaced by "?". For example, bytes C3 89 give n = 2 and
  // come back whole, while C3 41 is not a valid pair.
  return kit::toValidUTF8(first) == first ? first : "?";
}

std::string formatTxCount(int count) { return std::string(txCountText(count).view()); }

int totalPages(int total, int perPage) {
  // No transactions means no pages, and the second test also prevents a division by zero.
  if (total <= 0 || perPage < 1) return 0;
  int64_t t = total, n = perPage;
  // Rounds up: 101 transactions at 25 per page give (101 + 24) / 25 = 5 pages. The 64-bit sum
  // cannot overflow, and the result never exceeds total, so it fits an int again.
  return static_cast<int>((t + n - 1) / n);
}

std::string formatRange(int page, int perPage) {
  return std::string(rangeText(page, perPage).view());
}

std::string formatTotal(int n) { return decimal(n); }
std::string formatPerPage(int n) { return decimal(n); }
std::string formatSwapCount(int count) { return decimal(count); }

// Lists what the page bar shows: page numbers and the gaps between them. Up to five pages are
// listed in full, and 0 pages give an empty list. Beyond that come the first page, a window around
// the current one and the last page: page 10 of 20 gives 1 ... 9 10 11 ... 20. That longest form
// has seven entries, which the items array must be able to hold.
PageItems pageItems(int current, int pages) {
  PageItems out;
  // A current page outside the list simply leaves no entry active.
  auto add = [&](int page) { out.items[out.count++] = {false, page, page == current}; };
  auto ellipsis = [&] { out.items[out.count++] = {true, 0, false}; };
  if (pages <= 5) {
    for (int p = 1; p <= pages; ++p) add(p);
    return out;
  }
  // Read by pageButtons, which then puts a space between the entries.
  out.spaced = true;
  add(1);
  // At page 3 the window starts at 2, directly after page 1, so there is no gap. At page 4 it
  // starts at 3 and page 2 is skipped.
  if (current > 3) ellipsis();
  if (current <= 2) {
    add(2);
    add(3);
  } else if (current < pages - 1) {
    add(current - 1);
    add(current);
    add(current + 1);
  } else {
    // On the last two pages the window is fixed: pages 19 and 20 of 20 both give 1 ... 18 19 20.
    add(pages - 2);
    add(pages - 1);
  }
  // Mirrors the first gap: page 18 of 20 has the window 17 18 19, which meets page 20 directly,
  // while page 17 leaves out 19.
  if (current < pages - 2) ellipsis();
  add(pages);
  return out;
}

// ---- row components ----

kit::Component TxIcon(std::string_view txType) {
  // The type is also a CSS class of the box. An unknown type still gets the box, with no icon in
  // it.
  return [txType](kit::Renderer& r) {
    r << R"h(<div class=")h"_html << kit::Classes{"tx-icon", txType} << R"h(">)h"_html;
    if (txType == kTxTypeSend) {
      r << R"h(<wa-icon name="arrow-up"></wa-icon>)h"_html;
    } else if (txType == kTxTypeReceive) {
      r << R"h(<wa-icon name="arrow-down"></wa-icon>)h"_html;
    } else if (txType == kTxTypeSwap) {
      r << R"h(<wa-icon name="arrow-right-arrow-left"></wa-icon>)h"_html;
    } else if (txType == kTxTypeApprove) {
      r << R"h(<wa-icon name="check"></wa-icon>)h"_html;
    } else if (txType == kTxTypeContract) {
      r << R"h(<wa-icon name="file-code"></wa-icon>)h"_html;
    }
    r << "</div>"_html;
  };
}

kit::Component TxAssetBadge(std::string_view asset, std::string_view color,
                            std::string_view toAsset, std::string_view toColor) {
  // The copy capture copies views, not their text, so the strings behind them must outlive the
  // component.
  return [=](kit::Renderer& r) {
    r << R"h(<div class="tx-asset">)h"_html;
    // A pair shows two avatars and no text, so each avatar must carry its asset's name. A single
    // asset has its name written beside it, and labelling that avatar too would make screen
    // readers say it twice.
    const bool pair = !toAsset.empty();
    writeAvatar(r, asset, color, pair);
    r << " "_html;
    if (pair) {
      // clang-format off
      r << R"h(<wa-icon name="arrow-right"
                 style="font-size: 10px; color: var(--wa-color-neutral-400);"></wa-icon> )h"_html;
      // clang-format on
      writeAvatar(r, toAsset, toColor, true);
    } else {
      r << "<span>"_html << asset << "</span>"_html;
    }
    r << "</div>"_html;
  };
}

// The colour class follows isPositive alone, not a sign in the text: the sample swap "500 TYO →
// 248.50 USDC" has no sign and is styled negative.
kit::Component TxAmount(std::string_view amount, std::string_view usd, bool isPositive) {
  return [=](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class=")h"_html << kit::Classes{"tx-amount", isPositive ? "positive" : "negative"} << R"h(">
               <div class="value">)h"_html << amount << R"h(</div>
               <div class="usd">)h"_html << usd << R"h(</div>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component TxTime(std::string_view time, std::string_view status) {
  // A status other than the three known ones shows the time without a badge.
  return [=](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="tx-time">
               <div class="time">)h"_html << time << "</div>"_html;
    // clang-format on
    if (status == kTxStatusConfirmed) {
      r << R"h(<wa-badge variant="success">Confirmed</wa-badge>)h"_html;
    } else if (status == kTxStatusPending) {
      r << R"h(<wa-badge variant="warning">Pending</wa-badge>)h"_html;
    } else if (status == kTxStatusFailed) {
      r << R"h(<wa-badge variant="danger">Failed</wa-badge>)h"_html;
    }
    r << "</div>"_html;
  };
}

// The tooltip finds its button by id, so both places must build the id from the hash in the same
// way. The id is unique only if a hash appears once on the page. The copy button gets the hash
// itself, not the id form.
kit::Component TxActions(std::string_view hash) {
  return [hash](kit::Renderer& r) {
    // The explorer button is inert: the row's explorer address is never linked.
    // clang-format off
    r << R"h(<div class="tx-actions">
               <wa-button appearance="plain" id="tx-explorer-)h"_html << kit::IdPart{hash} << R"h(">
                 <wa-icon name="arrow-up-right-from-square" label="Explorer"></wa-icon>
               </wa-button>
               <wa-tooltip
                 for="tx-explorer-)h"_html << kit::IdPart{hash} << R"h(">View on Explorer</wa-tooltip> <wa-copy-button
                 value=")h"_html << hash << R"h(" copy-label="Copy hash"></wa-copy-button>
             </div>)h"_html;
    // clang-format on
  };
}

// Keeps a reference to tx, so passing a temporary that dies before rendering would leave it
// dangling. The pieces are created and written while the row renders, as views into tx.
kit::Component TxRow(const TransactionDetail& tx) {
  return [&tx](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="tx-row">)h"_html << TxIcon(tx.Type) << R"h(<div class="tx-details">
                 <div class="tx-type-label">)h"_html << tx.Title << R"h(</div>
                 <div class="tx-address">)h"_html << tx.Description << R"h(</div>
               </div>)h"_html;
    // clang-format on
    r << TxAssetBadge(tx.Asset, tx.AssetColor, tx.ToAsset, tx.ToAssetColor)
      << TxAmount(tx.Amount, tx.AmountUSD, tx.IsPositive) << TxTime(tx.Time, tx.Status)
      << TxActions(tx.Hash) << "</div>"_html;
  };
}

// The heading uses group.Count, not the size of Transactions, so whoever fills the group must set
// both.
kit::Component TxDateGroupComponent(const TxDateGroup& group) {
  return [&group](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="date-group">
               <div class="date-group-header">
                 <h3>)h"_html << group.Date << R"h(</h3>
                 <span class="tx-count">)h"_html << txCountText(group.Count).view() << R"h(</span>
               </div>)h"_html;
    // clang-format on
    for (const TransactionDetail& tx : group.Transactions) r << TxRow(tx);
    r << "</div>"_html;
  };
}

// ---- summary, filters, pagination ----

kit::Component TxStatsGrid(const TxStats& stats) {
  return [&stats](kit::Renderer& r) {
    // clang-format off
    r << R"h(<div class="wa-grid stats-grid">
               <wa-card class="stat-card">
                 <div class="wa-stack wa-gap-3xs">)h"_html << kStatLabelOpen << R"h(Total Received</span>
                   <span class="wa-heading-l change-positive">+)h"_html;
    // The plus sign here and the minus sign before the sent total are part of the markup, so both
    // values must come without a sign.
    writeCurrency(r, stats.TotalReceived);
    r << "</span>"_html << kStatLabelOpen << txCountText(stats.ReceivedCount).view() << R"h(</span>
                 </div>
               </wa-card> <wa-card class="stat-card">
                 <div class="wa-stack wa-gap-3xs">)h"_html << kStatLabelOpen << R"h(Total Sent</span>
                   <span class="wa-heading-l change-negative">-)h"_html;
    writeCurrency(r, stats.TotalSent);
    r << "</span>"_html << kStatLabelOpen << txCountText(stats.SentCount).view() << R"h(</span>
                 </div>
               </wa-card> <wa-card class="stat-card">
                 <div class="wa-stack wa-gap-3xs">)h"_html << kStatLabelOpen << R"h(Swaps</span>
                   <span class="wa-heading-l">)h"_html << stats.SwapCount << "</span>"_html;
    // Written as text rather than through writeCurrency, because SwapVolume is already formatted;
    // the word "volume" is added here.
    r << kStatLabelOpen << stats.SwapVolume << R"h( volume</span>
                 </div>
               </wa-card> <wa-card class="stat-card">
                 <div class="wa-stack wa-gap-3xs">)h"_html << kStatLabelOpen << R"h(Gas Spent</span>
                   <span class="wa-heading-l">)h"_html;
    writeCurrency(r, stats.GasSpent);
    r << "</span>"_html << kStatLabelOpen << R"h(All time</span>
                 </div>
               </wa-card>
             </div>)h"_html;
    // clang-format on
  };
}

kit::Component TxFilterBar(const TxFilter& filter) {
  return [&filter](kit::Renderer& r) {
    // The kind options are fixed whatever filter.Types holds.
    // clang-format off
    r << R"h(<div class="filter-bar">
               <wa-select placeholder="All Types" size="s" style="min-width: 140px;" with-clear name="filter-type">
                 <wa-option value="send">
                   <wa-icon slot="start" name="arrow-up"
                     style="color: var(--wa-color-danger);"></wa-icon> Send</wa-option>
                 <wa-option value="receive">
                   <wa-icon slot="start" name="arrow-down"
                     style="color: var(--wa-color-success);"></wa-icon> Receive</wa-option>
                 <wa-option value="swap">
                   <wa-icon slot="start" name="arrow-right-arrow-left"
                     style="color: var(--wa-color-primary);"></wa-icon> Swap</wa-option>
                 <wa-option value="approve">
                   <wa-icon slot="start" name="check"></wa-icon> Approve</wa-option>
                 <wa-option value="contract">
                   <wa-icon slot="start" name="file-code"></wa-icon> Contract</wa-option>
               </wa-select>
               <wa-select placeholder="All Assets" size="s" style="min-width: 140px;" with-clear
                 name="filter-asset">)h"_html;
    // clang-format on
    for (const std::string& a : filter.Assets) {
      // The same text serves as submitted value and visible label. An empty list leaves a select
      // with just its placeholder.
      r << R"h(<wa-option value=")h"_html << a << R"h(">)h"_html << a << "</wa-option>"_html;
    }
    // clang-format off
    r << R"h(</wa-select>
               <wa-select placeholder="All Accounts" size="s" style="min-width: 160px;" with-clear
                 name="filter-account">)h"_html;
    // clang-format on
    for (const std::string& a : filter.Accounts) {
      r << R"h(<wa-option value=")h"_html << a << R"h(">)h"_html << a << "</wa-option>"_html;
    }
    // clang-format off
    r << R"h(</wa-select>
               <span class="date-range">
                 <wa-input type="date" size="s" style="width: 150px;" placeholder="From date" name="filter-from"
                   label="From date" class="label-hidden"></wa-input>
                 <span style="color: var(--wa-color-neutral-400);" aria-hidden="true">—</span>
                 <wa-input type="date" size="s" style="width: 150px;" placeholder="To date" name="filter-to"
                   label="To date" class="label-hidden"></wa-input>
               </span>
               <div style="flex: 1;"></div>
               <wa-input placeholder="Search by hash or address..." size="s" style="width: 240px;"
                 name="filter-search" label="Search by hash or address" class="label-hidden">
                 <wa-icon slot="start" name="magnifying-glass"></wa-icon>
               </wa-input>
             </div>)h"_html;
    // clang-format on
  };
}

// Turns the list from pageItems into markup: gaps become plain text, pages become buttons.
kit::Component pageButtons(int current, int total) {
  return [=](kit::Renderer& r) {
    const PageItems items = pageItems(current, total);
    bool first = true;
    for (const PageItem& item : items) {
      // The space goes before each entry except the first, so the long form has none at either end
      // and the short form has none at all.
      if (items.spaced && !first) r << " "_html;
      first = false;
      if (item.ellipsis) {
        r << R"h(<span style="padding: 0 var(--wa-space-xs); color: var(--wa-color-neutral-500);">...</span>)h"_html;
      } else {
        writePageButton(r, item.page, item.active);
      }
    }
  };
}

kit::Component TxPagination(int page, int total, int perPage) {
  return [=](kit::Renderer& r) {
    // Zero when there are no transactions. Page 1 is then both at or below 1 and at or above the
    // page count, so both arrows are disabled and no page buttons appear.
    const int pages = totalPages(total, perPage);
    // clang-format off
    r << R"h(<div class="pagination">
               <div class="pagination-info">
                 Showing <strong>)h"_html << rangeText(page, perPage).view() << R"h(</strong> of <strong>)h"_html;
    // The select offers only 10, 25, 50 and 100, so any other perPage matches none of its options.
    r << total << R"h(</strong> transactions</div>
               <div class="pagination-controls">
                 <wa-select value=")h"_html << perPage << R"h(" size="s" style="width: 100px;" name="limit"
                   label="Transactions per page" class="label-hidden">
                   <wa-option value="10">10 / page</wa-option> <wa-option
                     value="25">25 / page</wa-option> <wa-option
                     value="50">50 / page</wa-option> <wa-option
                     value="100">100 / page</wa-option>
                 </wa-select>
                 <div class="page-numbers">)h"_html;
    // clang-format on
    // No page before the first; none after the last (or when there are none).
    writeArrowButton(r, "chevron-left"_html, "Previous page"_html, page <= 1);
    r << pageButtons(page, pages);
    writeArrowButton(r, "chevron-right"_html, "Next page"_html, page >= pages);
    r << "</div></div></div>"_html;
  };
}

// None of the components above writes this block themselves, so a page that shows them has to
// include it as well.
kit::Component TxStyles() {
  return
      [](kit::Renderer& r) { r << "<style>"_html << assets::transactions_css << "</style>"_html; };
}

}  // namespace components
