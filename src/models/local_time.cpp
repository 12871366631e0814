#include "models/local_time.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace models {
namespace {

constexpr std::size_t kSlots = 64;  // a request builds about twenty dates

struct ToLocal {
  bool used = false;
  std::time_t key = 0;
  bool ok = false;
  std::tm value{};
};

struct FromLocal {
  bool used = false;
  std::array<int, 7> key{};
  std::tm normalised{};
  std::time_t value = 0;
};

struct Memo {
  std::string zone;  // TZ as the answers below saw it
  bool zoneSet = false;
  std::array<ToLocal, kSlots> toLocal;
  std::array<FromLocal, kSlots> fromLocal;

  // Forgets every answer when TZ has changed since they were given.
  void sameZone() {
    const char* tz = std::getenv("TZ");
    if ((tz != nullptr) == zoneSet && (tz == nullptr || zone == tz)) return;
    zoneSet = tz != nullptr;
    zone.assign(tz != nullptr ? tz : "");
    for (auto& s : toLocal) s.used = false;
    for (auto& s : fromLocal) s.used = false;
  }
};

Memo& memo() {
  thread_local Memo m;
  m.sameZone();
  return m;
}

std::size_t slot(std::uint64_t h) { return (h * 0x9E3779B97F4A7C15ull) >> 58; }

}  // namespace

bool toLocal(std::time_t t, std::tm& out) {
  ToLocal& s = memo().toLocal[slot(static_cast<std::uint64_t>(t))];
  if (!s.used || s.key != t) {
    s.used = true;
    s.key = t;
    s.ok = localtime_r(&t, &s.value) != nullptr;
  }
  if (s.ok) out = s.value;
  return s.ok;
}

std::time_t fromLocal(std::tm& tm) {
  const std::array<int, 7> key{tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour,
                               tm.tm_min,  tm.tm_sec, tm.tm_isdst};
  std::uint64_t h = 0;
  for (int k : key) h = h * 1000003u + static_cast<std::uint32_t>(k);
  FromLocal& s = memo().fromLocal[slot(h)];
  if (!s.used || s.key != key) {
    s.used = true;
    s.key = key;
    s.normalised = tm;
    s.value = std::mktime(&s.normalised);
  }
  tm = s.normalised;
  return s.value;
}

}  // namespace models
