// The requests the server refuses itself, each named by the status of the
// answer it gets.
#pragma once

namespace http {

enum class Refusal {
  none = 0,
  badRequest = 400,
  uriTooLong = 414,
  headerTooLarge = 431,
  notImplemented = 501,
  busy = 503,
};

}  // namespace http
