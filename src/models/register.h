// State of the registration flow and the device capabilities it reports.
#pragma once

#include <cstdint>
#include <string>

namespace models {

struct RegisterState {
  int64_t Step = 0;    // 1 to 3
  std::string Method;  // "passkey" by default; empty at step 3
  std::string Username;
  std::string Error;
};

struct DeviceCapabilities {
  bool Platform = false;       // built-in authenticator
  bool CrossPlatform = false;  // roaming security key
  bool Conditional = false;    // autofill sign-in
};

}  // namespace models
