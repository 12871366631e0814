/*
 * Copies constant sample tables into the dashboard's records and turns chart points into JSON.
 * Each record type has a `fill` overload that overwrites a caller's vector; the builders that
 * return a value run the same overloads on new, empty vectors, so both forms give equal data.
 * Chart days differ from the other tables: each one expands into a record per series.
 */
#include "models/dashboard.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "models/refill.h"

namespace models {
namespace {

// The sample tables. Builders copy them into the records on every call.

struct TokenRow {
  std::string_view symbol, name, balance, value, change;
  // Stored, not worked out from `change`: "+5.67%" and "0.00%" have true, "-2.18%" has false.
  bool positive;
  std::string_view color, initials, network;
};
// The size is written out: a row too many fails to compile, but a row too few leaves a blank one
// at the end.
constexpr std::array<TokenRow, 4> kTokens{{
    {"TYO", "Teyo", "8,432.50", "$4,216.25", "+5.67%", true,
     "linear-gradient(135deg, #17c2ff, #0090ff)", "T", "Teyo Mainnet"},
    {"ETH", "Ethereum", "2.847", "$6,682.04", "+3.24%", true, "#627eea", "E", "Ethereum"},
    {"USDC", "USD Coin", "1,250.00", "$1,250.00", "0.00%", true, "#2775ca", "U", "Ethereum"},
    {"AVAX", "Avalanche", "24.83", "$699.03", "-2.18%", false, "#e84142", "A", "Avalanche"},
}};

struct TransactionRow {
  // `usd` is display text and need not be dollars: the swap row holds "-> 1,172.50 USDC" there.
  std::string_view type, asset, amount, usd, date, time, hash;
  bool positive;
  std::string_view address;
};
constexpr std::array<TransactionRow, 3> kTransactions{{
    {"receive", "ETH", "+0.25 ETH", "$586.25", "Today", "2:34 PM", "0x8f4a2b1c...", true,
     "0x742d...35Cb"},
    {"send", "TYO", "-500 TYO", "$250.00", "Yesterday", "11:22 AM", "0x7d3e2a1b...", false,
     "teyo1k4m...9p3q"},
    {"swap", "ETH -> USDC", "0.5 ETH", "-> 1,172.50 USDC", "Jan 1", "9:15 AM", "0x1a2b3c4d...",
     true, "Uniswap V3"},
}};

struct NFTRow {
  std::string_view name, collection, image, floor, value, badge;
  bool verified;
};
constexpr std::array<NFTRow, 2> kNFTs{{
    {"Bored Ape #4521", "Bored Ape Yacht Club",
     "https://images.unsplash.com/photo-1620641788421-7a1c342ea42e?w=400&h=400&fit=crop",
     "28.5 ETH", "32.0 ETH", "Listed", true},
    {"Teyo Genesis #001", "Teyo Genesis",
     "https://images.unsplash.com/photo-1618005182384-a83a8bd57fbe?w=400&h=400&fit=crop", "0.8 ETH",
     "2.5 ETH", "Rare", true},
}};

// One chart day: the values of the series in kSeries order.
struct ChartDay {
  std::string_view date;
  std::array<double, 4> values;
};
// The order ties names to numbers: index 1 is TYO here and 2100 in the first day's `values`.
// Reordering one without the other mislabels the chart.
constexpr std::array<std::string_view, 4> kSeries{"ETH", "TYO", "USDC", "AVAX"};
constexpr std::array<ChartDay, 8> kChartDays{{
    {"2024-12-25", {3200, 2100, 1200, 500}},
    {"2024-12-26", {3350, 2200, 1200, 520}},
    {"2024-12-27", {3500, 2350, 1200, 480}},
    {"2024-12-28", {3280, 2400, 1200, 510}},
    {"2024-12-29", {3450, 2550, 1250, 530}},
    {"2024-12-30", {3600, 2680, 1250, 550}},
    {"2024-12-31", {3750, 2800, 1250, 580}},
    {"2025-01-01", {3680, 2900, 1250, 600}},
}};

struct BubbleRow {
  std::string_view name, sector;
  double value;
};
constexpr std::array<BubbleRow, 10> kBubbles{{
    {"BTC", "Layer 1", 45000},
    {"ETH", "Layer 1", 28000},
    {"TYO", "Layer 1", 8500},
    {"SOL", "Layer 1", 12000},
    {"AVAX", "Layer 1", 6000},
    {"USDC", "Stablecoin", 15000},
    {"USDT", "Stablecoin", 18000},
    {"UNI", "DeFi", 4500},
    {"AAVE", "DeFi", 3200},
    {"LINK", "Oracle", 5800},
}};

// Every field is assigned, `Positive` included, because a reused element may still hold the values
// of an earlier fill.
void fill(std::vector<Token>& out) {
  refill(out, kTokens, [](Token& t, const TokenRow& row) {
    t.Symbol.assign(row.symbol);
    t.Name.assign(row.name);
    t.Balance.assign(row.balance);
    t.Value.assign(row.value);
    t.Change.assign(row.change);
    t.Positive = row.positive;
    t.Color.assign(row.color);
    t.Initials.assign(row.initials);
    t.Network.assign(row.network);
  });
}

void fill(std::vector<Transaction>& out) {
  refill(out, kTransactions, [](Transaction& t, const TransactionRow& row) {
    t.Type.assign(row.type);
    t.Asset.assign(row.asset);
    t.Amount.assign(row.amount);
    t.USD.assign(row.usd);
    t.Date.assign(row.date);
    t.Time.assign(row.time);
    t.Hash.assign(row.hash);
    t.Positive = row.positive;
    t.Address.assign(row.address);
  });
}

void fill(std::vector<NFT>& out) {
  refill(out, kNFTs, [](NFT& n, const NFTRow& row) {
    n.Name.assign(row.name);
    n.Collection.assign(row.collection);
    n.Image.assign(row.image);
    n.Floor.assign(row.floor);
    n.Value.assign(row.value);
    n.Badge.assign(row.badge);
    n.Verified = row.verified;
  });
}

// One day gives four records, so this loops by itself instead of mapping row to record. The vector
// gets 8 * 4 = 32 places; `k` runs on across days while `i` restarts, so the second day's TYO
// value, 2200, lands in out[5].
void fill(std::vector<AreaSeriesData>& out) {
  out.resize(kChartDays.size() * kSeries.size());
  std::size_t k = 0;
  for (const auto& day : kChartDays) {
    for (std::size_t i = 0; i < kSeries.size(); ++i, ++k) {
      out[k].Date.assign(day.date);
      out[k].Industry.assign(kSeries[i]);
      out[k].Value = day.values[i];
    }
  }
}

void fill(std::vector<BubbleData>& out) {
  refill(out, kBubbles, [](BubbleData& b, const BubbleRow& row) {
    b.Name.assign(row.name);
    b.Sector.assign(row.sector);
    b.Value = row.value;
  });
}

// `Row` alone picks the `fill` overload. The overloads must stand above this template: they are in
// an unnamed namespace, which argument-dependent lookup on a models type does not reach.
template <class Row>
std::vector<Row> filled() {
  std::vector<Row> out;
  fill(out);
  return out;
}

}  // namespace

// The JSON library finds this by argument-dependent lookup, so it must stay in the record's
// namespace. ordered_json keeps the keys in the order written.
void to_json(nlohmann::ordered_json& j, const AreaSeriesData& d) {
  j = nlohmann::ordered_json{{"date", d.Date}, {"industry", d.Industry}, {"value", d.Value}};
}

void to_json(nlohmann::ordered_json& j, const BubbleData& d) {
  j = nlohmann::ordered_json{{"name", d.Name}, {"sector", d.Sector}, {"value", d.Value}};
}

std::vector<Token> DefaultTokens() { return filled<Token>(); }
std::vector<Transaction> DefaultTransactions() { return filled<Transaction>(); }
std::vector<NFT> DefaultNFTs() { return filled<NFT>(); }
std::vector<AreaSeriesData> DefaultPortfolioChartData() { return filled<AreaSeriesData>(); }
std::vector<BubbleData> DefaultMarketCapBubbleData() { return filled<BubbleData>(); }
void DefaultMarketCapBubbleData(std::vector<BubbleData>& out) { fill(out); }

DashboardData DefaultDashboardData() {
  DashboardData d;
  DefaultDashboardData(d);
  return d;
}

// Each field must be written here, since `out` may carry an earlier call's values; a field added
// to DashboardData needs its own line.
void DefaultDashboardData(DashboardData& out) {
  out.TotalBalance.assign("12847.32");
  out.Change24h.assign("+$302.18");
  fill(out.Tokens);
  fill(out.Transactions);
  fill(out.NFTs);
  fill(out.PortfolioChart);
  fill(out.MarketCapBubble);
}

}  // namespace models
