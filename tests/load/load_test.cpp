// Load and fault tests through the real server in a child process. Each is
// bounded to a few seconds.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "http/tcp_table.h"
#include "load/client.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Route {
  const char* method;
  const char* target;
  const char* headers;
  const char* body;
  int status;
  const char* bodyStart;  // what a complete, correct answer starts with
};

const Route kRoutes[] = {
    {"GET", "/dashboard", "", "", 200, "<!DOCTYPE html>"},
    {"GET", "/dashboard?tab=tokens", "HX-Request: true\r\n", "", 200,
     "<div id=\"dashboard-content\">"},
    {"GET", "/dashboard?tab=activity", "", "", 200, "<!DOCTYPE html>"},
    {"GET", "/welcome", "", "", 200, "<!DOCTYPE html>"},
    {"GET", "/welcome/step/2", "HX-Request: true\r\n", "", 200, "<style"},
    {"GET", "/register", "", "", 200, "<!DOCTYPE html>"},
    {"GET", "/register/step/2?method=security-key", "HX-Request: true\r\n", "", 200, "<style"},
    {"GET", "/register/capabilities", "", "", 200, "<div"},
    {"POST", "/register/verify-code", "HX-Request: true\r\n", "", 200, "<style"},
    {"GET", "/login", "", "", 200, "<!DOCTYPE html>"},
    {"GET", "/login/step/recovery", "HX-Request: true\r\n", "", 200, "<style"},
    {"GET", "/authorize?type=sign", "", "", 200, "<!DOCTYPE html>"},
    {"POST", "/authorize/approve", "Content-Type: application/x-www-form-urlencoded\r\n",
     "type=transaction", 200, "<style"},
    {"POST", "/authorize/deny", "", "", 200, "<style"},
    {"GET", "/settings?tab=developer", "", "", 200, "<!DOCTYPE html>"},
    {"GET", "/no/such/page", "", "", 200, "<!DOCTYPE html>"},
    {"POST", "/dashboard", "", "", 405, "Method Not Allowed\n"},
};

std::string wire(const Route& r) { return load::request(r.method, r.target, r.headers, r.body); }

// What is wrong with `got` as an answer to `r`, or empty.
std::string check(const Route& r, const load::Response& got) {
  if (got.status != r.status) return "status " + std::to_string(got.status);
  if (got.contentLength != static_cast<long>(got.body.size())) return "length mismatch";
  if (got.body.rfind(r.bodyStart, 0) != 0) return "body starts " + got.body.substr(0, 40);
  return {};
}

TEST(Load, ManyConnectionsPipelinedAnswersAreCompleteAndCorrect) {
  load::TestServer server;
  constexpr int kThreads = 16, kConnsPerThread = 16, kTotal = 20000, kBatch = 4;
  std::atomic<int> answered{0}, failures{0};
  std::mutex mu;
  std::string firstFailure;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::vector<load::Connection> conns;
      for (int i = 0; i < kConnsPerThread; ++i) conns.emplace_back(server.port());
      size_t next = static_cast<size_t>(t);
      int mine = kTotal / kThreads;
      while (mine > 0) {
        for (auto& c : conns) {
          if (mine <= 0) break;
          int n = std::min(kBatch, mine);
          std::string batch;
          std::vector<const Route*> sent;
          for (int k = 0; k < n; ++k) {
            const Route& r = kRoutes[next++ % std::size(kRoutes)];
            batch += wire(r);
            sent.push_back(&r);
          }
          if (!c.ok() || !c.send(batch)) {
            ++failures;
            return;
          }
          for (const Route* r : sent) {
            load::Response got;
            std::string why = c.read(got) ? check(*r, got) : "no complete answer";
            if (!why.empty()) {
              std::lock_guard lock(mu);
              if (firstFailure.empty()) firstFailure = std::string(r->target) + ": " + why;
              ++failures;
              return;
            }
            ++answered;
          }
          mine -= n;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0) << firstFailure;
  EXPECT_EQ(answered.load(), kTotal);
  EXPECT_TRUE(server.alive());
}

TEST(Load, QRPollCounterThroughTheServerIsExact) {
  load::TestServer server;  // a fresh process: the count starts at 0
  constexpr int kConns = 64, kPolls = 3000;
  std::atomic<int> sent{0}, connected{0}, waiting{0}, other{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kConns; ++i) {
    threads.emplace_back([&] {
      load::Connection c(server.port());
      while (sent.fetch_add(1) < kPolls) {
        load::Response got;
        if (!c.send(load::request("GET", "/login/qr-status")) || !c.read(got)) {
          ++other;
          return;
        }
        if (got.status == 200 && got.body.find("Phone connected!") != std::string::npos) {
          ++connected;
        } else if (got.status == 200 && got.body.rfind("<wa-spinner", 0) == 0) {
          ++waiting;
        } else {
          ++other;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(connected.load(), kPolls / 3);
  EXPECT_EQ(waiting.load(), kPolls - kPolls / 3);
}

TEST(Load, ClientsThatLeaveMidAnswerLeaveNothingBehind) {
  // A sanitizer build parks freed memory in a quarantine; keep it small so
  // resident memory shows what the server itself holds.
  load::TestServer server({}, {"ASAN_OPTIONS=quarantine_size_mb=1:detect_leaks=1"});
  auto leaveEarly = [&](int clients) {
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&, t] {
        load::Connection steady(server.port());
        for (int i = t; i < clients; i += 8) {
          {
            load::Connection c(server.port());
            c.send(load::request("GET", "/dashboard"));
            c.readSome(1024, 2s);
          }  // closed with most of the page unread
          if (i % 10 == 0) {
            load::Response got;
            if (!steady.send(wire(kRoutes[0])) || !steady.read(got) ||
                !check(kRoutes[0], got).empty()) {
              ++bad;
            }
          }
        }
      });
    }
    for (auto& t : threads) t.join();
    return bad.load();
  };
  auto settle = [&](int wantFiles) {
    http_test::waitUntil([&] { return server.openFiles() <= wantFiles; }, 5s);
    return server.openFiles();
  };

  ASSERT_EQ(leaveEarly(200), 0);  // warm up the allocator and the thread buffers
  int files = settle(0);
  long rss = server.residentKiB();
  ASSERT_GT(files, 0);

  EXPECT_EQ(leaveEarly(2000), 0) << "the server must keep answering";
  EXPECT_EQ(settle(files), files) << "every connection's descriptor must be closed";
  EXPECT_LT(server.residentKiB(), rss + 16 * 1024) << "memory must return to its level";
  EXPECT_TRUE(server.alive());
}

TEST(Load, SlowHeadersAreCutAtTheDeadlineWhileOthersAreServed) {
  constexpr auto kHeaderDeadline = 2000ms, kIdle = 1500ms;
  load::TestServer server({"--header-timeout-ms", "2000", "--idle-timeout-ms", "1500"});
  constexpr int kSlow = 500;
  std::vector<load::Connection> slow;
  for (int i = 0; i < kSlow; ++i) slow.emplace_back(server.port());
  const auto start = Clock::now();
  const std::string req = load::request("GET", "/welcome");

  std::atomic<bool> stop{false};
  std::atomic<int> fastOK{0}, fastSlowOrFailed{0};
  std::thread fast([&] {
    while (!stop) {
      load::Connection c(server.port());
      auto t0 = Clock::now();
      load::Response got;
      bool ok = c.send(req) && c.read(got, 2s) && got.status == 200;
      if (ok && Clock::now() - t0 < 500ms) {
        ++fastOK;
      } else {
        ++fastSlowOrFailed;
      }
      std::this_thread::sleep_for(50ms);
    }
  });

  // One header byte a second, never finishing the request.
  std::vector<bool> closed(kSlow, false);
  std::vector<Clock::duration> closedAt(kSlow);
  for (size_t sentBytes = 0; sentBytes < 5; ++sentBytes) {
    for (int i = 0; i < kSlow; ++i) {
      if (!closed[i] && !slow[i].send(std::string_view(req).substr(sentBytes, 1))) {
        closed[i] = true;
        closedAt[i] = Clock::now() - start;
      }
    }
    auto until = start + std::chrono::seconds(sentBytes + 1);
    for (auto left = until - Clock::now(); left > 0ms; left = until - Clock::now()) {
      // Wait for the server to close any of them, until the next byte is due.
      std::vector<pollfd> open;
      for (int i = 0; i < kSlow; ++i) {
        if (!closed[i]) open.push_back({slow[i].fd(), POLLIN, 0});
      }
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
      if (::poll(open.data(), open.size(), static_cast<int>(ms)) <= 0) continue;
      for (int i = 0; i < kSlow; ++i) {
        if (!closed[i] && slow[i].closedByPeer(0ms)) {
          closed[i] = true;
          closedAt[i] = Clock::now() - start;
        }
      }
    }
  }
  stop = true;
  fast.join();

  int cut = 0, early = 0;
  for (int i = 0; i < kSlow; ++i) {
    if (!closed[i]) continue;
    ++cut;
    if (closedAt[i] < kHeaderDeadline - 200ms) ++early;
  }
  EXPECT_EQ(cut, kSlow) << "every slow client must be closed by the header deadline";
  EXPECT_EQ(early, 0) << "none before the deadline";
  EXPECT_GT(fastOK.load(), 20);
  EXPECT_EQ(fastSlowOrFailed.load(), 0) << "other clients must be answered promptly throughout";

  // A keep-alive connection with nothing in flight is closed at the idle limit.
  load::Connection idle(server.port());
  load::Response got;
  ASSERT_TRUE(idle.send(req) && idle.read(got));
  auto t0 = Clock::now();
  EXPECT_TRUE(idle.closedByPeer(kIdle + 1500ms));
  EXPECT_GT(Clock::now() - t0, kIdle - 300ms);
}

TEST(Load, ThreadsFollowTheAffinityMaskTheServerStartsUnder) {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &mine)) cpus.push_back(cpu);
  }
  // An answer means every thread has started.
  auto served = [](const load::TestServer& server) {
    load::Connection c(server.port());
    load::Response got;
    return c.send(wire(kRoutes[0])) && c.read(got) && check(kRoutes[0], got).empty();
  };
  {
    load::TestServer server;
    ASSERT_TRUE(served(server));
    EXPECT_GE(server.threads(), 1);
    EXPECT_LE(server.threads(), static_cast<int>(cpus.size()))
        << "never more threads than CPUs this process may use";
    if (server.threads() < 3) GTEST_SKIP() << "this machine lets the server use fewer than 3 CPUs";
  }
  // Two CPUs, picked apart from each other.
  load::TestServer narrowed(load::Launch{{}, {}, {cpus.front(), cpus.back()}, 0});
  ASSERT_TRUE(served(narrowed));
  EXPECT_EQ(narrowed.threads(), 2);
}

TEST(Load, BasePathsTheServerMountsOrRefusesWithTheFatalLine) {
  {
    // One meaning: "/app/" is "/app".
    load::TestServer server({"--base-path", "/app/"});
    load::Connection c(server.port());
    load::Response got;
    ASSERT_TRUE(c.send(load::request("GET", "/app/dashboard")) && c.read(got));
    EXPECT_EQ(check(kRoutes[0], got), "");
    ASSERT_TRUE(c.send(load::request("GET", "/dashboard")) && c.read(got));
    EXPECT_EQ(got.status, 404);
  }
  for (const char* base : {"/app/{step}", "/a b", "dashboard"}) {
    load::Exited ended = load::runToExit(load::Launch{{"--base-path", base}, {}, {}, 0});
    EXPECT_EQ(ended.status, 1) << base << ": " << ended.err;
    // One line: the local date and time, then the error.
    static const std::regex kStamp(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )");
    EXPECT_TRUE(std::regex_search(ended.err, kStamp)) << ended.err;
    std::string want = std::string("base path \"") + base + "\": ";
    EXPECT_EQ(ended.err.substr(std::min<size_t>(20, ended.err.size()), want.size()), want)
        << ended.err;
    EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
  }
}

// An unfinished header of some 28 KiB: each line under the 8 KiB line limit,
// the whole under the 32 KiB header limit, the blank line never sent.
std::string unfinishedLargeHeader() {
  std::string s = load::request("GET", "/welcome");
  s.resize(s.size() - 2);
  for (int i = 0; i < 4; ++i)
    s += "X-" + std::to_string(i) + ": " + std::string(7000, 'h') + "\r\n";
  return s;
}

// A POST of the largest body (16 KiB), all but its last byte sent.
std::string unfinishedLargeBody() {
  constexpr size_t kBody = size_t{16} << 10;
  return "POST /authorize/deny HTTP/1.1\r\nHost: localhost\r\nContent-Length: " +
         std::to_string(kBody) + "\r\n\r\n" + std::string(kBody - 1, 'b');
}

// The server scaled down to an 8 MiB input budget: a thousand connections each
// holding the largest unfinished header, then the largest unfinished body,
// are refused once they would pass it, while another client goes on being
// served; resident memory stays under the budget plus a fixed overhead per
// connection, and comes back once they are gone.
TEST(Load, HeldLargeRequestsAreRefusedPastTheBudgetAndMemoryComesBack) {
  constexpr size_t kBudget = size_t{8} << 20;
  constexpr int kHolders = 1000;
  // A sanitizer build parks freed memory in a quarantine; keep it small.
  load::TestServer server({"--threads", "2", "--max-buffered-input-bytes", std::to_string(kBudget)},
                          {"ASAN_OPTIONS=quarantine_size_mb=1:detect_leaks=1"});
  auto settle = [&](int wantFiles) {
    http_test::waitUntil([&] { return server.openFiles() <= wantFiles; }, 5s);
    return server.openFiles();
  };
  for (int i = 0; i < 3; ++i) {
    load::Connection c(server.port());
    load::Response got;
    ASSERT_TRUE(c.send(wire(kRoutes[0])) && c.read(got));
  }
  const int files = settle(0);
  const long startKiB = server.residentKiB();

  for (const std::string& held : {unfinishedLargeHeader(), unfinishedLargeBody()}) {
    const std::string what = held.starts_with("GET") ? "headers" : "bodies";
    std::atomic<bool> stop{false};
    std::atomic<int> served{0}, unserved{0};
    std::atomic<long> peakKiB{0};
    std::thread other([&] {
      while (!stop) {
        load::Connection c(server.port());
        load::Response got;
        auto t0 = Clock::now();
        bool ok = c.send(wire(kRoutes[0])) && c.read(got, 2s) && check(kRoutes[0], got).empty();
        (ok && Clock::now() - t0 < 1s ? served : unserved)++;
        peakKiB = std::max(peakKiB.load(), server.residentKiB());
        std::this_thread::sleep_for(20ms);
      }
    });
    std::vector<load::Connection> holders;
    for (int i = 0; i < kHolders; ++i) {
      holders.emplace_back(server.port());
      holders.back().send(held);
    }
    // The server has read all each holder sent: the refused are answered.
    std::vector<http_test::Ports> ports;
    for (auto& h : holders) ports.push_back(http_test::ports(h.fd()));
    EXPECT_TRUE(http_test::waitUntil(
        [&] {
          for (const http_test::ServerEnd& end : http_test::serverEnds(ports)) {
            if (end.open() && end.unread > 0) return false;
          }
          return true;
        },
        20s))
        << what << ": the server has not read every request";
    int refused = 0, holding = 0;
    for (auto& h : holders) {
      load::Response got;
      if (!h.read(got, 1ms)) {
        ++holding;
      } else if (got.status == 503 && got.header("Retry-After") == "5") {
        ++refused;
      }
    }
    peakKiB = std::max(peakKiB.load(), server.residentKiB());
    stop = true;
    other.join();
    EXPECT_GT(holding, 0) << what;
    EXPECT_GT(refused, 0) << what;
    EXPECT_EQ(refused + holding, kHolders) << what << ": every other answer is 503 Retry-After";
    // Each holder holds its request beyond the 4 KiB a connection has of its own.
    const size_t share = held.size() - (size_t{4} << 10);
    EXPECT_LE(static_cast<size_t>(holding) * share, kBudget) << what << ": " << holding << " held";
    EXPECT_GT(served.load(), 10) << what;
    EXPECT_EQ(unserved.load(), 0) << what << ": another client must be served meanwhile";
    // The budget, and per connection its 4 KiB of its own and the rest of a
    // connection's state (larger in a sanitizer build), over where it began.
    EXPECT_LT(peakKiB - startKiB, static_cast<long>(kBudget / 1024) + kHolders * 24 + 8 * 1024)
        << what << ": peak " << peakKiB << " KiB from " << startKiB << " KiB";
    holders.clear();
    EXPECT_EQ(settle(files), files) << what;
    // Most of it comes back (a sanitizer build keeps the shadow of its peak).
    const long enough = startKiB + (peakKiB - startKiB) / 2;
    http_test::waitUntil([&] { return server.residentKiB() <= enough; }, 5s);
    EXPECT_LE(server.residentKiB(), enough) << what << ": memory must come back, from a peak of "
                                            << peakKiB << " KiB over " << startKiB << " KiB";
  }
  EXPECT_TRUE(server.alive());
}

// Connections that have sent the first lines of a request to the welcome
// page, which the server must never cut to make room.
std::vector<load::Connection> midRequests(uint16_t port) {
  std::vector<load::Connection> midRequest;
  for (int i = 0; i < 5; ++i) {
    midRequest.emplace_back(port);
    EXPECT_TRUE(midRequest.back().send("GET /welcome HTTP/1.1\r\nHost: localhost\r\n"));
  }
  return midRequest;
}

// Each ends its request and gets the page.
void expectFinished(std::vector<load::Connection>& midRequest, const char* cap) {
  for (auto& c : midRequest) {
    ASSERT_TRUE(c.send("\r\n")) << "cap " << cap << ": cut in the middle of a request";
    load::Response mid;
    ASSERT_TRUE(c.read(mid, 3s)) << "cap " << cap;
    EXPECT_EQ(check(kRoutes[3], mid), "") << "cap " << cap;
  }
}

// At the open-file limit (here 64) a new client is served: the longest-idle
// keep-alive connections make way, while those in the middle of a request
// are never cut. Once with the connection cap the server takes from the
// limit, once with a cap above it, where running out of descriptors does it.
TEST(Load, IdleConnectionsMakeWayForNewClientsAtTheOpenFileLimit) {
  for (const char* cap : {"0", "1000"}) {
    load::TestServer server(load::Launch{{"--threads", "2", "--max-connections", cap}, {}, {}, 64});
    std::vector<load::Connection> midRequest = midRequests(server.port());
    std::vector<load::Connection> idle;
    int answered = 0;
    for (int i = 0; i < 150; ++i) {
      idle.emplace_back(server.port());
      load::Response got;
      if (idle.back().send(wire(kRoutes[3])) && idle.back().read(got, 3s) &&
          check(kRoutes[3], got).empty()) {
        ++answered;
      }
    }
    EXPECT_EQ(answered, 150) << "cap " << cap << ": every new client is served";
    EXPECT_LE(server.openFiles(), 64);
    // The first to go idle made way; the last are still there.
    int firstClosed = 0;
    for (int i = 0; i < 10; ++i) firstClosed += idle[i].closedByPeer(3s) ? 1 : 0;
    EXPECT_EQ(firstClosed, 10) << "cap " << cap;
    load::Response got;
    ASSERT_TRUE(idle.back().send(wire(kRoutes[3])) && idle.back().read(got, 3s));
    EXPECT_EQ(check(kRoutes[3], got), "") << "cap " << cap << ": the newest stays";
    expectFinished(midRequest, cap);
    EXPECT_TRUE(server.alive());
  }
}

// Connections that never send a byte fill the descriptors (the limit here
// is 64) and a new client is still served: those that waited longest make
// way, while those in the middle of a request are never cut. With the cap
// the server takes from the limit, and with one above it. (Each thread
// counts the wait from its own accept, so which of the last silent ones
// stay is not plain with two threads; the in-process test shows the order.)
TEST(Load, SilentConnectionsMakeWayForNewClientsAtTheOpenFileLimit) {
  for (const char* cap : {"0", "1000"}) {
    load::TestServer server(load::Launch{{"--threads", "2", "--max-connections", cap}, {}, {}, 64});
    {
      // A sanitizer build checks each dynamic type once, through a pipe of
      // its own: the first request must not meet a full descriptor table.
      load::Connection first(server.port());
      load::Response got;
      ASSERT_TRUE(first.send(wire(kRoutes[3])) && first.read(got, 5s));
    }
    std::vector<load::Connection> midRequest = midRequests(server.port());
    std::vector<load::Connection> silent;
    for (int i = 0; i < 150; ++i) silent.emplace_back(server.port());
    load::Connection fresh(server.port());
    load::Response got;
    ASSERT_TRUE(fresh.send(wire(kRoutes[3])) && fresh.read(got, 5s)) << "cap " << cap;
    EXPECT_EQ(check(kRoutes[3], got), "") << "cap " << cap;
    EXPECT_LE(server.openFiles(), 64);
    int firstClosed = 0;
    for (int i = 0; i < 10; ++i) firstClosed += silent[i].closedByPeer(3s) ? 1 : 0;
    EXPECT_EQ(firstClosed, 10) << "cap " << cap << ": the first to connect made way";
    expectFinished(midRequest, cap);
    EXPECT_TRUE(server.alive());
  }
}

}  // namespace
