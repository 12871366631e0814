// The route table and the request handlers.
#pragma once

#include <atomic>
#include <cstdint>

#include "http/mux.h"

namespace handlers {

// Registers every route on `mux`.
void RegisterRoutes(http::ServeMux& mux);

void handleWelcome(http::ResponseWriter& w, http::Request& r);
void handleWelcomeStep(http::ResponseWriter& w, http::Request& r);
void handleRegister(http::ResponseWriter& w, http::Request& r);
void handleRegisterStep(http::ResponseWriter& w, http::Request& r);
void handleRegisterCapabilities(http::ResponseWriter& w, http::Request& r);
void handleRegisterVerifyCode(http::ResponseWriter& w, http::Request& r);
void handleLogin(http::ResponseWriter& w, http::Request& r);
void handleLoginStep(http::ResponseWriter& w, http::Request& r);
void handleLoginQRStatus(http::ResponseWriter& w, http::Request& r);
void handleAuthorize(http::ResponseWriter& w, http::Request& r);
void handleAuthorizeApprove(http::ResponseWriter& w, http::Request& r);
void handleAuthorizeDeny(http::ResponseWriter& w, http::Request& r);
void handleDashboard(http::ResponseWriter& w, http::Request& r);
void handleSettings(http::ResponseWriter& w, http::Request& r);

// The process-wide count of QR status polls.
extern std::atomic<int64_t> qrPollCount;
// One poll as one atomic step: true when this poll is the one that succeeds
// (every third), which resets the count.
bool countQRPoll();

}  // namespace handlers
