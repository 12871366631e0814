/*
 * Stores a request's values and parses its query and form on first use. Lists of pairs keep a live
 * count apart from their vector, so clearing them sets the count to zero and leaves the strings
 * for the next request. The query is parsed into one list for query lookups and again into the
 * form list, each at most once between resets. Resetting readies the object for reuse, while
 * releasing also gives its memory back.
 */
#include "http/request.h"

#include "http/form.h"
#include "http/url.h"

namespace http {

// The result is a view into the stored entry, so it must not outlive a change to the list. A
// missing key and an empty value look the same here; has() tells them apart.
std::string_view Values::get(std::string_view key) const {
  for (const Item& it : items()) {
    if (it.first == key) return it.second;
  }
  return {};
}

bool Values::has(std::string_view key) const {
  for (const Item& it : items()) {
    if (it.first == key) return true;
  }
  return false;
}

Values::Item& Values::addEmpty() {
  // After three entries are cleared, the next three calls reuse them and only the fourth grows the
  // vector. Growth can move the entries, so a returned reference holds only until the next call.
  if (size_ == items_.size()) items_.emplace_back();
  Item& it = items_[size_++];
  it.first.clear();
  it.second.clear();
  return it;
}

void Values::add(std::string key, std::string value) {
  Item& it = addEmpty();
  it.first = std::move(key);
  it.second = std::move(value);
}

bool parseQuery(std::string_view raw, Values& out) {
  bool ok = true;
  while (!raw.empty()) {
    size_t amp = raw.find('&');
    std::string_view pair = raw.substr(0, amp);
    raw = amp == std::string_view::npos ? std::string_view() : raw.substr(amp + 1);
    // Stray separators, as in "a=1&&b=2", are skipped without counting as malformed.
    if (pair.empty()) continue;
    // A ";" separated pairs once; reading it either way would let two parsers
    // of the same URL disagree, so such a pair counts as malformed.
    if (pair.find(';') != std::string_view::npos) {
      ok = false;
      continue;
    }
    // Only the first "=" splits: "a=b=c" gives the value "b=c", and a bare "a" gives an empty
    // value.
    size_t eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    std::string_view value =
        eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    Values::Item& it = out.addEmpty();
    // Decoding writes straight into the new entry, so a failure in either half must take the
    // partly filled entry out again.
    if (!percentDecode(key, it.first, true) || !percentDecode(value, it.second, true)) {
      out.dropLast();
      ok = false;
    }
  }
  return ok;
}

std::string_view Request::pathValue(std::string_view name) const {
  for (size_t i = 0; i < pathValueCount_; ++i) {
    if (pathValues_[i].first == name) return pathValues_[i].second;
  }
  return {};
}

// Setting a name again replaces its value, so names stay unique among the live entries.
void Request::setPathValue(std::string_view name, std::string_view value) {
  for (size_t i = 0; i < pathValueCount_; ++i) {
    if (pathValues_[i].first == name) {
      pathValues_[i].second.assign(value);
      return;
    }
  }
  // Slots past the count are left from earlier requests and are overwritten before a new one is
  // made.
  if (pathValueCount_ == pathValues_.size()) pathValues_.emplace_back();
  pathValues_[pathValueCount_].first.assign(name);
  pathValues_[pathValueCount_].second.assign(value);
  ++pathValueCount_;
}

std::string_view Request::queryValue(std::string_view key) const {
  // The first lookup fills the mutable cache even though the method is const. A later change to
  // url.rawQuery goes unnoticed until reset().
  if (!queryParsed_) {
    queryParsed_ = true;
    // The result is ignored: malformed pairs are just absent from lookups.
    parseQuery(url.rawQuery, query_);
  }
  return query_.get(key);
}

namespace {

// The media type of a Content-Type value: the text before any ";", trimmed.
std::string_view mediaType(std::string_view contentType) {
  std::string_view t = contentType.substr(0, contentType.find(';'));
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

}  // namespace

// An error from the body takes precedence over a malformed query, but the query is parsed either
// way. A body of another media type is left alone and is no error.
std::error_code Request::parseForm() {
  if (formParsed_) return formErr_;
  formParsed_ = true;
  std::error_code err;
  // Only these methods carry form bodies; the others read the query alone.
  if (method == "POST" || method == "PUT" || method == "PATCH") {
    std::string_view contentType = header.get("Content-Type");
    std::string_view media = mediaType(contentType);
    if (equalFold(media, "application/x-www-form-urlencoded")) {
      err = parseUrlEncoded(body, form_);
    } else if (equalFold(media, "multipart/form-data")) {
      // Takes the full header value, because the multipart boundary is a parameter that
      // mediaType() cuts off.
      err = parseMultipart(contentType, body, form_);
    }
  }
  // Query values come after the body's, so a body value wins on lookup.
  if (!parseQuery(url.rawQuery, form_) && !err) err = FormErrc::malformed_query;
  formErr_ = err;
  return err;
}

std::string_view Request::formValue(std::string_view key) {
  parseForm();
  return form_.get(key);
}

size_t Values::heldBytes() const {
  size_t n = items_.capacity() * sizeof(Item);
  // Walks the whole vector rather than items(), since cleared entries still hold their buffers.
  for (const Item& it : items_) n += heapBytes(it.first) + heapBytes(it.second);
  return n;
}

void Values::release() {
  // Swapping with an empty temporary frees the storage, which clear() would keep.
  std::vector<Item>().swap(items_);
  size_ = 0;
}

size_t Request::heldBytes() const {
  size_t n = heapBytes(method) + heapBytes(target) + heapBytes(url.path) + heapBytes(url.rawPath) +
             heapBytes(url.rawQuery) + heapBytes(host) + heapBytes(body) + heapBytes(remoteAddr) +
             header.heldBytes() + query_.heldBytes() + form_.heldBytes();
  // sizeof does not evaluate its operand, so this holds for an empty vector too.
  n += pathValues_.capacity() * sizeof(pathValues_[0]);
  for (const auto& [name, value] : pathValues_) n += heapBytes(name) + heapBytes(value);
  return n;
}

void Request::release() {
  // Zeroes the path value count before the vector is emptied below; a stale count would make
  // lookups read past its end.
  reset();
  for (std::string* s :
       {&method, &target, &url.path, &url.rawPath, &url.rawQuery, &host, &body, &remoteAddr}) {
    std::string().swap(*s);
  }
  header.release();
  query_.release();
  form_.release();
  decltype(pathValues_)().swap(pathValues_);
}

void Request::reset() {
  method.clear();
  target.clear();
  url.path.clear();
  url.rawPath.clear();
  url.rawQuery.clear();
  versionMajor = 1;
  versionMinor = 1;
  host.clear();
  header.clear();
  body.clear();
  remoteAddr.clear();
  // The context is only pointed to, not owned, so it is dropped without being freed.
  ctx_ = nullptr;
  pathValueCount_ = 0;
  query_.clear();
  // The flag has to fall together with the list, or the next request's query would pass for parsed
  // and look empty. The same goes for the form.
  queryParsed_ = false;
  form_.clear();
  formParsed_ = false;
  formErr_ = {};
}

}  // namespace http
