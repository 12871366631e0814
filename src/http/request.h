// An incoming request as handlers see it. The server reuses one Request per
// connection, so its strings keep their capacity from request to request.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "ctx/context.h"
#include "http/header.h"

namespace http {

struct URL {
  std::string path;      // percent-decoded
  std::string rawPath;   // the encoded form when it differs from `path`, else empty
  std::string rawQuery;  // without the "?"
};

// Decoded query or form values: first value of a key wins on lookup. Clearing
// keeps the strings for reuse, so only the first size() entries are live.
class Values {
 public:
  using Item = std::pair<std::string, std::string>;
  std::string_view get(std::string_view key) const;  // first value, or empty
  bool has(std::string_view key) const;
  void add(std::string key, std::string value);
  // Appends an entry whose key and value the caller fills in place (reusing
  // the strings of a cleared entry); both come empty.
  Item& addEmpty();
  // Drops the last entry (one that turned out malformed while being filled).
  void dropLast() { --size_; }
  void clear() { size_ = 0; }
  size_t heldBytes() const;  // heap bytes, live entries or kept for reuse
  void release();            // clears and frees every entry
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const Item> items() const { return {items_.data(), size_}; }

 private:
  std::vector<Item> items_;
  size_t size_ = 0;
};

// Parses a query string: "&"-separated pairs, "+" as space, percent-decoding,
// appending to `out`. A pair with a malformed escape or a ";" is skipped;
// returns false when any was.
bool parseQuery(std::string_view raw, Values& out);

class Request {
 public:
  std::string method;  // "GET", "POST", ...
  std::string target;  // the request-target exactly as sent
  URL url;
  int versionMajor = 1;
  int versionMinor = 1;
  std::string host;
  Header header;
  std::string body;
  std::string remoteAddr;

  // The request context; background when none was set.
  const ctx::Context& context() const { return ctx_ ? *ctx_ : ctx::Context::background(); }
  // Handlers that derive a child context set it here for the next handler and
  // restore the previous one afterwards (see WithContext).
  void setContext(const ctx::Context* c) { ctx_ = c; }
  const ctx::Context* contextPtr() const { return ctx_; }

  // The value of a `{name}` wildcard the mux matched, percent-decoded.
  std::string_view pathValue(std::string_view name) const;
  void setPathValue(std::string_view name, std::string_view value);

  // First value of `key` in the URL query.
  std::string_view queryValue(std::string_view key) const;

  // Parses url-encoded and multipart bodies and the query (once). Body values
  // come before query values. A parse error keeps what was read and is
  // returned; calling again returns the same error.
  std::error_code parseForm();
  // parseForm(), then the first value of `key` (errors ignored).
  std::string_view formValue(std::string_view key);
  const Values& form() const { return form_; }
  // The error parseForm() returned, or none. The server answers 413 when it
  // is FormErrc::too_many_parts, whatever the handler wrote (see serveRequest).
  std::error_code formError() const { return formErr_; }

  // Clears everything for the next request on the connection.
  void reset();
  // Heap bytes the request holds (what its strings keep for reuse too): the
  // request input its connection charges to the server's budget.
  size_t heldBytes() const;
  // reset(), and frees every buffer, after a request that made them large.
  void release();

 private:
  const ctx::Context* ctx_ = nullptr;
  std::vector<std::pair<std::string, std::string>> pathValues_;
  size_t pathValueCount_ = 0;
  mutable Values query_;
  mutable bool queryParsed_ = false;
  Values form_;
  bool formParsed_ = false;
  std::error_code formErr_;
};

// Sets a request's context for the duration of a scope and restores the
// previous one: a handler-chain's "shallow copy carrying a new context".
class WithContext {
 public:
  WithContext(Request& r, const ctx::Context& c) : r_(r), saved_(r.contextPtr()) {
    r.setContext(&c);
  }
  ~WithContext() { r_.setContext(saved_); }
  WithContext(const WithContext&) = delete;
  WithContext& operator=(const WithContext&) = delete;

 private:
  Request& r_;
  const ctx::Context* saved_;
};

}  // namespace http
