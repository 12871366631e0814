/*
 * Checks the field list behind HTTP headers: names match whatever their ASCII case, fields stay in
 * the order they were added, and cleared fields keep their memory. equalFold, a comparison of the
 * same kind, is tested by itself at the end.
 */
#include "http/header.h"

#include <gtest/gtest.h>

namespace {

TEST(Header, LookupIgnoresCaseAndKeepsOrder) {
  http::Header h;
  h.add("Content-Type", "text/html");
  h.add("x-multi", "one");
  h.add("X-Multi", "two");
  EXPECT_EQ(h.get("content-type"), "text/html");
  EXPECT_EQ(h.get("X-MULTI"), "one") << "the first value counts";
  EXPECT_TRUE(h.has("x-MULTI"));
  EXPECT_FALSE(h.has("X-Absent"));
  EXPECT_EQ(h.get("X-Absent"), "");
  std::vector<std::string_view> want = {"one", "two"};
  EXPECT_EQ(h.values("x-multi"), want);
  EXPECT_EQ(h.size(), 3u);
}

TEST(Header, SetReplacesEveryValueAndDelRemoves) {
  http::Header h;
  h.add("A", "1");
  h.add("B", "2");
  h.add("a", "3");
  h.add("C", "4");
  // The new value takes the place of the first match and the later "a" goes, so four fields become
  // three and B keeps its position.
  h.set("A", "new");
  ASSERT_EQ(h.size(), 3u);
  std::vector<std::string> names;
  for (const auto& f : h) names.push_back(f.name + "=" + f.value);
  EXPECT_EQ(names, (std::vector<std::string>{"A=new", "B=2", "C=4"}));
  h.set("D", "5");
  EXPECT_EQ(h.get("d"), "5");
  h.del("b");
  EXPECT_FALSE(h.has("B"));
  EXPECT_EQ(h.size(), 3u);
  EXPECT_EQ(h.get("C"), "4");
}

TEST(Header, ClearKeepsStorageForReuse) {
  http::Header h;
  h.add("Long-Header-Name-For-Capacity", std::string(100, 'x'));
  // 100 characters do not fit inside the string object, so this points to a heap buffer that a
  // newly made string would not share.
  const char* before = h.begin()->value.data();
  h.clear();
  EXPECT_TRUE(h.empty());
  EXPECT_EQ(h.begin(), h.end());
  h.add("Other", "short");
  EXPECT_EQ(h.begin()->value.data(), before) << "a cleared field's string must be reused";
  EXPECT_EQ(h.get("Other"), "short");
  EXPECT_FALSE(h.has("Long-Header-Name-For-Capacity"));
}

// The two UTF-8 letters in the table differ by the case bit 0x20 in their second byte, as "H" and
// "h" do, and must still not match.
TEST(EqualFold, AsciiOnly) {
  struct Case {
    std::string_view a, b;
    bool want;
  } cases[] = {
      {"Host", "host", true}, {"HOST", "hOsT", true}, {"Host", "Hos", false},
      {"a-b", "A-B", true},   {"a_b", "a-b", false},  {"\xc3\xa9", "\xc3\x89", false},
      {"[", "{", false},  // 0x5B vs 0x7B differ by the case bit but are not letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(http::equalFold(c.a, c.b), c.want) << c.a << " vs " << c.b;
  }
}

}  // namespace
