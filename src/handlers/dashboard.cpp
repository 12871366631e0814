// The dashboard: the whole page for a browser load, the content fragment for
// an htmx tab switch.
#include "views/dashboard.h"

#include <string_view>

#include "handlers/routes.h"
#include "htmx/request.h"
#include "kit/kit.h"
#include "models/dashboard.h"

namespace handlers {

void handleDashboard(http::ResponseWriter& w, http::Request& r) {
  std::string_view tab = r.queryValue("tab");
  if (tab.empty()) tab = "overview";
  // Fresh sample values for every request, written into this thread's
  // record so that its storage is reused.
  thread_local models::DashboardData data;
  models::DefaultDashboardData(data);
  // A write error (a client gone) only ends the answer early.
  if (htmx::IsRequest(r)) {
    (void)kit::render(views::DashboardContent(data, tab), w.body(), r.context());
  } else {
    (void)kit::render(views::DashboardPage(data, tab), w.body(), r.context());
  }
}

}  // namespace handlers
