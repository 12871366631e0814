// The server: the application mounted at "/", on port 8080.
#include <cstdio>
#include <string>

#include "http/mux.h"
#include "http/server.h"
#include "tarnel/mount.h"

int main() {
  tarnel::pinLocalZone();
  http::ServeMux mux;
  if (tarnel::MountError err = tarnel::Mount(mux, tarnel::serverOptions())) tarnel::fatal(*err);

  // Text for the messages only; the port bound is options.port below, so the two change together.
  const std::string addr = ":8080";
  std::printf("Starting server at http://localhost%s\n", addr.c_str());
  // Output to a pipe or file is block-buffered; unflushed, the line could wait there while run()
  // serves.
  std::fflush(stdout);

  http::raiseOpenFileLimit();
  http::ServerOptions options;
  options.port = 8080;
  http::Server server(mux.handler(), options);
  std::error_code err = server.listen();
  if (!err) err = server.run();
  tarnel::fatal("listen tcp " + addr + ": " + err.message());
}
