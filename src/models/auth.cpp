/*
 * Assembles a fixed sample approval request from constant text; only the request type comes from
 * the caller. The returned record owns copies of its strings.
 */
#include "models/auth.h"

namespace models {
namespace {

constexpr std::string_view kMessage =
    "Welcome to Uniswap!\n\n"
    "Click to sign in and accept the Uniswap Terms of Service.\n\n"
    "This request will not trigger a blockchain transaction or cost any gas fees.\n\n"
    "Wallet address:\n"
    "teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m\n\n"
    "Nonce: 8f4a2b1c";

// The first paragraph's bytes in hexadecimal, shortened; fixed, not computed.
constexpr std::string_view kMessageHex = "0x57656c636f6d6520746f20556e697377617021...";

// Adjacent literals join, so the text has one line break, after the first piece.
constexpr std::string_view kRawData =
    "0x38ed1739\n"
    "00000000000000000000000000000000000000"
    "56bc75e2d63100000...";

TxDetails sampleSwap() {
  return TxDetails{
      "Swap",
      TokenAmount{"ETH", "100.00", "$234,567.00", "E"},
      TokenAmount{"USDC", "125,000", "$125,000.00", "U"},
      "Teyo Mainnet",
      "~$0.12",
      "$0.26",
      "0.5%",
      "0x7a25...3f8b",
      "swapExactTokensForTokens()",
      std::string(kRawData),
  };
}

}  // namespace

// An empty type becomes "connect"; other text passes through unchecked. The message and the sample
// swap are filled in whatever the type, so a present Transaction does not mean that the type is
// "transaction".
AuthRequest DefaultAuthRequest(std::string_view reqType) {
  return AuthRequest{
      reqType.empty() ? std::string("connect") : std::string(reqType),
      AppInfo{"Uniswap", "app.uniswap.example", "cube", true},
      WalletInfo{"Main Wallet", "teyo1x9f...7k2m", "1,234.56 TYO"},
      std::string(kMessage),
      std::string(kMessageHex),
      sampleSwap(),
  };
}

}  // namespace models
