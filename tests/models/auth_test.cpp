/*
 * Checks the sample authorization request that models::DefaultAuthRequest builds from a request
 * type. The tests take the returned value apart field by field: the type echoed from the argument,
 * the app and wallet, the sign-in message with its hex preview, and the attached swap. Expected
 * values are literals, so a change to the sample data has to be made here as well. Lengths are
 * checked beside the texts, and the last test changes one result before it builds another.
 */
#include "models/auth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Splits on each occurrence of sep and keeps empty pieces, so the result has one element more than
// there are separators; an empty s gives one empty string. sep must not be empty, or start would
// never advance.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t pos; (pos = s.find(sep, start)) != std::string::npos; start = pos + sep.size()) {
    out.push_back(s.substr(start, pos - start));
  }
  out.push_back(s.substr(start));
  return out;
}

TEST(DefaultAuthRequest, TypeFromArgument) {
  struct Case {
    const char *in, *want;
  };
  // Only the empty string is replaced, by "connect". The match is exact: a single space and the
  // capitalised "Sign" come back as they went in.
  const Case cases[] = {
      {"", "connect"},
      {"connect", "connect"},
      {"sign", "sign"},
      {"transaction", "transaction"},
      {"Sign", "Sign"},                                            // other text is kept unchanged
      {"<script>alert(1)</script>", "<script>alert(1)</script>"},  // escaping is the view's job
      {" ", " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(models::DefaultAuthRequest(c.in).Type, c.want) << "reqType \"" << c.in << "\"";
  }
}

TEST(DefaultAuthRequest, AppAndWallet) {
  models::AuthRequest a = models::DefaultAuthRequest("connect");
  EXPECT_EQ(a.App.Name, "Uniswap");
  EXPECT_EQ(a.App.LogoIcon, "cube");
  EXPECT_TRUE(a.App.Verified);
  // A bare host name: no scheme, path, port or spaces.
  ASSERT_FALSE(a.App.Domain.empty());
  EXPECT_EQ(a.App.Domain.find_first_of(":/ ?#"), std::string::npos) << a.App.Domain;
  EXPECT_NE(a.App.Domain.find('.'), std::string::npos) << a.App.Domain;
  EXPECT_EQ(a.Wallet.Name, "Main Wallet");
  // The short form keeps the first 8 and last 4 characters of the full address in the message.
  EXPECT_EQ(a.Wallet.Address, "teyo1x9f...7k2m");
  EXPECT_EQ(a.Wallet.Balance, "1,234.56 TYO");
}

TEST(DefaultAuthRequest, Message) {
  const std::string m = models::DefaultAuthRequest("").Message;
  // The five paragraphs have 19, 57, 76, 64 and 15 bytes; with four two-byte separators that makes
  // 239.
  EXPECT_EQ(m.size(), 239u);
  EXPECT_EQ(m.rfind("Welcome to Uniswap!", 0), 0u);
  ASSERT_GE(m.size(), 15u);
  EXPECT_EQ(m.substr(m.size() - 15), "Nonce: 8f4a2b1c");
  EXPECT_NE(m.back(), '\n');

  const std::vector<std::string> paragraphs = split(m, "\n\n");
  // Stops the test here on a wrong count, because the lines below index up to 4.
  ASSERT_EQ(paragraphs.size(), 5u);
  EXPECT_EQ(paragraphs[0], "Welcome to Uniswap!");
  EXPECT_EQ(paragraphs[1], "Click to sign in and accept the Uniswap Terms of Service.");
  EXPECT_EQ(paragraphs[2],
            "This request will not trigger a blockchain transaction or cost any gas fees.");
  EXPECT_EQ(paragraphs[3], "Wallet address:\nteyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m");
  EXPECT_EQ(paragraphs[4], "Nonce: 8f4a2b1c");
  EXPECT_EQ(std::string("teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m").size(), 48u);
}

TEST(DefaultAuthRequest, MessageHexIsTheFirstParagraphShortened) {
  models::AuthRequest a = models::DefaultAuthRequest("sign");
  EXPECT_EQ(a.MessageHex, "0x57656c636f6d6520746f20556e697377617021...");
  EXPECT_EQ(a.MessageHex.size(), 43u);
  // The hex digits spell the first paragraph's bytes.
  std::string decoded;
  // Skips "0x" and stops before the three dots: of 43 characters, indexes 2 to 39 are 38 digits,
  // which give 19 bytes.
  for (std::size_t i = 2; i + 1 < a.MessageHex.size() - 3; i += 2) {
    decoded.push_back(static_cast<char>(std::stoi(a.MessageHex.substr(i, 2), nullptr, 16)));
  }
  EXPECT_EQ(decoded, "Welcome to Uniswap!");
}

TEST(DefaultAuthRequest, SwapAttachedForEveryType) {
  for (const char* type : {"", "connect", "sign", "transaction", "other"}) {
    SCOPED_TRACE(type);
    models::AuthRequest a = models::DefaultAuthRequest(type);
    // Must be fatal, since the optional is dereferenced next.
    ASSERT_TRUE(a.Transaction.has_value());
    const models::TxDetails& tx = *a.Transaction;
    EXPECT_EQ(tx.Type, "Swap");
    EXPECT_EQ(tx.FromToken.Symbol, "ETH");
    EXPECT_EQ(tx.FromToken.Amount, "100.00");
    EXPECT_EQ(tx.FromToken.USD, "$234,567.00");
    EXPECT_EQ(tx.FromToken.Initials, "E");
    EXPECT_EQ(tx.ToToken.Symbol, "USDC");
    EXPECT_EQ(tx.ToToken.Amount, "125,000");
    EXPECT_EQ(tx.ToToken.USD, "$125,000.00");
    EXPECT_EQ(tx.ToToken.Initials, "U");
    EXPECT_EQ(tx.Network, "Teyo Mainnet");
    EXPECT_EQ(tx.NetworkFee, "~$0.12");
    EXPECT_EQ(tx.MaxFee, "$0.26");
    EXPECT_EQ(tx.Slippage, "0.5%");
    EXPECT_EQ(tx.Contract, "0x7a25...3f8b");
    EXPECT_EQ(tx.Function, "swapExactTokensForTokens()");
    EXPECT_EQ(tx.RawData, "0x38ed1739\n" + std::string(38, '0') + "56bc75e2d63100000...");
    // 11 bytes up to and including the newline, 38 zeros, then 17 digits and three dots.
    EXPECT_EQ(tx.RawData.size(), 69u);
  }
}

TEST(DefaultAuthRequest, CallsShareNoStorage) {
  models::AuthRequest first = models::DefaultAuthRequest("transaction");
  // The changes come before the second call, so that storage kept between calls would show up as
  // "CHANGED" or an empty message.
  first.Transaction->FromToken.Amount = "CHANGED";
  first.App.Name = "CHANGED";
  first.Message.clear();
  models::AuthRequest second = models::DefaultAuthRequest("transaction");
  ASSERT_TRUE(second.Transaction.has_value());
  EXPECT_NE(&*first.Transaction, &*second.Transaction);
  EXPECT_EQ(second.Transaction->FromToken.Amount, "100.00");
  EXPECT_EQ(second.App.Name, "Uniswap");
  EXPECT_EQ(second.Message.size(), 239u);
}

}  // namespace
