#include "models/register.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The handlers fill these records field by field; value-initialised ones hold
// no stray state, and aggregate initialisation follows the field order.
TEST(RegisterState, EmptyAndFieldOrder) {
  models::RegisterState empty{};
  EXPECT_EQ(empty.Step, 0);
  EXPECT_TRUE(empty.Method.empty());
  EXPECT_TRUE(empty.Username.empty());
  EXPECT_TRUE(empty.Error.empty());

  models::RegisterState s{3, "", "robin", "bad"};
  EXPECT_EQ(s.Step, 3);
  EXPECT_TRUE(s.Method.empty());
  EXPECT_EQ(s.Username, "robin");
  EXPECT_EQ(s.Error, "bad");
  static_assert(std::is_same_v<decltype(s.Step), int64_t>);
}

TEST(DeviceCapabilities, EmptyAndFieldOrder) {
  models::DeviceCapabilities empty{};
  EXPECT_FALSE(empty.Platform);
  EXPECT_FALSE(empty.CrossPlatform);
  EXPECT_FALSE(empty.Conditional);

  models::DeviceCapabilities c{true, false, true};
  EXPECT_TRUE(c.Platform);
  EXPECT_FALSE(c.CrossPlatform);
  EXPECT_TRUE(c.Conditional);
}

}  // namespace
