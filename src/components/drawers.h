// The wallet's receive, send and swap drawers of the full dashboard page, and
// the script that lets the Overview's quick actions open them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace components {

// One token choice of the drawers.
struct TokenOption {
  std::string Symbol;    // option value and shown text
  std::string Name;      // shown in the receive drawer
  std::string Balance;   // shown in the send drawer
  std::string Color;     // CSS background of the avatar
  std::string Initials;  // avatar initials
};

// A new list of the four sample tokens.
std::vector<TokenOption> DefaultTokenOptions();

// The three drawers, each followed by the drawer style block; the swap drawer
// also by the swap-arrow script.
kit::Component AllDrawers(const std::vector<TokenOption>& tokens, std::string_view walletAddress);
kit::Component ReceiveDrawer(const std::vector<TokenOption>& tokens,
                             std::string_view walletAddress);
kit::Component SendDrawer(const std::vector<TokenOption>& tokens);
kit::Component SwapDrawer(const std::vector<TokenOption>& tokens);
kit::Component drawerStyles();
// Turns the swap arrow half a turn on each click.
kit::Component swapDirectionScript();
// Binds the quick-action buttons present when it runs to their drawers.
kit::Component DrawerTriggers();
kit::Component drawerTriggerScript();

}  // namespace components
