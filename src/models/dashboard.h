// The wallet dashboard's record and its sample data.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace models {

// One token holding; every text is display-ready.
struct Token {
  std::string Symbol;
  std::string Name;
  std::string Balance;
  std::string Value;
  std::string Change;
  bool Positive = false;  // the change is not a loss
  std::string Color;      // CSS background value behind the initial
  std::string Initials;
  std::string Network;

  friend bool operator==(const Token&, const Token&) = default;
};

struct Transaction {
  std::string Type;  // "receive", "send" or "swap"
  std::string Asset;
  std::string Amount;
  std::string USD;
  std::string Date;
  std::string Time;
  std::string Hash;
  bool Positive = false;  // money came in
  std::string Address;

  friend bool operator==(const Transaction&, const Transaction&) = default;
};

struct NFT {
  std::string Name;
  std::string Collection;
  std::string Image;  // image address
  std::string Floor;
  std::string Value;
  std::string Badge;  // may be empty
  bool Verified = false;

  friend bool operator==(const NFT&, const NFT&) = default;
};

// One point of the stacked-area portfolio chart.
struct AreaSeriesData {
  std::string Date;      // YYYY-MM-DD
  std::string Industry;  // the series
  double Value = 0;

  friend bool operator==(const AreaSeriesData&, const AreaSeriesData&) = default;
};

// One bubble of the market-cap chart.
struct BubbleData {
  std::string Name;
  std::string Sector;
  double Value = 0;

  friend bool operator==(const BubbleData&, const BubbleData&) = default;
};

struct DashboardData {
  std::string TotalBalance;  // plain decimal text, no currency sign or separators
  std::string Change24h;
  std::vector<Token> Tokens;
  std::vector<Transaction> Transactions;
  std::vector<NFT> NFTs;
  std::vector<AreaSeriesData> PortfolioChart;
  std::vector<BubbleData> MarketCapBubble;  // filled, but read by no view

  friend bool operator==(const DashboardData&, const DashboardData&) = default;
};

// JSON objects {"date","industry","value"} and {"name","sector","value"}.
void to_json(nlohmann::ordered_json& j, const AreaSeriesData& d);
void to_json(nlohmann::ordered_json& j, const BubbleData& d);

// Each builder returns freshly allocated lists copied from constant tables.
DashboardData DefaultDashboardData();
// The same values written over `out`, reusing its storage: a handler's
// per-request records without an allocation once they have grown.
void DefaultDashboardData(DashboardData& out);
std::vector<Token> DefaultTokens();
std::vector<Transaction> DefaultTransactions();
std::vector<NFT> DefaultNFTs();
std::vector<AreaSeriesData> DefaultPortfolioChartData();
std::vector<BubbleData> DefaultMarketCapBubbleData();
// The same rows written over `out`, reusing its storage.
void DefaultMarketCapBubbleData(std::vector<BubbleData>& out);

}  // namespace models
