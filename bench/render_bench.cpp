// Render cost of each page component into a reused buffer: ns, bytes and heap
// allocations per render. What a change to the kit or a view is judged by.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "kit/kit.h"
#include "models/auth.h"
#include "models/dashboard.h"
#include "models/login.h"
#include "models/register.h"
#include "models/settings.h"
#include "views/authorize.h"
#include "views/dashboard.h"
#include "views/login.h"
#include "views/login_page.h"
#include "views/register.h"
#include "views/settings.h"
#include "views/welcome.h"

// Counts every heap allocation of the process (this bench only). GCC sees the
// replaced operators inlined as malloc and free and warns of a mismatch there
// is not.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> gAllocations{0};

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Renders `make()`'s component repeatedly into one buffer. The records are
// built once, outside the timed loop, as the kit's cost is what is measured;
// BM_Handler* below include building the records as a handler does.
template <class Make>
void renderLoop(benchmark::State& state, Make make) {
  std::string buf;
  buf.reserve(1 << 16);
  long allocs = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    buf.clear();
    long before = gAllocations.load(std::memory_order_relaxed);
    kit::render(make(), buf);
    allocs += gAllocations.load(std::memory_order_relaxed) - before;
    bytes = buf.size();
    benchmark::DoNotOptimize(buf.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

const models::DashboardData& dashboard() {
  static const models::DashboardData d = models::DefaultDashboardData();
  return d;
}

void BM_DashboardPage(benchmark::State& s) {
  renderLoop(s, [] { return views::DashboardPage(dashboard(), "overview"); });
}
void BM_DashboardActivityPage(benchmark::State& s) {
  renderLoop(s, [] { return views::DashboardPage(dashboard(), "activity"); });
}
void BM_DashboardContent(benchmark::State& s, const char* tab) {
  renderLoop(s, [tab] { return views::DashboardContent(dashboard(), tab); });
}
void BM_WelcomePage(benchmark::State& s) {
  renderLoop(s, [] { return views::WelcomePage(1); });
}
void BM_WelcomeStep(benchmark::State& s) {
  renderLoop(s, [] { return views::WelcomeStepWithStepper(2); });
}
void BM_RegisterPage(benchmark::State& s) {
  static const models::RegisterState st{1, "", "", ""};
  renderLoop(s, [] { return views::RegisterPage(st); });
}
void BM_RegisterStep(benchmark::State& s) {
  static const models::RegisterState st{2, "passkey", "", ""};
  renderLoop(s, [] { return views::RegisterStepWithStepper(st); });
}
void BM_Capabilities(benchmark::State& s) {
  static const models::DeviceCapabilities caps{true, true, true};
  renderLoop(s, [] { return views::CapabilitiesResult(caps); });
}
void BM_LoginPage(benchmark::State& s) {
  static const models::LoginState st{"1", "", ""};
  renderLoop(s, [] { return views::LoginPage(st); });
}
void BM_LoginQRStep(benchmark::State& s) {
  static const models::LoginState st{"qr", "", ""};
  renderLoop(s, [] { return views::LoginStepWithOOB(st); });
}
void BM_QRStatus(benchmark::State& s) {
  renderLoop(s, [] { return views::QRStatusWaiting(); });
}
void BM_AuthorizePage(benchmark::State& s) {
  static const models::AuthRequest req = models::DefaultAuthRequest("transaction");
  renderLoop(s, [] { return views::AuthorizePage(req); });
}
void BM_AuthResult(benchmark::State& s) {
  renderLoop(s, [] { return views::AuthResultSuccess("transaction"); });
}
void BM_SettingsPage(benchmark::State& s) {
  static const models::SettingsData data = models::DefaultSettingsData();
  renderLoop(s, [] { return views::SettingsPage(data, "profile"); });
}

// What a handler pays: its records (the settings of this second, kept while it
// lasts; fresh dashboard records) and the render.
void BM_HandlerDashboard(benchmark::State& s) {
  renderLoop(s, [] {
    thread_local models::DashboardData d;
    models::DefaultDashboardData(d);
    return views::DashboardPage(d, "overview");
  });
}
void BM_HandlerSettings(benchmark::State& s) {
  models::pinLocalZone();  // as the server does at start
  renderLoop(s, [] {
    return views::SettingsPage(models::SettingsDataOfSecond(views::settingsNow()), "profile");
  });
}

}  // namespace

BENCHMARK(BM_DashboardPage);
BENCHMARK(BM_DashboardActivityPage);
BENCHMARK_CAPTURE(BM_DashboardContent, overview, "overview");
BENCHMARK_CAPTURE(BM_DashboardContent, transactions, "transactions");
BENCHMARK_CAPTURE(BM_DashboardContent, tokens, "tokens");
BENCHMARK_CAPTURE(BM_DashboardContent, nfts, "nfts");
BENCHMARK_CAPTURE(BM_DashboardContent, activity, "activity");
BENCHMARK(BM_WelcomePage);
BENCHMARK(BM_WelcomeStep);
BENCHMARK(BM_RegisterPage);
BENCHMARK(BM_RegisterStep);
BENCHMARK(BM_Capabilities);
BENCHMARK(BM_LoginPage);
BENCHMARK(BM_LoginQRStep);
BENCHMARK(BM_QRStatus);
BENCHMARK(BM_AuthorizePage);
BENCHMARK(BM_AuthResult);
BENCHMARK(BM_SettingsPage);
BENCHMARK(BM_HandlerDashboard);
BENCHMARK(BM_HandlerSettings);
BENCHMARK_MAIN();
