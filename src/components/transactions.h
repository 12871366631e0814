// The transaction history: rows under day headings, the totals summary, the
// filter bar, the pagination bar and the style block that dresses them all.
// Everything here is display only: no request attributes, ids or scripts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace components {

// What a transaction did. Any other text is allowed and shows no icon.
using TxType = std::string;
inline constexpr std::string_view kTxTypeSend = "send";
inline constexpr std::string_view kTxTypeReceive = "receive";
inline constexpr std::string_view kTxTypeSwap = "swap";
inline constexpr std::string_view kTxTypeApprove = "approve";
inline constexpr std::string_view kTxTypeContract = "contract";

// A transaction's state. Any other text is allowed and shows no badge.
using TxStatus = std::string;
inline constexpr std::string_view kTxStatusConfirmed = "confirmed";
inline constexpr std::string_view kTxStatusPending = "pending";
inline constexpr std::string_view kTxStatusFailed = "failed";

// One history row; every text is display-ready and shown as it stands.
struct TransactionDetail {
  TxType Type;
  std::string Title;
  std::string Description;  // counterparty or route
  std::string Asset;        // ticker moved (in a swap: the one given)
  std::string AssetColor;   // CSS background of the asset's avatar
  std::string ToAsset;      // ticker received in a swap; empty otherwise
  std::string ToAssetColor;
  std::string Amount;  // with its own sign and ticker
  std::string AmountUSD;
  bool IsPositive = false;  // colour the amount as a gain
  std::string Time;
  std::string Date;  // not rendered
  TxStatus Status;
  std::string Hash;         // shortened display form; the copy button copies it as is
  std::string ExplorerURL;  // not rendered
};

// The rows of one day. Count is shown as stored, not counted from the rows.
struct TxDateGroup {
  std::string Date;
  int Count = 0;
  std::vector<TransactionDetail> Transactions;
};

// The history totals. TotalReceived, TotalSent and GasSpent are plain decimal
// text that the browser formats as US dollars; SwapVolume is display text.
struct TxStats {
  std::string TotalReceived;
  int ReceivedCount = 0;
  std::string TotalSent;
  int SentCount = 0;
  int SwapCount = 0;
  std::string SwapVolume;
  std::string GasSpent;
};

// The option lists of the filter bar. Types is not rendered: the kind
// selector has fixed options.
struct TxFilter {
  std::vector<std::string> Types;
  std::vector<std::string> Assets;
  std::vector<std::string> Accounts;
};

// Sample data; each call builds new records and lists.
std::vector<TxDateGroup> DefaultTxGroups();
TxStats DefaultTxStats();
TxFilter DefaultTxFilter();

// "?" for an empty ticker, else its first character (tickers are ASCII; for
// any other text the whole first UTF-8 character, or "?" when it is broken).
std::string assetInitial(std::string_view asset);
// "1 transaction", otherwise "<count> transactions".
std::string formatTxCount(int count);

// Pagination numbers. page counts from 1, total is the number of rows,
// perPage the rows per page. Arithmetic is done in 64 bits so no argument
// overflows.
// Ceiling of total / perPage; 0 when total is not positive or perPage < 1.
int totalPages(int total, int perPage);
// "<first>-<last>" of a full page: (page-1)*perPage+1 and page*perPage.
std::string formatRange(int page, int perPage);
std::string formatTotal(int n);
std::string formatPerPage(int n);
std::string formatSwapCount(int count);

// One item of the numbered page bar: a page button or an ellipsis.
struct PageItem {
  bool ellipsis = false;
  int page = 0;  // 0 for an ellipsis
  bool active = false;
};
// The items of the page bar for `pages` pages, `current` being the page
// shown. Up to 5 pages: every page, written side by side. From 6 pages: the
// first page, the neighbours of `current` and the last page with ellipses
// between, written with spaces between. A `current` outside 1..pages gives
// the items of the nearest page with none active.
struct PageItems {
  static constexpr int kMaxItems = 7;
  std::array<PageItem, kMaxItems> items{};
  int count = 0;
  bool spaced = false;
  const PageItem* begin() const { return items.data(); }
  const PageItem* end() const { return items.data() + count; }
};
PageItems pageItems(int current, int pages);

// Components. They borrow their arguments: render them while the records live.
kit::Component TxIcon(std::string_view txType);
kit::Component TxAssetBadge(std::string_view asset, std::string_view color,
                            std::string_view toAsset, std::string_view toColor);
kit::Component TxAmount(std::string_view amount, std::string_view usd, bool isPositive);
kit::Component TxTime(std::string_view time, std::string_view status);
kit::Component TxActions(std::string_view hash);
kit::Component TxRow(const TransactionDetail& tx);
kit::Component TxDateGroupComponent(const TxDateGroup& group);

kit::Component TxStatsGrid(const TxStats& stats);
kit::Component TxFilterBar(const TxFilter& filter);
kit::Component TxPagination(int page, int total, int perPage);
// The numbered page buttons for `total` pages (see pageItems).
kit::Component pageButtons(int current, int total);
kit::Component TxStyles();

}  // namespace components
