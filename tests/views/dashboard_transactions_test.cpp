/*
 * Checks that the transactions panel is a fixed composition: style block, header, stats, then one
 * card with filter bar, day groups and pagination. The expected text is put together from the same
 * components the panel uses, so those cases pin order and joins, while the header and the
 * pagination are also compared with literal markup. The remaining cases show that the list passed
 * in has no effect, that the panel carries no active behaviour, and that a cancelled render leaves
 * the output untouched.
 */
#include "views/dashboard_transactions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/transactions.h"
#include "kit/kit.h"
#include "models/dashboard.h"

namespace {

std::string render(const kit::Component& c) { return kit::renderToString(c); }

// Both the building and the rendering happen in this one expression, so a temporary list such as
// panel({}) is still alive while the component is written.
std::string panel(const std::vector<models::Transaction>& txs) {
  return render(views::TransactionsPanel(txs));
}

// Adjacent raw strings join with no break, so the spaces just before a closing bracket, as after
// "history", are part of the expected markup.
const char kHeader[] =
    R"(<header style="margin-bottom: var(--wa-space-l);"><div class="wa-flank">)"
    R"(<div class="wa-stack wa-gap-2xs"><span class="wa-heading-l">Transactions</span> )"
    R"(<span class="wa-caption-s" style="color: var(--wa-color-neutral-500);">Activity history )"
    R"(across all connected accounts</span></div><wa-button variant="neutral" )"
    R"(appearance="outlined" size="s"><wa-icon slot="start" name="arrow-down-to-line">)"
    R"(</wa-icon> Export</wa-button></div></header>)";

TEST(TransactionsPanel, PartsInOrder) {
  const components::TxStats stats = components::DefaultTxStats();
  const components::TxFilter filter = components::DefaultTxFilter();
  const std::vector<components::TxDateGroup> groups = components::DefaultTxGroups();
  // Only the header is spelled out here. The other parts come from their own functions, so a
  // change inside one of them does not break this test, but a change of order or a stray character
  // between parts does.
  std::string want = render(components::TxStyles()) + kHeader +
                     render(components::TxStatsGrid(stats)) + "<wa-card>" +
                     render(components::TxFilterBar(filter));
  for (const components::TxDateGroup& g : groups) {
    want += render(components::TxDateGroupComponent(g));
  }
  // Page 1 of 82 transactions at 10 a page, the figures behind the "1-10 of 82" text checked
  // further down.
  want += render(components::TxPagination(1, 82, 10)) + "</wa-card>";
  EXPECT_EQ(panel(models::DefaultTransactions()), want);
}

TEST(TransactionsPanel, StartsWithItsStyleBlockAndHasNoWrapper) {
  std::string got = panel({});
  EXPECT_TRUE(got.starts_with("<style>")) << got.substr(0, 40);
  EXPECT_TRUE(got.ends_with("</wa-card>"));
  EXPECT_NE(got.find(std::string("</style>") + kHeader), std::string::npos);
}

TEST(TransactionsPanel, FixedPaginationAndGroups) {
  std::string got = panel({});
  EXPECT_NE(got.find("Showing <strong>1-10</strong> of <strong>82</strong> transactions"),
            std::string::npos);
  EXPECT_NE(
      got.find(
          R"(<wa-select value="10" size="s" style="width: 100px;" name="limit" label="Transactions per page" class="label-hidden">)"),
      std::string::npos);
  // The first page is current, so the previous button has both the disabled class and the
  // attribute; the next button has neither.
  EXPECT_NE(
      got.find(
          R"(<button class="page-btn disabled" aria-label="Previous page" disabled><wa-icon name="chevron-left">)"),
      std::string::npos);
  EXPECT_NE(
      got.find(R"(<button class="page-btn" aria-label="Next page"><wa-icon name="chevron-right">)"),
      std::string::npos);
  // 82 at 10 a page makes eight full pages and one of two, so 9 is the last number before the next
  // button.
  EXPECT_NE(
      got.find(
          R"( <button class="page-btn">9</button><button class="page-btn" aria-label="Next page"><wa-icon )"
          R"(name="chevron-right">)"),
      std::string::npos);
  // The three day groups in order, then the pagination.
  size_t today = got.find("<h3>Today</h3><span class=\"tx-count\">3 transactions</span>");
  size_t yesterday = got.find("<h3>Yesterday</h3><span class=\"tx-count\">2 transactions</span>");
  size_t jan = got.find("<h3>January 1, 2026</h3><span class=\"tx-count\">4 transactions</span>");
  size_t pagination = got.find(R"(<div class="pagination">)");
  // A heading that is not found gives npos, so the test stops here rather than compare positions
  // that mean nothing.
  ASSERT_NE(today, std::string::npos);
  ASSERT_NE(yesterday, std::string::npos);
  ASSERT_NE(jan, std::string::npos);
  EXPECT_LT(today, yesterday);
  EXPECT_LT(yesterday, jan);
  EXPECT_LT(jan, pagination);
  size_t rows = 0;
  // Restarting one past the last hit moves the search on; restarting at the hit itself would find
  // the same row for ever.
  for (size_t at = got.find(R"(<div class="tx-row">)"); at != std::string::npos;
       at = got.find(R"(<div class="tx-row">)", at + 1)) {
    ++rows;
  }
  // The sum of the counts in the group headings: 3 + 2 + 4.
  EXPECT_EQ(rows, 9u);
}

TEST(TransactionsPanel, IgnoresTheDashboardTransactions) {
  std::string base = panel({});
  EXPECT_EQ(panel(models::DefaultTransactions()), base);
  models::Transaction hostile;
  hostile.Type = "<script>alert(1)</script>";
  hostile.Asset = "\" onmouseover=\"x";
  hostile.Hash = "<img src=x onerror=alert(1)>";
  // Equality with the output for an empty list means that no field, hostile or not, reaches the
  // markup.
  EXPECT_EQ(panel({hostile, hostile}), base);
  // Equality alone would also hold if the fixed markup contained such text itself, so the base is
  // searched as well.
  EXPECT_EQ(base.find("<script"), std::string::npos);
  EXPECT_EQ(base.find("onmouseover"), std::string::npos);
}

TEST(TransactionsPanel, DisplayOnly) {
  std::string got = panel({});
  // The prefix "hx-" covers the whole family of htmx attributes, not one of them.
  for (const char* forbidden : {"hx-", "<form", "<script", "onclick"}) {
    EXPECT_EQ(got.find(forbidden), std::string::npos) << forbidden;
  }
  // The only ids are the explorer buttons', which their tooltips name.
  for (size_t at = got.find(" id=\""); at != std::string::npos; at = got.find(" id=\"", at + 1)) {
    const size_t end = got.find('"', at + 5);
    const std::string id = got.substr(at + 5, end - at - 5);
    EXPECT_TRUE(id.starts_with("tx-explorer-")) << id;
    EXPECT_NE(got.find("<wa-tooltip for=\"" + id + "\">"), std::string::npos) << id;
  }
}

TEST(TransactionsPanel, CancelledContextWritesNothing) {
  // Declared before the context that refers to it, and so destroyed after it.
  ctx::CancelState cancel;
  ctx::Context c = ctx::Context::background().withCancel(cancel);
  // Cancelled before rendering starts, so the render must return the canceled error without having
  // written even the opening style block.
  cancel.cancel();
  std::string out;
  std::vector<models::Transaction> txs;
  EXPECT_EQ(kit::render(views::TransactionsPanel(txs), out, c),
            ctx::make_error_code(ctx::Errc::canceled));
  EXPECT_EQ(out, "");
}

}  // namespace
