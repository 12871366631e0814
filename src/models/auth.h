// The request of an outside application that the user approves or rejects.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace models {

struct AppInfo {
  std::string Name;
  std::string Domain;    // bare host name
  std::string LogoIcon;  // Web Awesome icon name
  bool Verified = false;
};

struct WalletInfo {
  std::string Name;
  std::string Address;  // shortened display address
  std::string Balance;
};

struct TokenAmount {
  std::string Symbol;
  std::string Amount;
  std::string USD;
  std::string Initials;
};

struct TxDetails {
  std::string Type;  // display kind, e.g. "Swap"
  TokenAmount FromToken;
  TokenAmount ToToken;
  std::string Network;
  std::string NetworkFee;
  std::string MaxFee;
  std::string Slippage;
  std::string Contract;
  std::string Function;
  std::string RawData;  // shortened call data, with a line break
};

struct AuthRequest {
  std::string Type;  // "connect", "sign", "transaction" or any other text
  AppInfo App;
  WalletInfo Wallet;
  std::string Message;
  std::string MessageHex;
  std::optional<TxDetails> Transaction;
};

// The sample request; Type is `reqType`, or "connect" when it is empty.
AuthRequest DefaultAuthRequest(std::string_view reqType);

}  // namespace models
