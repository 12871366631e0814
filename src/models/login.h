// State of the sign-in flow.
#pragma once

#include <string>

namespace models {

struct LoginState {
  std::string Step;  // the step key as it arrived in the path
  std::string Method;
  std::string Error;
};

}  // namespace models
