#include "models/dashboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "models/refill_test_util.h"

namespace {

using models::AreaSeriesData;
using models::BubbleData;

// The record holds each builder's rows, whole; each list has rows to show.
TEST(DashboardData, ListsComeFromTheirBuilders) {
  const models::DashboardData d = models::DefaultDashboardData();
  EXPECT_EQ(d.Tokens, models::DefaultTokens());
  EXPECT_EQ(d.Transactions, models::DefaultTransactions());
  EXPECT_EQ(d.NFTs, models::DefaultNFTs());
  EXPECT_EQ(d.PortfolioChart, models::DefaultPortfolioChartData());
  EXPECT_EQ(d.MarketCapBubble, models::DefaultMarketCapBubbleData());
  EXPECT_FALSE(d.Tokens.empty());
  EXPECT_FALSE(d.Transactions.empty());
  EXPECT_FALSE(d.NFTs.empty());
  EXPECT_FALSE(d.MarketCapBubble.empty());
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

// What the overview's table relies on in each transaction: a kind it has an
// icon for, an amount signed as the kind says and coloured by that sign, the
// asset (or the swap's two) named beside it, a time of day, a hash to copy
// that no other row has, and the newest first.
TEST(DashboardData, TransactionRowsAgreeWithThemselves) {
  const auto txs = models::DefaultTransactions();
  ASSERT_FALSE(txs.empty());
  static const std::regex kTime(R"((1[0-2]|[1-9]):[0-5]\d (AM|PM))");
  static const std::regex kDay(
      R"(Today|Yesterday|(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [1-9]\d?)");
  static const std::regex kHash(R"(0x[0-9a-f]{8}\.\.\.)");
  static const std::regex kPair(R"(([A-Z]+) -> ([A-Z]+))");
  const auto age = [](const std::string& day) {
    return day == "Today" ? 0 : day == "Yesterday" ? 1 : 2;
  };
  std::set<std::string> hashes;
  int previous = 0;
  for (const auto& tx : txs) {
    SCOPED_TRACE(tx.Type + " " + tx.Amount);
    EXPECT_TRUE(std::regex_match(tx.Time, kTime)) << tx.Time;
    EXPECT_TRUE(std::regex_match(tx.Date, kDay)) << tx.Date;
    EXPECT_GE(age(tx.Date), previous) << "an older row before a newer one";
    previous = age(tx.Date);
    EXPECT_TRUE(std::regex_match(tx.Hash, kHash)) << tx.Hash;
    EXPECT_TRUE(hashes.insert(tx.Hash).second) << "hash shown twice";
    EXPECT_FALSE(tx.Address.empty());
    // The gain colour unless money went out.
    EXPECT_EQ(tx.Positive, !tx.Amount.starts_with("-")) << tx.Amount;
    std::smatch pair;
    if (tx.Type == "swap") {
      ASSERT_TRUE(std::regex_match(tx.Asset, pair, kPair)) << tx.Asset;
      // The amount given, then what came back.
      EXPECT_TRUE(std::regex_match(tx.Amount, std::regex(R"(\d[\d,]*(\.\d+)? )" + pair[1].str())))
          << tx.Amount;
      EXPECT_TRUE(std::regex_match(tx.USD, std::regex(R"(-> \d[\d,]*(\.\d+)? )" + pair[2].str())))
          << tx.USD;
    } else {
      ASSERT_TRUE(tx.Type == "receive" || tx.Type == "send") << tx.Type;
      const std::string sign = tx.Type == "receive" ? R"(\+)" : "-";
      EXPECT_TRUE(std::regex_match(tx.Amount, std::regex(sign + R"(\d[\d,]*(\.\d+)? )" + tx.Asset)))
          << tx.Amount;
      EXPECT_TRUE(cents(tx.USD).has_value()) << tx.USD;
    }
  }
}

// What the NFT cards rely on: a name of its collection with a number, unique
// as the buttons' ids are built from it; prices in one unit; a badge the view
// has a colour for; a square image from an outside host.
TEST(DashboardData, NFTsAgreeWithThemselves) {
  const auto nfts = models::DefaultNFTs();
  ASSERT_FALSE(nfts.empty());
  static const std::regex kName(R"((.+) #\d+)");
  static const std::regex kPrice(R"(\d+\.\d+ ETH)");
  static const std::regex kImage(
      R"(https://[a-z0-9.-]+/[A-Za-z0-9/_-]+\?w=(\d+)&h=(\d+)&fit=crop)");
  std::set<std::string> names, images;
  for (const auto& n : nfts) {
    SCOPED_TRACE(n.Name);
    std::smatch name;
    ASSERT_TRUE(std::regex_match(n.Name, name, kName));
    EXPECT_TRUE(n.Collection.starts_with(name[1].str())) << n.Collection;
    EXPECT_TRUE(names.insert(n.Name).second) << "name shown twice";
    EXPECT_TRUE(std::regex_match(n.Floor, kPrice)) << n.Floor;
    EXPECT_TRUE(std::regex_match(n.Value, kPrice)) << n.Value;
    EXPECT_TRUE(n.Badge.empty() || n.Badge == "Listed" || n.Badge == "Rare") << n.Badge;
    std::smatch image;
    ASSERT_TRUE(std::regex_match(n.Image, image, kImage)) << n.Image;
    // The card's picture box is square: so is the crop.
    EXPECT_EQ(image[1].str(), image[2].str()) << n.Image;
    EXPECT_TRUE(images.insert(n.Image).second) << "image shown twice";
  }
}

// The stacked chart's points: whole days in a row, each day one point per
// series in the same order, no value below zero.
TEST(DashboardData, PortfolioChartPointsAreWholeDays) {
  const auto points = models::DefaultPortfolioChartData();
  ASSERT_FALSE(points.empty());
  std::vector<std::string> series;
  for (const auto& p : points) {
    if (p.Date != points.front().Date) break;
    series.push_back(p.Industry);
  }
  EXPECT_EQ(std::set<std::string>(series.begin(), series.end()).size(), series.size());
  ASSERT_EQ(points.size() % series.size(), 0u);
  std::optional<std::chrono::sys_days> previous;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const AreaSeriesData& p = points[i];
    SCOPED_TRACE(p.Date + " " + p.Industry);
    EXPECT_EQ(p.Industry, series[i % series.size()]);
    EXPECT_EQ(p.Date, points[i - i % series.size()].Date);
    EXPECT_GE(p.Value, 0);
    if (i % series.size() != 0) continue;
    static const std::regex kDate(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch date;
    ASSERT_TRUE(std::regex_match(p.Date, date, kDate)) << p.Date;
    const std::chrono::year_month_day ymd{std::chrono::year(std::stoi(date[1].str())),
                                          std::chrono::month(std::stoul(date[2].str())),
                                          std::chrono::day(std::stoul(date[3].str()))};
    ASSERT_TRUE(ymd.ok()) << p.Date;
    const std::chrono::sys_days day{ymd};
    if (previous) {
      EXPECT_EQ(day - *previous, std::chrono::days(1));
    }
    previous = day;
  }
}

// One bubble per coin, each held token among them, each with a sector and a size.
TEST(DashboardData, BubblesAreOnePerCoin) {
  const auto bubbles = models::DefaultMarketCapBubbleData();
  static const std::regex kSymbol("[A-Z][A-Z0-9]*");
  std::set<std::string> names;
  for (const auto& b : bubbles) {
    SCOPED_TRACE(b.Name);
    EXPECT_TRUE(std::regex_match(b.Name, kSymbol));
    EXPECT_TRUE(names.insert(b.Name).second) << "coin shown twice";
    EXPECT_FALSE(b.Sector.empty());
    EXPECT_GT(b.Value, 0);
  }
  for (const auto& t : models::DefaultTokens()) EXPECT_TRUE(names.contains(t.Symbol)) << t.Symbol;
}

TEST(DashboardData, CallsShareNoStorage) {
  const models::DashboardData want = models::DefaultDashboardData();
  models::DashboardData first = models::DefaultDashboardData();
  first.Tokens[0].Symbol = "CHANGED";
  first.Tokens.pop_back();
  first.Transactions[1].Amount = "CHANGED";
  first.NFTs[0].Badge.clear();
  first.PortfolioChart[0].Value = -1;
  first.MarketCapBubble.clear();
  EXPECT_TRUE(models::DefaultDashboardData() == want);

  const auto bubbles = models::DefaultMarketCapBubbleData();
  auto changed = models::DefaultMarketCapBubbleData();
  changed[0].Name = "CHANGED";
  EXPECT_EQ(models::DefaultMarketCapBubbleData(), bubbles);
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
  using Record = models::DashboardData;
  refilltest::expectRefillRestores<Record>(
      want, spoil, [](Record& d) { models::DefaultDashboardData(d); },
      {
          {"every field changed", [](Record&) {}},
          {"a row fewer", [](Record& d) { d.Tokens.pop_back(); }},
          {"a row more", [](Record& d) { d.Transactions.push_back(d.Transactions[0]); }},
          {"a list emptied", [](Record& d) { d.PortfolioChart.clear(); }},
      });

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
