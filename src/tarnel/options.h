#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tarnel/config.h"

namespace tarnel {

// Changes a Config in place; options apply in order, later ones win.
using Option = std::function<void(Config&)>;

Option WithBasePath(std::string path);
Option WithAppTitle(std::string title);
Option WithTheme(std::string theme);
Option WithTransitions(bool enabled);
Option WithPreload(bool enabled);

// DefaultConfig() with `opts` applied in order.
Config buildConfig(const std::vector<Option>& opts);

// The options the server starts with; the test server mounts the same.
std::vector<Option> serverOptions();

}  // namespace tarnel
