/*
 * Runs HeaderScanner over request headers cut into pieces of several sizes and checks that the
 * verdict does not depend on the cuts. scanAll acts as the scanner's caller: it holds the bytes
 * not yet taken, drops empty lines when told to, and passes along how much of the header it has
 * already removed. It stops at a fault or at the header's end and returns the scanner's final
 * state as an Outcome, which the table compares field by field. The last test calls the scanner
 * directly to check that a fault stays until reset().
 */
#include "http/header_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/limits.h"

namespace {

using http::Refusal;
using Step = http::HeaderScanner::Step;

// The offsets count from the first byte of the request line: dropped empty lines are left out, and
// bytes removed from the front of the input still count.
struct Outcome {
  Step step = Step::more;
  Refusal fault = Refusal::none;
  // End of the last line that passed; an unfinished or refused line does not move it. After a
  // request line of 16 bytes and "Host: t\r\n" it is 25, and a following "Acc" leaves it there.
  size_t checkedTo = 0;
  // Stays 0 until the request line has passed.
  size_t requestLineEnd = 0;
  size_t emptyLinesDropped = 0;
};

// Feeds `input` to a scanner `piece` bytes at a time (all at once for 0), as
// Exchange does: the empty lines it reports are dropped from the input, and
// once the request line passed the parser takes it, so later looks start
// after it.
Outcome scanAll(const std::string& input, size_t piece, const http::ServerOptions& o) {
  http::HeaderScanner scanner(o);
  scanner.reset();
  Outcome out;
  std::string held;
  // Offset in the header of the first byte in held. Dropped empty lines are not added, because the
  // scanner starts counting after them.
  size_t consumed = 0;
  for (size_t at = 0; at < input.size();) {
    // For 0 the first round takes the whole input. Otherwise the last piece may be shorter than
    // the rest.
    size_t n = piece == 0 ? input.size() : std::min(piece, input.size() - at);
    held.append(input, at, n);
    at += n;
    // scan() reports one empty line at a time, so it is called again on the same bytes until it
    // answers something else.
    for (;;) {
      out.step = scanner.scan(held, consumed);
      if (out.step != Step::emptyLine) break;
      // The CRLF of the reported line. Left in place, it would be found again by the next scan.
      held.erase(0, 2);
      ++out.emptyLinesDropped;
    }
    // Both steps are final, so the rest of the input is not fed.
    if (out.step == Step::fault || out.step == Step::ended) break;
    // True once at most: afterwards consumed equals requestLineEnd(). The subtraction turns the
    // header offset into a position in held.
    if (scanner.requestLineEnd() > consumed) {
      held.erase(0, scanner.requestLineEnd() - consumed);
      consumed = scanner.requestLineEnd();
    }
  }
  out.fault = scanner.fault();
  out.checkedTo = scanner.checkedTo();
  out.requestLineEnd = scanner.requestLineEnd();
  return out;
}

// Limits low enough to reach with short literals. The header size counts the request line and the
// final CRLF too: 16 + 20 + 20 + 20 + 18 + 2 is exactly 96.
http::ServerOptions small() {
  http::ServerOptions o;
  o.maxRequestLineBytes = 32;
  o.maxHeaderLineBytes = 24;
  o.maxHeaderBytes = 96;
  return o;
}

std::string line(size_t bytes, char fill = 'x') {  // a field line of `bytes` with its CRLF
  // "X: " and the CRLF make up the 5 bytes, so bytes must be at least 5. line(24) has 19 fill
  // characters.
  return "X: " + std::string(bytes - 5, fill) + "\r\n";
}

TEST(HeaderScanner, JudgesEachLineWhateverTheSplit) {
  const std::string requestLine = "GET / HTTP/1.1\r\n";  // 16 bytes
  const std::string whole = requestLine + "Host: t\r\n\r\n";
  // 37 bytes with no line end, against a limit of 32: the refusal must not wait for a CRLF.
  const std::string longTarget = "GET /" + std::string(32, 'a');
  struct Case {
    const char* name;
    std::string input;
    http::ServerOptions options;
    Step step;
    Refusal fault;
    size_t checkedTo;
    size_t requestLineEnd;
    size_t emptyLines;
  } cases[] = {
      {"whole header", whole, {}, Step::ended, Refusal::none, whole.size(), 16, 0},
      {"header not ended yet",
       requestLine + "Host: t\r\nAcc",
       {},
       Step::more,
       Refusal::none,
       25,
       16,
       0},
      {"request line not ended yet", "GET / HT", {}, Step::more, Refusal::none, 0, 0, 0},
      {"empty lines before the request line",
       "\r\n\r\n" + whole,
       {},
       Step::ended,
       Refusal::none,
       whole.size(),
       16,
       2},
      {"as many empty lines as allowed",
       [&] {
         std::string s;
         for (size_t i = 0; i < http::kMaxEmptyLinesBeforeRequest; ++i) s += "\r\n";
         return s + whole;
       }(),
       {},
       Step::ended,
       Refusal::none,
       whole.size(),
       16,
       http::kMaxEmptyLinesBeforeRequest},
      {"one empty line too many",
       [&] {
         std::string s;
         // One more than allowed. The permitted ones are still reported and dropped, and the fault
         // comes at the last.
         for (size_t i = 0; i <= http::kMaxEmptyLinesBeforeRequest; ++i) s += "\r\n";
         return s + whole;
       }(),
       {},
       Step::fault,
       Refusal::badRequest,
       0,
       0,
       http::kMaxEmptyLinesBeforeRequest},
      {"bare LF ends the request line",
       "GET / HTTP/1.1\nHost: t\r\n\r\n",
       {},
       Step::fault,
       Refusal::badRequest,
       0,
       0,
       0},
      {"bare LF ends a field line",
       requestLine + "Host: t\n\r\n",
       {},
       Step::fault,
       Refusal::badRequest,
       16,
       16,
       0},
      {"LF alone as the first line",
       "\nGET / HTTP/1.1\r\n",
       {},
       Step::fault,
       Refusal::badRequest,
       0,
       0,
       0},
      {"LF alone after the fields",
       requestLine + "Host: t\r\n\n",
       {},
       Step::fault,
       Refusal::badRequest,
       25,
       16,
       0},
      // Limits count a line with its CRLF.
      {"request line at its limit", "GET /" + std::string(32 - 16, 'a') + " HTTP/1.1\r\n\r\n",
       small(), Step::ended, Refusal::none, 34, 32, 0},
      {"request line over its limit", "GET /" + std::string(32 - 15, 'a') + " HTTP/1.1\r\n\r\n",
       small(), Step::fault, Refusal::uriTooLong, 0, 0, 0},
      {"request line over its limit before its end arrives", longTarget, small(), Step::fault,
       Refusal::uriTooLong, 0, 0, 0},
      {"field line at its limit", requestLine + line(24) + "\r\n", small(), Step::ended,
       Refusal::none, 16 + 24 + 2, 16, 0},
      {"field line over its limit", requestLine + line(25) + "\r\n", small(), Step::fault,
       Refusal::headerTooLarge, 16, 16, 0},
      {"field line over its limit before its end arrives",
       requestLine + "X: " + std::string(40, 'v'), small(), Step::fault, Refusal::headerTooLarge,
       16, 16, 0},
      {"header at its size", requestLine + line(20) + line(20) + line(20) + line(18) + "\r\n",
       small(), Step::ended, Refusal::none, 96, 16, 0},
      {"header over its size in short lines",
       requestLine + line(20) + line(20) + line(20) + line(19) + "\r\n", small(), Step::fault,
       Refusal::headerTooLarge, 95, 16, 0},
      {"a line limit beyond the header size counts as the header's",
       [] { return "GET /" + std::string(100, 'a'); }(),
       [] {
         http::ServerOptions o = small();
         // Above the 96 bytes left for the whole header. The 105 bytes of input stay under 200 but
         // pass 96, so the fault is headerTooLarge and not uriTooLong.
         o.maxRequestLineBytes = 200;
         return o;
       }(),
       Step::fault, Refusal::headerTooLarge, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Single bytes put a cut between each CR and its LF; 3 and 7 also give pieces that hold the
    // end of one line and the start of the next.
    for (size_t piece : {size_t{0}, size_t{1}, size_t{3}, size_t{7}}) {
      Outcome got = scanAll(c.input, piece, c.options);
      SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
      EXPECT_EQ(got.step, c.step);
      EXPECT_EQ(got.fault, c.fault);
      EXPECT_EQ(got.checkedTo, c.checkedTo);
      EXPECT_EQ(got.requestLineEnd, c.requestLineEnd);
      EXPECT_EQ(got.emptyLinesDropped, c.emptyLines);
    }
  }
}

TEST(HeaderScanner, KeepsTheFirstFaultAndStartsOverOnReset) {
  http::ServerOptions o;
  http::HeaderScanner scanner(o);
  scanner.reset();
  EXPECT_EQ(scanner.scan("GET / HTTP/1.1\n", 0), Step::fault);
  scanner.refuse(Refusal::busy);
  EXPECT_EQ(scanner.fault(), Refusal::badRequest) << "the first fault stays";
  EXPECT_TRUE(scanner.done());
  // The header is well formed this time, but the earlier fault holds until reset().
  EXPECT_EQ(scanner.scan("GET / HTTP/1.1\r\n\r\n", 0), Step::fault) << "nothing more is looked at";

  scanner.reset();
  EXPECT_FALSE(scanner.done());
  EXPECT_EQ(scanner.scan("GET / HTTP/1.1\r\nHost: t\r\n\r\n", 0), Step::ended);
  EXPECT_EQ(scanner.fault(), Refusal::none);
  // A caller can still refuse a header that scanned without fault. ended() stays true, so it does
  // not by itself mean that the request was accepted.
  scanner.refuse(Refusal::busy);  // as when the budget cannot hold the fields
  EXPECT_EQ(scanner.fault(), Refusal::busy);
  EXPECT_TRUE(scanner.ended());
}

}  // namespace
