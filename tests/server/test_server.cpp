// The server the browser and load tests run: the same Mount as the real
// server, on 127.0.0.1 and a free port, printed as "PORT=<n>" once listening.
// With --fixed-body it answers every request with that file's bytes instead:
// the benchmark's measure of the HTTP layer and the network alone. A base
// path it cannot mount ends it with the fatal line, as the server would.
//
//   tarnel-test-server [--port N] [--host ADDRESS] [--threads N] [--header-timeout-ms N]
//                      [--idle-timeout-ms N] [--max-request-line-bytes N]
//                      [--max-header-line-bytes N] [--max-header-bytes N] [--max-body-bytes N]
//                      [--max-buffered-input-bytes N] [--max-connections N]
//                      [--fixed-body FILE] [--base-path PATH]
//
// The limits scale the server down, so that tests of its memory budget and
// connection cap run in seconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "http/mux.h"
#include "http/server.h"
#include "tarnel/mount.h"

namespace {

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "tarnel-test-server: %s\n", why);
  std::exit(2);
}

long number(const char* flag, const char* value) {
  if (value == nullptr) usage((std::string(flag) + " needs a value").c_str());
  char* end = nullptr;
  long n = std::strtol(value, &end, 10);
  if (*value == '\0' || *end != '\0' || n < 0)
    usage((std::string("bad value for ") + flag).c_str());
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  tarnel::pinLocalZone();
  http::ServerOptions options;
  options.host = "127.0.0.1";
  options.port = 0;
  const char* fixedBody = nullptr;
  std::vector<tarnel::Option> mountOptions = tarnel::serverOptions();
  for (int i = 1; i < argc; ++i) {
    const char* flag = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(flag, "--port") == 0) {
      options.port = static_cast<uint16_t>(number(flag, value));
    } else if (std::strcmp(flag, "--threads") == 0) {
      options.threads = static_cast<unsigned>(number(flag, value));
    } else if (std::strcmp(flag, "--header-timeout-ms") == 0) {
      options.headerTimeout = std::chrono::milliseconds(number(flag, value));
    } else if (std::strcmp(flag, "--idle-timeout-ms") == 0) {
      options.idleTimeout = std::chrono::milliseconds(number(flag, value));
    } else if (std::strcmp(flag, "--max-request-line-bytes") == 0) {
      options.maxRequestLineBytes = static_cast<size_t>(number(flag, value));
    } else if (std::strcmp(flag, "--max-header-line-bytes") == 0) {
      options.maxHeaderLineBytes = static_cast<size_t>(number(flag, value));
    } else if (std::strcmp(flag, "--max-header-bytes") == 0) {
      options.maxHeaderBytes = static_cast<size_t>(number(flag, value));
    } else if (std::strcmp(flag, "--max-body-bytes") == 0) {
      options.maxBodyBytes = static_cast<size_t>(number(flag, value));
    } else if (std::strcmp(flag, "--max-buffered-input-bytes") == 0) {
      options.maxBufferedInputBytes = static_cast<size_t>(number(flag, value));
    } else if (std::strcmp(flag, "--max-connections") == 0) {
      options.maxConnections = static_cast<size_t>(number(flag, value));
    } else if (std::strcmp(flag, "--host") == 0) {
      if (value == nullptr) usage("--host needs an address");
      options.host = value;
    } else if (std::strcmp(flag, "--fixed-body") == 0) {
      if (value == nullptr) usage("--fixed-body needs a file");
      fixedBody = value;
    } else if (std::strcmp(flag, "--base-path") == 0) {
      if (value == nullptr) usage("--base-path needs a path");
      mountOptions.push_back(tarnel::WithBasePath(value));
    } else {
      usage((std::string("unknown flag ") + flag).c_str());
    }
    ++i;
  }

  http::ServeMux mux;
  if (fixedBody != nullptr) {
    std::ifstream in(fixedBody, std::ios::binary);
    if (!in) usage((std::string("cannot read ") + fixedBody).c_str());
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    mux.handle("/", [bytes = std::move(bytes)](http::ResponseWriter& w, http::Request&) {
      w.header().set("Content-Type", "text/html; charset=utf-8");
      w.write(bytes);
    });
  } else {
    if (tarnel::MountError err = tarnel::Mount(mux, mountOptions)) tarnel::fatal(*err);
  }
  http::raiseOpenFileLimit();
  http::Server server(mux.handler(), options);
  if (std::error_code err = server.listen()) {
    std::fprintf(stderr, "tarnel-test-server: listen: %s\n", err.message().c_str());
    return 1;
  }
  std::printf("PORT=%u\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  std::error_code err = server.run();
  if (err) std::fprintf(stderr, "tarnel-test-server: %s\n", err.message().c_str());
  return err ? 1 : 0;
}
