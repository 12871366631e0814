// The stored form of kept answers: what it does to a body, that undoing it
// gives the body back byte for byte, and how two stored texts are told apart.
#include "golden_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row serves both directions: toLines must turn body into stored, and fromLines must turn
// stored back into body.
struct Form {
  const char* name;
  std::string body;
  std::string stored;
};

// The table is a function-local static, built on the first call and then shared by reference
// between the two tests that walk it.
const std::vector<Form>& forms() {
  static const std::vector<Form> all = {
      {"empty", "", ""},
      {"no tag", "Method Not Allowed\n", "Method Not Allowed\n"},
      {"tag first", "<p>", "<p>"},
      {"lone angle", "<", "<"},
      {"text then tag", "a<b>", "a\n<b>"},
      {"two tags", "<p>x</p>", "<p>x\n</p>"},
      {"angles side by side", "<<", "<\n<"},
      {"three angles", "a<<<", "a\n<\n<\n<"},
      {"newline before a tag", "a\n<b>", "a\n\n<b>"},
      {"newline then tag first", "\n<b>", "\n\n<b>"},
      {"newline first, no tag", "\nx", "\nx"},
      {"newlines only", "\n\n", "\n\n"},
      {"trailing newline", "<p>\n", "<p>\n"},
      {"newline after a tag", "<b>\n</b>", "<b>\n\n</b>"},
      {"script with lines", "<script>\nif (a<b)\n  go();\n</script>",
       "<script>\nif (a\n<b)\n  go();\n\n</script>"},
      {"document", "<!DOCTYPE html><html><head></head></html>",
       "<!DOCTYPE html>\n<html>\n<head>\n</head>\n</html>"},
      {"json", "{\"a\":\"<x>\"}", "{\"a\":\"\n<x>\"}"},
      {"nul byte kept", std::string("a\0<b", 4), std::string("a\0\n<b", 5)},
  };
  return all;
}

TEST(GoldenLines, StoredFormOfEachBody) {
  for (const Form& f : forms()) {
    EXPECT_EQ(golden::toLines(f.body), f.stored) << f.name;
  }
}

TEST(GoldenLines, UndoingGivesTheBodyBack) {
  for (const Form& f : forms()) {
    EXPECT_EQ(golden::fromLines(f.stored), f.body) << f.name;
    // This round trip starts from the computed form rather than the table's, so it still checks
    // that the two functions undo each other when a stored entry is mistyped.
    EXPECT_EQ(golden::fromLines(golden::toLines(f.body)), f.body) << f.name;
  }
}

// Every body of up to six bytes drawn from the bytes the rule cares about.
TEST(GoldenLines, UndoingGivesEveryShortBodyBack) {
  const std::string alphabet = "<\na";
  std::vector<std::string> bodies = {""};
  // Bodies grow by length: [from, to) holds the ones of the current length, and each gets every
  // letter appended. The first pass extends the empty body to 3, the second extends those 3 to 9,
  // giving 13 so far.
  for (size_t from = 0, length = 0; length < 6; ++length) {
    // The end is fixed before the loop appends, otherwise the loop would chase its own additions
    // and not stop.
    size_t to = bodies.size();
    for (size_t i = from; i < to; ++i) {
      for (char c : alphabet) bodies.push_back(bodies[i] + c);
    }
    from = to;
  }
  // The count is asserted so that a broken enumeration cannot pass by testing too few bodies.
  ASSERT_EQ(bodies.size(), 1093u);  // 3^0 + ... + 3^6
  for (const std::string& body : bodies) {
    const std::string stored = golden::toLines(body);
    ASSERT_EQ(golden::fromLines(stored), body) << "stored as: " << stored;
  }
}

struct Difference {
  const char* name;
  std::string want;
  std::string got;
  std::string message;
};

TEST(GoldenLines, FirstDifferentLine) {
  // Both lines agree for 200 bytes, so the difference is at column 200 and the window starts 40
  // earlier, at 160. Its 120 bytes are 40 x, the differing letter and 79 y, with dots on both
  // sides because text is cut off at each end.
  const std::string longWant = std::string(200, 'x') + "A" + std::string(200, 'y');
  const std::string longGot = std::string(200, 'x') + "B" + std::string(200, 'y');
  const std::vector<Difference> table = {
      {"equal", "a\nb", "a\nb", ""},
      {"both empty", "", "", ""},
      {"first line", "a\nb", "c\nb", "first difference at line 1\n  want: a\n  got:  c"},
      {"later line", "a\nb\nc", "a\nb\nd", "first difference at line 3\n  want: c\n  got:  d"},
      {"got is shorter", "a\nb", "a",
       "first difference at line 2\n  want: b\n  got:  (no such line)"},
      {"want is shorter", "a", "a\nb",
       "first difference at line 2\n  want: (no such line)\n  got:  b"},
      {"trailing newline", "a\n", "a",
       "first difference at line 2\n  want: \n  got:  (no such line)"},
      {"long line cut around the change", "<p>\n" + longWant, "<p>\n" + longGot,
       "first difference at line 2\n  want: ..." + std::string(40, 'x') + "A" +
           std::string(79, 'y') + "...\n  got:  ..." + std::string(40, 'x') + "B" +
           std::string(79, 'y') + "..."},
  };
  for (const Difference& d : table) {
    EXPECT_EQ(golden::firstDifferentLine(d.want, d.got), d.message) << d.name;
  }
}

}  // namespace
