// The application configuration. Only BasePath (read by Mount) and
// SSE.Enabled (read by Handler) change what the server does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnel {

struct HTMXConfig {
  bool Transitions = true;
  bool ImplicitInheritance = false;
  bool SelfRequestsOnly = true;
  int64_t Timeout = 0;
  std::vector<std::string> NoSwap;
};

struct SSEConfig {
  bool Enabled = true;
  bool Reconnect = true;
  int64_t ReconnectDelay = 500;
  int64_t ReconnectMaxDelay = 60000;
  int64_t ReconnectMaxAttempts = 10;
  double ReconnectJitter = 0.3;
  bool PauseInBackground = false;
};

struct Config {
  std::string BasePath = "/";
  std::string AppTitle = "Teyo Wallet";
  std::string Theme = "dark";
  HTMXConfig HTMX;
  SSEConfig SSE;
  bool Preload = true;
  bool Morphing = true;

  // The htmx settings as an htmx config object (JSON text).
  std::string HTMXConfigJSON() const;
  // The theme's class name for the document element.
  std::string ThemeClass() const;
};

// The defaults, with a NoSwap list of its own ("204", "304").
Config DefaultConfig();

}  // namespace tarnel
