/*
 * Feeds literal bodies to the two form decoders and compares what they collect, as an ordered list
 * of pairs, with what was expected. Multipart bodies are put together from part() and closing(),
 * and items() makes the collected Values comparable. The decoders fill the Values passed in and
 * return an error code separately, so a test can check both: fields that were read properly stay
 * even when the code reports a failure. The last two tests go to the part limit and one past it.
 */
#include "http/form.h"

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// Copied into a vector, so a comparison covers the order of the fields and repeated names as well
// as their content.
Items items(const http::Values& v) { return {v.items().begin(), v.items().end()}; }

// Builds one part, from its delimiter line to the CRLF after its value, so that parts can be
// joined with + and finished with closing(). A non-empty extraHeader must bring its own CRLF,
// since the empty line ending the headers follows it directly. With boundary B, disposition
// "form-data; name=k" and value "w" the result is "--B\r\nContent-Disposition: form-data;
// name=k\r\n\r\nw\r\n".
std::string part(std::string_view boundary, std::string_view disposition, std::string_view value,
                 std::string_view extraHeader = "") {
  std::string s = "--";
  s.append(boundary).append("\r\nContent-Disposition: ").append(disposition).append("\r\n");
  s.append(extraHeader);
  // The first CRLF is the empty line that ends the headers. The last one belongs to the delimiter
  // that follows, which is why the tests expect "w" and not "w\r\n" as the value.
  s.append("\r\n").append(value).append("\r\n");
  return s;
}

// Needs no CRLF in front because part() has already left one.
std::string closing(std::string_view boundary) { return "--" + std::string(boundary) + "--\r\n"; }

TEST(ParseUrlEncoded, ReadsPairsAndReportsMalformedOnes) {
  http::Values v;
  // A false result means no error. The plus sign turns into a space and %21 into "!".
  EXPECT_FALSE(http::parseUrlEncoded("type=sign&note=a+b%21", v));
  EXPECT_EQ(items(v), (Items{{"type", "sign"}, {"note", "a b!"}}));
  http::Values bad;
  // G is not a hex digit, so the pair b is dropped and reported, but decoding goes on: c comes
  // after it and still arrives.
  EXPECT_EQ(http::parseUrlEncoded("a=1&b=%G0&c=%3Cscript%3E", bad),
            http::FormErrc::malformed_query);
  EXPECT_EQ(items(bad), (Items{{"a", "1"}, {"c", "<script>"}}));
}

TEST(ParseMultipart, Table) {
  // The dashes here are part of the boundary itself; part() puts the two of the delimiter in front
  // of them.
  const std::string b = "----WebKitFormBoundary7MA4YWxkTrZu0gW";
  // RFC 2046 allows a boundary 70 characters at most, so the 71 used in the table is the shortest
  // length that must be refused.
  struct Case {
    std::string name;
    std::string contentType;
    std::string body;
    // Left as {} where decoding must succeed, which equals a default error_code.
    std::error_code err;
    // Compared in the error cases too: a body cut off in its second part must still deliver the
    // first.
    Items want;
  } cases[] = {
      {"two fields",
       "multipart/form-data; boundary=" + b,
       part(b, "form-data; name=\"type\"", "sign") + part(b, "form-data; name=\"n\"", "2") +
           closing(b),
       {},
       {{"type", "sign"}, {"n", "2"}}},
      {"quoted boundary and preamble",
       "multipart/form-data; boundary=\"a b:c\"",
       "preamble text\r\n" + part("a b:c", "form-data; name=x", "1") + closing("a b:c"),
       {},
       {{"x", "1"}}},
      {"file part skipped, values around it kept",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"a\"", "1") +
           part("B", "form-data; name=\"upload\"; filename=\"evil.sh\"", "#!/bin/sh\r\nrm -rf /",
                "Content-Type: application/octet-stream\r\n") +
           part("B", "form-data; name=\"empty-file\"; filename=\"\"", "") +
           part("B", "form-data; name=\"b\"", "2") + closing("B"),
       {},
       {{"a", "1"}, {"b", "2"}}},
      {"filename* counts as a file",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"f\"; filename*=UTF-8''x.txt", "data") + closing("B"),
       {},
       {}},
      {"value with CRLF and dashes inside",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"t\"", "line1\r\n--not-the-boundary\r\nline3") + closing("B"),
       {},
       {{"t", "line1\r\n--not-the-boundary\r\nline3"}}},
      {"hostile value kept as bytes",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"q\"", "\" onmouseover=\"alert(1)") + closing("B"),
       {},
       {{"q", "\" onmouseover=\"alert(1)"}}},
      {"escaped quote in name",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"a\\\"b\"", "v") + closing("B"),
       {},
       {{"a\"b", "v"}}},
      {"nameless part skipped",
       "multipart/form-data; boundary=B",
       part("B", "form-data", "v") + part("B", "form-data; name=k", "w") + closing("B"),
       {},
       {{"k", "w"}}},
      {"part without headers skipped",
       "multipart/form-data; boundary=B",
       "--B\r\n\r\nbare\r\n" + part("B", "form-data; name=k", "w") + closing("B"),
       {},
       {{"k", "w"}}},
      {"no boundary",
       "multipart/form-data",
       part("B", "form-data; name=k", "w") + closing("B"),
       http::FormErrc::missing_boundary,
       {}},
      {"boundary too long",
       "multipart/form-data; boundary=" + std::string(71, 'x'),
       "",
       http::FormErrc::missing_boundary,
       {}},
      {"unterminated last part keeps the earlier ones",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"a\"", "1") + "--B\r\nContent-Disposition: form-data; name=b\r\n"
                                                 "\r\ncut off",
       http::FormErrc::malformed_multipart,
       {{"a", "1"}}},
      {"garbage after delimiter",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"a\"", "1") + "--Bjunk\r\n",
       http::FormErrc::malformed_multipart,
       {{"a", "1"}}},
      {"header line without colon",
       "multipart/form-data; boundary=B",
       part("B", "form-data; name=\"a\"", "1") + "--B\r\nno colon here\r\n\r\nv\r\n" + closing("B"),
       http::FormErrc::malformed_multipart,
       {{"a", "1"}}},
      {"no delimiter at all",
       "multipart/form-data; boundary=B",
       "just text",
       http::FormErrc::malformed_multipart,
       {}},
  };
  for (const auto& c : cases) {
    // A fresh Values for each case, because the decoder adds to what it is given.
    http::Values v;
    std::error_code err = http::parseMultipart(c.contentType, c.body, v);
    EXPECT_EQ(err, c.err) << c.name << ": got " << err.message();
    EXPECT_EQ(items(v), c.want) << c.name;
  }
}

TEST(ParseMultipart, PartLimit) {
  http::Values atLimit;
  // The limit is inclusive: exactly kMaxMultipartParts parts still decode without an error.
  EXPECT_FALSE(http::parseMultipart("multipart/form-data; boundary=B",
                                    http_test::multipartParts(http::kMaxMultipartParts), atLimit));
  EXPECT_EQ(atLimit.size(), http::kMaxMultipartParts);

  http::Values over;
  EXPECT_EQ(http::parseMultipart("multipart/form-data; boundary=B",
                                 http_test::multipartParts(http::kMaxMultipartParts + 1), over),
            http::FormErrc::too_many_parts);
  EXPECT_EQ(over.size(), http::kMaxMultipartParts) << "the parts before the limit stay";
  EXPECT_EQ(over.get("k"), "v");
}

TEST(ParseMultipart, FilePartsCountTowardsTheLimit) {
  std::string body;
  // The <= makes one part more than the limit.
  for (size_t i = 0; i <= http::kMaxMultipartParts; ++i) {
    body += part("B", "form-data; name=\"f\"; filename=\"a.bin\"", "x");
  }
  http::Values v;
  EXPECT_EQ(http::parseMultipart("multipart/form-data; boundary=B", body + closing("B"), v),
            http::FormErrc::too_many_parts);
  // The parts before the limit were counted but not stored, because each has a filename. Counting
  // stored fields instead would let a body of file parts go on without end.
  EXPECT_TRUE(v.empty());
}

}  // namespace
