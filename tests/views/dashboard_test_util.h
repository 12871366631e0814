// Helpers for the dashboard view tests: the sample data, and a hostile text
// with its escaped form.
#pragma once

#include <string>

#include "kit/kit.h"
#include "models/dashboard.h"

namespace dashboardtest {

inline const std::string kHostile = R"(<script>x</script>" onmouseover="a&'b)";
inline const std::string kHostileEscaped =
    "&lt;script&gt;x&lt;/script&gt;&#34; onmouseover=&#34;a&amp;&#39;b";

inline std::string render(const kit::Component& c) { return kit::renderToString(c); }

inline const models::DashboardData& sample() {
  static const models::DashboardData d = models::DefaultDashboardData();
  return d;
}

}  // namespace dashboardtest
