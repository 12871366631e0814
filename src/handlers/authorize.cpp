#include "views/authorize.h"

#include "handlers/routes.h"
#include "models/auth.h"

namespace handlers {

void handleAuthorize(http::ResponseWriter& w, http::Request& r) {
  // Always the whole page; the kind goes on unchecked (the view encodes it).
  const models::AuthRequest req = models::DefaultAuthRequest(r.queryValue("type"));
  kit::render(views::AuthorizePage(req), w.body(), r.context());
}

void handleAuthorizeApprove(http::ResponseWriter& w, http::Request& r) {
  // Body values before query values; a broken body keeps what was read.
  std::string_view kind = r.formValue("type");
  kit::render(views::AuthResultSuccess(kind.empty() ? std::string_view("connect") : kind), w.body(),
              r.context());
}

void handleAuthorizeDeny(http::ResponseWriter& w, http::Request& r) {
  kit::render(views::AuthResultDenied(), w.body(), r.context());
}

}  // namespace handlers
