#include "models/login.h"

#include <gtest/gtest.h>

namespace {

// The handlers fill this record field by field; a value-initialised one holds
// no stray state, and aggregate initialisation follows the field order.
TEST(LoginState, EmptyAndFieldOrder) {
  models::LoginState empty{};
  EXPECT_TRUE(empty.Step.empty());
  EXPECT_TRUE(empty.Method.empty());
  EXPECT_TRUE(empty.Error.empty());

  models::LoginState s{"2", "passkey", "oops"};
  EXPECT_EQ(s.Step, "2");
  EXPECT_EQ(s.Method, "passkey");
  EXPECT_EQ(s.Error, "oops");
}

}  // namespace
