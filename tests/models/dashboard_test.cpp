#include "models/dashboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using models::AreaSeriesData;
using models::BubbleData;

TEST(DashboardData, TopLevelValues) {
  models::DashboardData d = models::DefaultDashboardData();
  // Plain decimal text for the number-format element: no sign, separator or currency.
  EXPECT_EQ(d.TotalBalance, "12847.32");
  EXPECT_EQ(d.Change24h, "+$302.18");
  EXPECT_EQ(d.Tokens.size(), 4u);
  EXPECT_EQ(d.Transactions.size(), 3u);
  EXPECT_EQ(d.NFTs.size(), 2u);
  EXPECT_EQ(d.PortfolioChart.size(), 32u);
  EXPECT_EQ(d.MarketCapBubble.size(), 10u);
}

TEST(DashboardData, ListsComeFromTheirBuilders) {
  models::DashboardData d = models::DefaultDashboardData();
  auto tokens = models::DefaultTokens();
  ASSERT_EQ(d.Tokens.size(), tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(d.Tokens[i].Symbol, tokens[i].Symbol) << i;
  }
  auto chart = models::DefaultPortfolioChartData();
  ASSERT_EQ(d.PortfolioChart.size(), chart.size());
  for (std::size_t i = 0; i < chart.size(); ++i) {
    EXPECT_EQ(d.PortfolioChart[i].Date, chart[i].Date) << i;
    EXPECT_EQ(d.PortfolioChart[i].Industry, chart[i].Industry) << i;
    EXPECT_EQ(d.PortfolioChart[i].Value, chart[i].Value) << i;
  }
  auto bubbles = models::DefaultMarketCapBubbleData();
  ASSERT_EQ(d.MarketCapBubble.size(), bubbles.size());
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    EXPECT_EQ(d.MarketCapBubble[i].Name, bubbles[i].Name) << i;
  }
}

// A token amount: thousands separated, any decimals.
const std::regex kAmount(R"(\d{1,3}(,\d{3})*(\.\d+)?)");

// Cents of a money text ("$1,234.56"); none for anything else.
std::optional<long long> cents(std::string_view text) {
  static const std::regex kMoney(R"(\$\d{1,3}(,\d{3})*\.\d{2})");
  const std::string s(text);
  if (!std::regex_match(s, kMoney)) return std::nullopt;
  std::string digits;
  for (char c : s) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return std::stoll(digits);
}

// What every token row must satisfy for the views that draw it: the avatar's
// initial, the change's arrow and colour, ids built from the symbol, and the
// totals the overview shows above the rows.
TEST(DashboardData, TokenRowsAgreeWithThemselves) {
  const auto tokens = models::DefaultTokens();
  ASSERT_FALSE(tokens.empty());
  // A change text: "+" above zero, "-" below, no sign for zero.
  static const std::regex kChange(R"(([+-]?)(\d+\.\d{2})%)");
  // A CSS background a style attribute takes as it stands.
  static const std::regex kColor(R"(#[0-9a-f]{6}|linear-gradient\(\d+deg(, #[0-9a-f]{6})+\))");
  static const std::regex kSymbol("[A-Z][A-Z0-9]*");
  std::set<std::string> symbols, names;
  for (const auto& t : tokens) {
    SCOPED_TRACE(t.Symbol);
    // Ids are "token-<symbol>-send" and the like: letters the kit keeps.
    EXPECT_TRUE(std::regex_match(t.Symbol, kSymbol));
    EXPECT_TRUE(symbols.insert(t.Symbol).second) << "symbol shown twice";
    EXPECT_TRUE(names.insert(t.Name).second) << "name shown twice";
    // The avatar's one letter stands for both the symbol and the name.
    ASSERT_EQ(t.Initials.size(), 1u);
    EXPECT_EQ(t.Initials[0], t.Symbol[0]);
    ASSERT_FALSE(t.Name.empty());
    EXPECT_EQ(t.Initials[0], t.Name[0]);
    std::smatch change;
    ASSERT_TRUE(std::regex_match(t.Change, change, kChange)) << t.Change;
    const std::string sign = change[1].str();
    if (std::stod(change[2].str()) == 0) {
      EXPECT_EQ(sign, "") << t.Change;
    } else {
      EXPECT_NE(sign, "") << t.Change;
    }
    // The up arrow for a gain or no change, the down arrow for a loss.
    EXPECT_EQ(t.Positive, change[1].str() != "-") << t.Change;
    EXPECT_TRUE(std::regex_match(t.Balance, kAmount)) << t.Balance;
    EXPECT_TRUE(cents(t.Value).has_value()) << t.Value;
    EXPECT_TRUE(std::regex_match(t.Color, kColor)) << t.Color;
  }
  // Every network is the chain of a token in the list.
  for (const auto& t : tokens) {
    SCOPED_TRACE(t.Symbol);
    const bool named = std::any_of(tokens.begin(), tokens.end(), [&](const models::Token& chain) {
      return t.Network == chain.Name || t.Network.starts_with(chain.Name + " ");
    });
    EXPECT_TRUE(named) << t.Network;
  }
}

TEST(DashboardData, TotalsAgreeWithTheRows) {
  const models::DashboardData d = models::DefaultDashboardData();
  long long sum = 0;
  for (const auto& t : d.Tokens) sum += cents(t.Value).value_or(-1);
  // The total balance is the rows' values added up, as plain decimal text.
  const std::string total =
      std::to_string(sum / 100) + "." + (sum % 100 < 10 ? "0" : "") + std::to_string(sum % 100);
  EXPECT_EQ(d.TotalBalance, total);
  // The overview draws the day's change in the gain colour with a rising arrow.
  ASSERT_TRUE(d.Change24h.starts_with("+")) << d.Change24h;
  EXPECT_TRUE(cents(d.Change24h.substr(1)).has_value()) << d.Change24h;
  // The chart's series are the tokens held, one point each per day.
  std::set<std::string> held, series;
  for (const auto& t : d.Tokens) held.insert(t.Symbol);
  for (const auto& p : d.PortfolioChart) series.insert(p.Industry);
  EXPECT_EQ(series, held);
  EXPECT_EQ(d.PortfolioChart.size() % held.size(), 0u);
}

TEST(DashboardData, Transactions) {
  struct Want {
    const char *type, *asset, *amount, *usd, *date, *time, *hash;
    bool positive;
    const char* address;
  };
  const Want want[] = {
      {"receive", "ETH", "+0.25 ETH", "$586.25", "Today", "2:34 PM", "0x8f4a2b1c...", true,
       "0x742d...35Cb"},
      {"send", "TYO", "-500 TYO", "$250.00", "Yesterday", "11:22 AM", "0x7d3e2a1b...", false,
       "teyo1k4m...9p3q"},
      {"swap", "ETH -> USDC", "0.5 ETH", "-> 1,172.50 USDC", "Jan 1", "9:15 AM", "0x1a2b3c4d...",
       true, "Uniswap V3"},
  };
  auto got = models::DefaultTransactions();
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(want[i].type);
    EXPECT_EQ(got[i].Type, want[i].type);
    EXPECT_EQ(got[i].Asset, want[i].asset);
    EXPECT_EQ(got[i].Amount, want[i].amount);
    EXPECT_EQ(got[i].USD, want[i].usd);
    EXPECT_EQ(got[i].Date, want[i].date);
    EXPECT_EQ(got[i].Time, want[i].time);
    EXPECT_EQ(got[i].Hash, want[i].hash);
    EXPECT_EQ(got[i].Positive, want[i].positive);
    EXPECT_EQ(got[i].Address, want[i].address);
  }
}

TEST(DashboardData, NFTs) {
  auto got = models::DefaultNFTs();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Name, "Bored Ape #4521");
  EXPECT_EQ(got[0].Collection, "Bored Ape Yacht Club");
  EXPECT_EQ(got[0].Floor, "28.5 ETH");
  EXPECT_EQ(got[0].Value, "32.0 ETH");
  EXPECT_EQ(got[0].Badge, "Listed");
  EXPECT_TRUE(got[0].Verified);
  EXPECT_EQ(got[1].Name, "Teyo Genesis #001");
  EXPECT_EQ(got[1].Collection, "Teyo Genesis");
  EXPECT_EQ(got[1].Floor, "0.8 ETH");
  EXPECT_EQ(got[1].Value, "2.5 ETH");
  EXPECT_EQ(got[1].Badge, "Rare");
  EXPECT_TRUE(got[1].Verified);

  const char* paths[] = {"/photo-1620641788421-7a1c342ea42e", "/photo-1618005182384-a83a8bd57fbe"};
  const std::string query = "?w=400&h=400&fit=crop";
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string& img = got[i].Image;
    SCOPED_TRACE(img);
    EXPECT_EQ(img.rfind("https://", 0), 0u);
    const std::string tail = paths[i] + query;
    ASSERT_GE(img.size(), tail.size());
    EXPECT_EQ(img.substr(img.size() - tail.size()), tail);
    // Host only between the scheme and the path.
    EXPECT_EQ(img.find('/', 8), img.size() - tail.size());
  }
}

TEST(DashboardData, PortfolioChartPoints) {
  const char* dates[] = {"2024-12-25", "2024-12-26", "2024-12-27", "2024-12-28",
                         "2024-12-29", "2024-12-30", "2024-12-31", "2025-01-01"};
  const char* series[] = {"ETH", "TYO", "USDC", "AVAX"};
  const double values[8][4] = {
      {3200, 2100, 1200, 500}, {3350, 2200, 1200, 520}, {3500, 2350, 1200, 480},
      {3280, 2400, 1200, 510}, {3450, 2550, 1250, 530}, {3600, 2680, 1250, 550},
      {3750, 2800, 1250, 580}, {3680, 2900, 1250, 600},
  };
  auto got = models::DefaultPortfolioChartData();
  ASSERT_EQ(got.size(), 32u);
  for (std::size_t day = 0; day < 8; ++day) {
    for (std::size_t s = 0; s < 4; ++s) {
      const AreaSeriesData& p = got[day * 4 + s];
      SCOPED_TRACE(std::string(dates[day]) + " " + series[s]);
      EXPECT_EQ(p.Date, dates[day]);
      EXPECT_EQ(p.Industry, series[s]);
      EXPECT_EQ(p.Value, values[day][s]);
    }
  }
  EXPECT_EQ(got.front().Date, "2024-12-25");
  EXPECT_EQ(got.front().Industry, "ETH");
  EXPECT_EQ(got.back().Date, "2025-01-01");
  EXPECT_EQ(got.back().Industry, "AVAX");
  EXPECT_EQ(got.back().Value, 600);
}

TEST(DashboardData, MarketCapBubbles) {
  struct Want {
    const char *name, *sector;
    double value;
  };
  const Want want[] = {
      {"BTC", "Layer 1", 45000},     {"ETH", "Layer 1", 28000}, {"TYO", "Layer 1", 8500},
      {"SOL", "Layer 1", 12000},     {"AVAX", "Layer 1", 6000}, {"USDC", "Stablecoin", 15000},
      {"USDT", "Stablecoin", 18000}, {"UNI", "DeFi", 4500},     {"AAVE", "DeFi", 3200},
      {"LINK", "Oracle", 5800},
  };
  auto got = models::DefaultMarketCapBubbleData();
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(got[i].Name, want[i].name);
    EXPECT_EQ(got[i].Sector, want[i].sector);
    EXPECT_EQ(got[i].Value, want[i].value);
  }
}

TEST(DashboardData, CallsShareNoStorage) {
  models::DashboardData first = models::DefaultDashboardData();
  first.Tokens[0].Symbol = "CHANGED";
  first.Tokens.pop_back();
  first.Transactions[1].Amount = "CHANGED";
  first.NFTs[0].Badge.clear();
  first.PortfolioChart[0].Value = -1;
  first.MarketCapBubble.clear();

  models::DashboardData second = models::DefaultDashboardData();
  EXPECT_EQ(second.Tokens.size(), 4u);
  EXPECT_EQ(second.Tokens[0].Symbol, "TYO");
  EXPECT_EQ(second.Transactions[1].Amount, "-500 TYO");
  EXPECT_EQ(second.NFTs[0].Badge, "Listed");
  EXPECT_EQ(second.PortfolioChart[0].Value, 3200);
  EXPECT_EQ(second.MarketCapBubble.size(), 10u);

  auto bubbles = models::DefaultMarketCapBubbleData();
  bubbles[0].Name = "CHANGED";
  EXPECT_EQ(models::DefaultMarketCapBubbleData()[0].Name, "BTC");
}

// Every field of every row set to a value no builder writes: a field the
// refill leaves alone keeps it, and the record then differs from a fresh one.
void spoil(models::DashboardData& d) {
  const std::string stale = "a much longer text than any value in the tables";
  d.TotalBalance = d.Change24h = stale;
  for (auto& t : d.Tokens) {
    t.Symbol = t.Name = t.Balance = t.Value = t.Change = t.Color = t.Initials = t.Network = stale;
    t.Positive = !t.Positive;
  }
  for (auto& t : d.Transactions) {
    t.Type = t.Asset = t.Amount = t.USD = t.Date = t.Time = t.Hash = t.Address = stale;
    t.Positive = !t.Positive;
  }
  for (auto& n : d.NFTs) {
    n.Name = n.Collection = n.Image = n.Floor = n.Value = n.Badge = stale;
    n.Verified = !n.Verified;
  }
  for (auto& p : d.PortfolioChart) {
    p.Date = p.Industry = stale;
    p.Value = -1;
  }
  for (auto& b : d.MarketCapBubble) {
    b.Name = b.Sector = stale;
    b.Value = -1;
  }
}

// A handler refills one record per thread: whatever the last request left in
// it, every value comes back, with no row left over or missing.
TEST(DashboardData, RefillOverAChangedRecordGivesTheSameValues) {
  // Built from nothing: each field holds what the builder wrote, or its empty
  // default, where the spoiled record below holds the stale value.
  const models::DashboardData want = models::DefaultDashboardData();
  struct Case {
    const char* name;
    void (*change)(models::DashboardData&);
  } cases[] = {
      {"every field changed", [](models::DashboardData&) {}},
      {"a row fewer", [](models::DashboardData& d) { d.Tokens.pop_back(); }},
      {"a row more", [](models::DashboardData& d) { d.Transactions.push_back(d.Transactions[0]); }},
      {"a list emptied", [](models::DashboardData& d) { d.PortfolioChart.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    models::DashboardData d = want;
    spoil(d);
    c.change(d);
    ASSERT_FALSE(d == want);
    models::DefaultDashboardData(d);
    EXPECT_TRUE(d == want);
  }

  models::DashboardData empty;
  models::DefaultDashboardData(empty);
  EXPECT_TRUE(empty == want);
}

TEST(DashboardJSON, AreaSeriesKeysInFieldOrder) {
  nlohmann::ordered_json j = AreaSeriesData{"2024-12-25", "ETH", 3200};
  ASSERT_TRUE(j.is_object());
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"date", "industry", "value"}));
  EXPECT_EQ(j["date"], "2024-12-25");
  EXPECT_EQ(j["industry"], "ETH");
  // A JSON number (never text), whole-valued, so the kit writes it without a fraction.
  ASSERT_TRUE(j["value"].is_number_float());
  EXPECT_EQ(j["value"].get<double>(), 3200.0);
}

TEST(DashboardJSON, BubbleKeysInFieldOrder) {
  nlohmann::ordered_json j = BubbleData{"BTC", "Layer 1", 45000};
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "sector", "value"}));
  EXPECT_EQ(j["name"], "BTC");
  EXPECT_EQ(j["sector"], "Layer 1");
  ASSERT_TRUE(j["value"].is_number_float());
  EXPECT_EQ(j["value"].get<double>(), 45000.0);
}

}  // namespace
