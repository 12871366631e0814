// The server: the application mounted at "/", on port 8080.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "http/mux.h"
#include "http/server.h"
#include "tarnel/mount.h"

namespace {

// One line on standard error with the local date and time in front.
[[noreturn]] void fatal(const std::string& message) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  std::fprintf(stderr, "%s%s\n", stamp, message.c_str());
  std::exit(1);
}

}  // namespace

int main() {
  tarnel::pinLocalZone();
  http::ServeMux mux;
  tarnel::Mount(mux, tarnel::serverOptions());

  const std::string addr = ":8080";
  std::printf("Starting server at http://localhost%s\n", addr.c_str());
  std::fflush(stdout);

  http::raiseOpenFileLimit();
  http::ServerOptions options;
  options.port = 8080;
  http::Server server(mux.handler(), options);
  std::error_code err = server.listen();
  if (!err) err = server.run();
  fatal("listen tcp " + addr + ": " + err.message());
}
