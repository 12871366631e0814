#include "models/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "local_zone.h"

namespace {

bool sameFields(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
         a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec &&
         a.tm_isdst == b.tm_isdst && a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday;
}

// Each answer, asked twice (the second from memory), is the C library's own,
// also when the zone changes between two questions.
TEST(LocalTime, AnswersAsTheCLibraryInEachZone) {
  const std::time_t times[] = {0, 1710054000, 1710057600, 1730613600, 1735689599, -86401};
  for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    ScopedTZ tz(zone);
    for (int round = 0; round < 2; ++round) {
      for (std::time_t t : times) {
        std::tm want{}, got{};
        ASSERT_NE(localtime_r(&t, &want), nullptr);
        ASSERT_TRUE(models::toLocal(t, got));
        EXPECT_TRUE(sameFields(got, want)) << zone << " " << t;

        // A month back and forty days on, normalised as mktime does; the
        // spring-forward gap and the autumn overlap are among them.
        for (auto [months, days] : {std::pair{-1, 0}, std::pair{0, 40}, std::pair{2, -3}}) {
          std::tm a = want, b = want;
          a.tm_mon += months, b.tm_mon += months;
          a.tm_mday += days, b.tm_mday += days;
          a.tm_isdst = b.tm_isdst = -1;
          const std::time_t expected = std::mktime(&a);
          EXPECT_EQ(models::fromLocal(b), expected) << zone << " " << t;
          EXPECT_TRUE(sameFields(b, a)) << zone << " " << t;
        }
      }
    }
  }
}

}  // namespace
