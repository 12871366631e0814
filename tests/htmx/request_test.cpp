/*
 * Checks how htmx request headers are read: one by one as flags, together as a summary, and how
 * that summary is stored in a request context and found again. The requests are built in memory
 * and passed straight to the functions, with no routing or server involved.
 */
#include "htmx/request.h"

#include <gtest/gtest.h>

namespace {

// Fields are added one after another, so a name listed twice stays in the request twice, in the
// order given.
http::Request withHeaders(std::initializer_list<std::pair<const char*, const char*>> fields) {
  http::Request r;
  r.method = "GET";
  r.url.path = "/";
  for (const auto& [name, value] : fields) r.header.add(name, value);
  return r;
}

TEST(HTMXRequest, FlagsCompareExactly) {
  struct Case {
    const char* name;
    const char* value;
    bool want;
  };
  // Header names match in any case, but values must match to the letter: "True", "1" and "true "
  // with a trailing space are all false.
  const Case cases[] = {
      {"HX-Request", "true", true},         {"hx-request", "true", true},
      {"HX-Request", "True", false},        {"HX-Request", "1", false},
      {"HX-Request", "true ", false},       {"HX-Request", "", false},
      {"HX-Request-Type", "partial", true}, {"HX-Request-Type", "Partial", false},
      {"HX-Boosted", "true", true},         {"HX-Boosted", "TRUE", false},
  };
  for (const Case& c : cases) {
    http::Request r = withHeaders({{c.name, c.value}});
    // The header's name picks the function under test. Wrapping it in a string_view compares the
    // text; == on two char pointers would compare addresses.
    bool got = std::string_view(c.name) == "HX-Request-Type" ? htmx::IsPartial(r)
               : std::string_view(c.name) == "HX-Boosted"    ? htmx::IsBoosted(r)
                                                             : htmx::IsRequest(r);
    EXPECT_EQ(got, c.want) << c.name << ": " << c.value;
  }
}

TEST(HTMXRequest, FirstValueOfARepeatedHeaderCounts) {
  // The later "true" must not override the first value.
  http::Request r = withHeaders({{"HX-Request", "false"}, {"HX-Request", "true"}});
  EXPECT_FALSE(htmx::IsRequest(r));
}

TEST(HTMXRequest, ExtractContextReadsEveryHeader) {
  http::Request r = withHeaders({{"HX-Request", "true"},
                                 {"HX-Request-Type", "partial"},
                                 {"HX-Boosted", "true"},
                                 {"HX-Target", "dashboard-content"},
                                 {"HX-Trigger", "nav-<x>"},
                                 {"HX-Current-URL", "http://localhost/dashboard"}});
  htmx::Context c = htmx::ExtractContext(r);
  EXPECT_TRUE(c.IsHTMX);
  EXPECT_TRUE(c.IsPartial);
  EXPECT_TRUE(c.IsBoosted);
  EXPECT_EQ(c.Target, "dashboard-content");
  EXPECT_EQ(c.Trigger, "nav-<x>");
  // Trigger and TriggerID are both filled from HX-Trigger, and the angle brackets arrive
  // unescaped.
  EXPECT_EQ(c.TriggerID, "nav-<x>");
  EXPECT_EQ(c.CurrentURL, "http://localhost/dashboard");
}

TEST(HTMXRequest, NoHeadersGiveAnEmptySummary) {
  htmx::Context c = htmx::ExtractContext(withHeaders({}));
  EXPECT_FALSE(c.IsHTMX || c.IsPartial || c.IsBoosted);
  EXPECT_TRUE(c.Target.empty() && c.Trigger.empty() && c.TriggerID.empty() && c.CurrentURL.empty());
}

TEST(HTMXContext, StoredUnderItsKey) {
  htmx::Context hc;
  hc.Target = "x";
  ctx::Context c = htmx::WithContext(ctx::Context::background(), hc);
  // The lookup returns the address of hc itself, not of a copy, so the summary has to outlive the
  // context that refers to it.
  EXPECT_EQ(htmx::FromContext(c), &hc);
  EXPECT_EQ(htmx::FromContext(ctx::Context::background()), nullptr);
}

}  // namespace
