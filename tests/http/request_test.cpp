/*
 * Exercises the request object: query parsing, the ordered list of values, path values, form
 * parsing, reset and the context pointer. Requests are filled in field by field, with postForm()
 * building the usual POST. Form data is parsed on first use and the result is then kept with its
 * error, so several tests look at what a second call or a reset does to that state.
 */
#include "http/request.h"

#include <gtest/gtest.h>

#include "http/form.h"

namespace {

// Copies the entries in order, duplicates included, so a comparison covers the sequence as well as
// the content.
std::vector<std::pair<std::string, std::string>> items(const http::Values& v) {
  return {v.items().begin(), v.items().end()};
}

// A bad piece makes the result false but does not stop the parsing: "a=%zz&b=2" still yields b. A
// semicolon is not a separator and spoils its own piece, so "a=1;b=2&c=3" yields c alone. Empty
// pieces are skipped without an error, while "=v" is kept under an empty name. A plain "+" decodes
// to a space and "%2B" to a plus.
TEST(ParseQuery, Table) {
  using Items = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::string_view raw;
    bool ok;
    Items want;
  } cases[] = {
      {"", true, {}},
      {"tab=tokens", true, {{"tab", "tokens"}}},
      {"a=1&b=2&a=3", true, {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
      {"q=hello+world&r=%41%42", true, {{"q", "hello world"}, {"r", "AB"}}},
      {"k%20ey=v%2Bal", true, {{"k ey", "v+al"}}},
      {"flag&empty=", true, {{"flag", ""}, {"empty", ""}}},
      {"&&a=1&", true, {{"a", "1"}}},
      {"=v", true, {{"", "v"}}},
      {"a=%zz&b=2", false, {{"b", "2"}}},
      {"a=1%&b=2", false, {{"b", "2"}}},
      {"%4=1&c=3", false, {{"c", "3"}}},
      {"a=1;b=2&c=3", false, {{"c", "3"}}},
      {"x=%3Cscript%3Ealert(1)%3C/script%3E", true, {{"x", "<script>alert(1)</script>"}}},
  };
  for (const auto& c : cases) {
    // A new list for each row, so that no pairs carry over.
    http::Values v;
    EXPECT_EQ(http::parseQuery(c.raw, v), c.ok) << c.raw;
    EXPECT_EQ(items(v), c.want) << c.raw;
  }
}

TEST(Values, FirstValueWinsAndClearReusesEntries) {
  http::Values v;
  v.add("a", "first");
  v.add("a", "second");
  EXPECT_EQ(v.get("a"), "first");
  EXPECT_TRUE(v.has("a"));
  EXPECT_FALSE(v.has("b"));
  // An absent name reads as empty, the same as a name with an empty value; has() tells them apart.
  EXPECT_EQ(v.get("b"), "");
  v.clear();
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(v.has("a")) << "a cleared entry must not be found";
  v.add("c", "3");
  // The two entries from before clear() must not be counted, even if their storage is used again.
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(v.get("c"), "3");
}

// No parseForm call comes first: queryValue works from the raw query by itself.
TEST(Request, QueryValueDecodesFirstValue) {
  http::Request r;
  r.url.rawQuery = "tab=&tab=tokens&type=sign+in&t=%22%3E";
  EXPECT_EQ(r.queryValue("tab"), "") << "an empty first value is still the first";
  EXPECT_EQ(r.queryValue("type"), "sign in");
  EXPECT_EQ(r.queryValue("t"), "\">");
  EXPECT_EQ(r.queryValue("absent"), "");
}

TEST(Request, PathValues) {
  http::Request r;
  EXPECT_EQ(r.pathValue("step"), "");
  r.setPathValue("step", "2");
  r.setPathValue("id", "a b");
  // Setting a name again replaces its value, unlike Values::add, which keeps both.
  r.setPathValue("step", "3");
  EXPECT_EQ(r.pathValue("step"), "3");
  EXPECT_EQ(r.pathValue("id"), "a b");
  r.reset();
  EXPECT_EQ(r.pathValue("step"), "") << "reset must drop path values";
}

// The method and the content type both matter: a body is read as a form for POST with one of the
// two form types, and the tests vary one of them at a time.
http::Request postForm(std::string_view contentType, std::string body, std::string query) {
  http::Request r;
  r.method = "POST";
  r.header.set("Content-Type", contentType);
  r.body = std::move(body);
  r.url.path = "/authorize/approve";
  r.url.rawQuery = std::move(query);
  return r;
}

// formValue returns the first entry, so putting the body ahead of the query makes "type=sign" in
// the body win over "type=transaction" in the URL. With text/plain the body is passed over and the
// query value is found. The type is matched without regard to case, and parameters after it are
// allowed.
TEST(Request, ParseFormPutsBodyValuesBeforeQueryValues) {
  struct Case {
    std::string name;
    http::Request r;
    std::string_view want;
  } cases[] = {
      {"url-encoded",
       postForm("application/x-www-form-urlencoded", "type=sign", "type=transaction"), "sign"},
      {"url-encoded with charset",
       postForm("Application/X-WWW-Form-Urlencoded; charset=UTF-8", "type=sign", "type=x"), "sign"},
      {"multipart",
       postForm("multipart/form-data; boundary=XyZ",
                "--XyZ\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nsign\r\n--XyZ--\r\n",
                "type=transaction"),
       "sign"},
      {"no body, query only", postForm("application/x-www-form-urlencoded", "", "type=transaction"),
       "transaction"},
      {"no body, no query", postForm("application/x-www-form-urlencoded", "", ""), ""},
      {"other content type is not parsed", postForm("text/plain", "type=sign", "type=q"), "q"},
  };
  // Not const, because parsing stores its result in the request.
  for (auto& c : cases) {
    // parseForm returns an error code, so false means success.
    EXPECT_FALSE(c.r.parseForm()) << c.name;
    EXPECT_EQ(c.r.formValue("type"), c.want) << c.name;
  }
}

TEST(Request, ParseFormIgnoresBodyOfGet) {
  http::Request r = postForm("application/x-www-form-urlencoded", "type=sign", "type=q");
  r.method = "GET";
  EXPECT_EQ(r.formValue("type"), "q");
  // The body's pair must not be in the list at all, not even behind the query's.
  EXPECT_EQ(r.form().size(), 1u);
}

TEST(Request, ParseFormErrorKeepsWhatWasReadAndIsSticky) {
  http::Request r = postForm("application/x-www-form-urlencoded", "a=1&b=%zz&c=3", "d=4");
  std::error_code err = r.parseForm();
  EXPECT_EQ(err, http::FormErrc::malformed_query);
  EXPECT_EQ(r.formValue("a"), "1");
  EXPECT_EQ(r.formValue("c"), "3");
  EXPECT_EQ(r.formValue("d"), "4") << "the query is read even after a body error";
  EXPECT_FALSE(r.form().has("b"));
  EXPECT_EQ(r.parseForm(), err) << "a second call returns the same error";
  EXPECT_EQ(r.formError(), err);
  // The three entries are a, c and d. Adding the pairs again on the second call would raise the
  // count.
  EXPECT_EQ(r.form().size(), 3u) << "parsing must happen once";
}

// The body is well formed here, and the error comes from the lone percent sign in the query.
TEST(Request, ParseFormReportsBadQuery) {
  http::Request r = postForm("application/x-www-form-urlencoded", "a=1", "b=%");
  EXPECT_EQ(r.parseForm(), http::FormErrc::malformed_query);
  EXPECT_EQ(r.formValue("a"), "1");
}

TEST(Request, ResetClearsEverything) {
  http::Request r = postForm("application/x-www-form-urlencoded", "a=1", "q=2");
  r.target = "/authorize/approve?q=2";
  r.host = "example";
  r.remoteAddr = "127.0.0.1:1";
  ctx::CancelState cancel;
  ctx::Context c = ctx::Context::background().withCancel(cancel);
  r.setContext(&c);
  // These two reads make the request parse its query and form before the reset. Without them the
  // later checks could not show that parsed results are dropped.
  EXPECT_EQ(r.queryValue("q"), "2");
  EXPECT_EQ(r.formValue("a"), "1");
  r.reset();
  EXPECT_TRUE(r.method.empty() && r.target.empty() && r.url.path.empty() && r.url.rawQuery.empty());
  EXPECT_TRUE(r.host.empty() && r.body.empty() && r.remoteAddr.empty() && r.header.empty());
  EXPECT_EQ(r.contextPtr(), nullptr);
  // With no context set, context() falls back to the one background object, hence the comparison
  // of addresses.
  EXPECT_EQ(&r.context(), &ctx::Context::background());
  r.url.rawQuery = "q=new";
  EXPECT_EQ(r.queryValue("q"), "new") << "the query must be parsed again after reset";
  // A POST again, so that a form body and content type left over from before the reset would show
  // up as "a".
  r.method = "POST";
  EXPECT_FALSE(r.parseForm());
  EXPECT_EQ(r.formValue("a"), "");
  EXPECT_EQ(r.formValue("q"), "new");
}

// The guard swaps the context for the length of a block. The request holds a bare pointer, so the
// old one has to be back before the inner context is gone.
TEST(WithContext, RestoresThePreviousContext) {
  http::Request r;
  ctx::CancelState outerState, innerState;
  ctx::Context outer = ctx::Context::background().withCancel(outerState);
  r.setContext(&outer);
  {
    ctx::Context inner = r.context().withCancel(innerState);
    // Declared after inner and therefore destroyed before it, which means the request does not
    // point at a dead context.
    http::WithContext scope(r, inner);
    EXPECT_EQ(r.contextPtr(), &inner);
  }
  EXPECT_EQ(r.contextPtr(), &outer);
}

}  // namespace
