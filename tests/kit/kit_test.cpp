#include "kit/kit.h"

#include <gtest/gtest.h>

#include "kit/escape.h"
#include "kit/json.h"
#include "kit/script.h"

namespace {

kit::Component Item(std::string_view label, bool active) {
  return [=](kit::Renderer& r) {
    r << R"(<li class=")"_html << kit::Classes{"item", {"active", active}} << R"(">)"_html << label
      << "</li>"_html;
  };
}

kit::Component List(const kit::Component& children) {
  return [&children](kit::Renderer& r) { r << "<ul>"_html << children << "</ul>"_html; };
}

TEST(Component, ComposesAndEscapes) {
  std::string out = kit::renderToString(List([](kit::Renderer& r) {
    r << Item("<script>", true) << Item("\" onmouseover=\"x", false) << 42;
  }));
  EXPECT_EQ(out,
            "<ul><li class=\"item active\">&lt;script&gt;</li>"
            "<li class=\"item\">&#34; onmouseover=&#34;x</li>42</ul>");
}

TEST(Component, EmptyRendersNothing) {
  EXPECT_EQ(kit::renderToString(List(kit::Component())), "<ul></ul>");
}

TEST(Component, DoneContextWritesNothingAndReturnsItsError) {
  ctx::CancelState cancel;
  ctx::Context c = ctx::Context::background().withCancel(cancel);
  cancel.cancel();
  std::string out;
  std::error_code err = kit::render(Item("x", true), out, c);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, ctx::make_error_code(ctx::Errc::canceled));
}

TEST(Component, ErrorIsStickyAndStopsOutput) {
  std::string out;
  kit::Renderer r(out, ctx::Context::background());
  r << "a"_html;
  r.fail(std::make_error_code(std::errc::io_error));
  r << "b"_html
    << "c" << 1 << Item("x", true);
  EXPECT_EQ(out, "a");
  EXPECT_EQ(r.error(), std::make_error_code(std::errc::io_error));
}

}  // namespace
