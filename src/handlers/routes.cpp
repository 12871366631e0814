/*
 * Binds method and path patterns to the handlers and keeps the counter that decides when a QR poll
 * succeeds.
 */
#include "handlers/routes.h"

namespace handlers {

std::atomic<int64_t> qrPollCount{0};

// From 0, the first two calls store 1 and 2 and return false; the third computes 3, stores 0 and
// returns true.
bool countQRPoll() {
  int64_t cur = qrPollCount.load(std::memory_order_relaxed);
  for (;;) {
    int64_t next = cur + 1;
    bool success = next >= 3;
    // On failure `cur` is reloaded with the current count, so the next pass recomputes from it and
    // no concurrent poll is lost.
    if (qrPollCount.compare_exchange_weak(cur, success ? 0 : next, std::memory_order_acq_rel,
                                          std::memory_order_relaxed)) {
      return success;
    }
  }
}

void RegisterRoutes(http::ServeMux& mux) {
  // The table in its documented order; precedence does not depend on it.
  mux.handle("GET /", handleWelcome);
  mux.handle("GET /welcome", handleWelcome);
  // The name in braces must match the one the handler gives to pathValue.
  mux.handle("GET /welcome/step/{step}", handleWelcomeStep);
  mux.handle("GET /register", handleRegister);
  mux.handle("GET /register/step/{step}", handleRegisterStep);
  mux.handle("GET /register/capabilities", handleRegisterCapabilities);
  mux.handle("POST /register/verify-code", handleRegisterVerifyCode);
  mux.handle("GET /login", handleLogin);
  mux.handle("GET /login/step/{step}", handleLoginStep);
  mux.handle("GET /login/qr-status", handleLoginQRStatus);
  mux.handle("GET /authorize", handleAuthorize);
  mux.handle("POST /authorize/approve", handleAuthorizeApprove);
  mux.handle("POST /authorize/deny", handleAuthorizeDeny);
  mux.handle("GET /dashboard", handleDashboard);
  mux.handle("GET /settings", handleSettings);
}

}  // namespace handlers
