// The settings page: always the whole document, whatever HX-Request says.
#include "models/settings.h"

#include <string_view>

#include "handlers/routes.h"
#include "kit/kit.h"
#include "views/settings.h"

namespace handlers {

void handleSettings(http::ResponseWriter& w, http::Request& r) {
  std::string_view tab = r.queryValue("tab");
  if (tab.empty()) tab = "profile";
  // The sample values of this second: one clock reading for all of them, so
  // that dates and the relative times beside them agree, and no rebuild
  // until the second changes.
  const models::SettingsData& data = models::SettingsDataOfSecond(views::settingsNow());
  // A write error (a client gone) only ends the answer early.
  (void)kit::render(views::SettingsPage(data, tab), w.body(), r.context());
}

}  // namespace handlers
