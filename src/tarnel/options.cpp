/*
 * Collects settings as closures, each owning its value and writing one Config field, so an option
 * list outlives the arguments it was built from; buildConfig runs them over the defaults.
 */
#include "tarnel/options.h"

#include <utility>

namespace tarnel {

Option WithBasePath(std::string path) {
  return [path = std::move(path)](Config& c) { c.BasePath = path; };
}
Option WithAppTitle(std::string title) {
  return [title = std::move(title)](Config& c) { c.AppTitle = title; };
}
Option WithTheme(std::string theme) {
  return [theme = std::move(theme)](Config& c) { c.Theme = theme; };
}
Option WithTransitions(bool enabled) {
  return [enabled](Config& c) { c.HTMX.Transitions = enabled; };
}
Option WithPreload(bool enabled) {
  return [enabled](Config& c) { c.Preload = enabled; };
}

Config buildConfig(const std::vector<Option>& opts) {
  Config c = DefaultConfig();
  // An empty std::function in the list throws std::bad_function_call here; an empty list returns
  // the defaults unchanged.
  for (const Option& o : opts) o(c);
  return c;
}

std::vector<Option> serverOptions() {
  return {WithBasePath("/"), WithAppTitle("Teyo Wallet"), WithTheme("dark"), WithTransitions(true),
          WithPreload(true)};
}

}  // namespace tarnel
