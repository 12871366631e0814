// One connection's request-to-answer step, whatever carries its bytes: the
// parse loop over the read buffer, its growth and its charge to the input
// budget, the refusals, the serialised answer and the buffers parked between
// requests.
#include "http/exchange.h"

#include <algorithm>
#include <boost/beast/http/error.hpp>
#include <charconv>
#include <cstring>

#include "http/limits.h"
#include "http/wire.h"

namespace http {

void Exchange::next() {
  req_.reset();
  res_.reset();
  parser_.emplace(req_, options_, static_cast<InputAllowance&>(*this));
  consumed_ = 0;
  waitedOn_ = 0;
  waitedOnTrailer_ = false;
  scanner_.reset();
}

// The parser sees header lines only once the scanner has passed them, in
// whole lines, so its verdict does not depend on how the network split them
// (it judges a request line on the bytes it first had): the request line as
// soon as it passed, unless the rest of the header is already there, and the
// fields when the header has ended, in one piece.
beast::error_code Exchange::parse(Goal goal) {
  parser_->eager(goal == Goal::message);
  for (;;) {
    if (goal == Goal::header ? parser_->is_header_done() : parser_->is_done()) return {};
    std::string_view data = unparsed();
    bool inHeader = !parser_->is_header_done();
    bool lineAlone = false;
    if (inHeader) {
      checkHeaderLines();
      data = unparsed();  // without the empty lines it dropped
      if (scanner_.ended() && scanner_.fault() == Refusal::none) {
        data = data.substr(0, scanner_.checkedTo() - consumed_);
      } else if (scanner_.requestLineEnd() > consumed_) {
        // Judged before any fault of a later line, and without waiting
        // for the header's end.
        data = data.substr(0, scanner_.requestLineEnd() - consumed_);
        lineAlone = true;
      } else {
        if (scanner_.fault() != Refusal::none) return refusal(scanner_.fault());
        return bhttp::error::need_more;
      }
    }
    if (data.empty()) return bhttp::error::need_more;
    // A chunk line or trailer the parser waits on is looked at again only
    // once more has come, and a trailer with at least the shortest last
    // chunk before it: the parser asserts it sees no less.
    size_t least = waitedOnTrailer_ ? std::max<size_t>(5, waitedOn_ + 1) : waitedOn_ + 1;
    if (!inHeader && waitedOn_ > 0 && data.size() < least) {
      return hasBareLF(data) ? refusal(Refusal::badRequest) : bhttp::error::need_more;
    }
    beast::error_code ec;
    size_t used = parser_->put(asio::const_buffer(data.data(), data.size()), ec);
    buffer_.consume(used);
    consumed_ += used;
    if (lineAlone) {
      if (ec && ec != bhttp::error::need_more) return ec;
      // Taken whole, or the line is too short to hold a version.
      if (used != data.size()) return refusal(Refusal::badRequest);
      continue;
    }
    if (ec == bhttp::error::need_more || (!ec && used == 0)) {
      if (inHeader) {
        // It had the whole header: what it waits on is a version the
        // line's end cut short.
        return refusal(Refusal::badRequest);
      }
      if (parser_->chunked()) {
        // Chunk lines and the trailer wait for their CRLF; a bare LF there
        // is refused at once, as it is in the header.
        if (hasBareLF(unparsed())) return refusal(Refusal::badRequest);
        waitedOn_ = buffer_.size();
        waitedOnTrailer_ = holdsLastChunkLine(unparsed());
      }
      return bhttp::error::need_more;
    }
    if (ec) {
      // A bare LF is refused before what the line says is judged (a
      // chunk over the limit, say), as it is when the line comes in parts.
      bool bareLF = !inHeader && parser_->chunked() && chunkFramingHasBareLF(unparsed());
      return bareLF ? refusal(Refusal::badRequest) : ec;
    }
    waitedOn_ = 0;
    waitedOnTrailer_ = false;
    if (inHeader && parser_->is_header_done() && !parser_->is_done() && !parser_->reserveBody()) {
      return refusal(Refusal::busy);
    }
  }
}

beast::error_code Exchange::readSpace(asio::mutable_buffer& out) {
  size_t size = buffer_.size(), cap = buffer_.capacity();
  if (cap - size < kMinReadBytes) {
    // Header lines, and in the body chunk lines and the trailer, never
    // need more than a header's room.
    size_t most = options_.maxHeaderBytes + kMinReadBytes;
    if (size >= options_.maxHeaderBytes) {
      return parser_->is_header_done() ? refusal(Refusal::badRequest)
                                       : refusal(Refusal::headerTooLarge);
    }
    size_t grown = std::min(most, std::max({2 * cap, size + kMinReadBytes, kConnectionReadBytes}));
    if (!hold(held() - cap + grown)) return refusal(Refusal::busy);
    buffer_.max_size(grown);
    buffer_.prepare(grown - size);
    settle();
  }
  out = buffer_.prepare(buffer_.capacity() - size);
  return {};
}

beast::error_code Exchange::endOfInput() {
  if (!parser_->got_some()) return bhttp::error::end_of_stream;
  beast::error_code ec;
  parser_->put_eof(ec);
  return ec ? ec : bhttp::error::partial_message;
}

void Exchange::respond(const ctx::Context& c, std::string_view remote) {
  keepAlive_ = parser_->keep_alive();
  headOnly_ = req_.method == "HEAD";
  req_.remoteAddr.assign(remote);
  req_.setContext(&c);
  if (parser_->asterisk()) {
    res_.writeHeader(200);  // "OPTIONS *": the server is here
  } else {
    serveRequest(handler_, res_, req_);
  }
  if (equalFold(res_.header().get("Connection"), "close")) keepAlive_ = false;
}

bool Exchange::refuse(const beast::error_code& ec) {
  int status = refusalStatus(ec, unparsed(), parser_ && parser_->sawContentLength());
  if (status == 0) return false;
  headOnly_ = req_.method == "HEAD";
  releaseInput();
  res_.reset();
  StatusError(res_, status);
  if (status == 503) {
    char seconds[24];
    auto [end, err] = std::to_chars(seconds, seconds + sizeof seconds, kBusyRetryAfter.count());
    res_.header().set("Retry-After", std::string_view(seconds, end - seconds));
  }
  keepAlive_ = false;
  return true;
}

std::array<asio::const_buffer, 2> Exchange::answer() {
  int status = res_.status();
  head_.clear();
  appendAnswerHead(status, res_.header(), res_.bodyView().size(), keepAlive_,
                   req_.versionMinor == 0, head_);
  std::array<asio::const_buffer, 2> out{asio::buffer(head_), asio::const_buffer()};
  if (statusHasBody(status) && !headOnly_) out[1] = asio::buffer(res_.bodyView());
  return out;
}

void Exchange::parkBuffers(BufferPool& pool) {
  if (buffer_.size() == 0) {
    if (buffer_.capacity() > 0 && buffer_.capacity() <= kConnectionReadBytes &&
        pool.reads.size() < kParkedBuffersPerThread) {
      pool.reads.push_back(std::move(buffer_));
    }
    buffer_ = beast::flat_buffer();
    settle();
  }
  parkBody(pool);
}

void Exchange::parkBody(BufferPool& pool) {
  if (res_.bodyView().capacity() > kSmallBodyBytes) {
    std::string body;
    res_.swapBody(body);
    if (pool.bodies.size() < kParkedBuffersPerThread) {
      body.clear();
      pool.bodies.push_back(std::move(body));
    }
  }
}

void Exchange::unparkBuffers(BufferPool& pool) {
  if (buffer_.capacity() == 0 && !pool.reads.empty()) {
    beast::flat_buffer parked = std::move(pool.reads.back());
    pool.reads.pop_back();
    // Keep what already arrived, in the roomier buffer.
    auto have = buffer_.cdata();
    auto room = parked.prepare(have.size());
    parked.commit(asio::buffer_copy(room, have));
    buffer_ = std::move(parked);
  }
  if (res_.bodyView().capacity() <= kSmallBodyBytes && !pool.bodies.empty()) {
    res_.swapBody(pool.bodies.back());
    pool.bodies.pop_back();
  }
}

void Exchange::releaseLargeBuffers() {
  if (share_.charged() > 0 || consumed_ > kConnectionReadBytes / 2) {
    if (req_.heldBytes() > kConnectionReadBytes) req_.release();
    if (buffer_.capacity() > kConnectionReadBytes && buffer_.size() <= kConnectionReadBytes) {
      // A pipelined request may have begun; it moves to a buffer of the
      // usual size.
      beast::flat_buffer smaller;
      if (buffer_.size() > 0) {
        smaller.max_size(kConnectionReadBytes);
        auto room = smaller.prepare(kConnectionReadBytes);
        smaller.commit(asio::buffer_copy(room, buffer_.cdata()));
      }
      buffer_ = std::move(smaller);
    }
    settle();
  }
  if (res_.bodyView().capacity() > kMaxRetainedBufferBytes) res_.releaseBody();
  if (head_.capacity() > kMaxRetainedBufferBytes) std::string().swap(head_);
}

void Exchange::releaseInput() {
  buffer_ = beast::flat_buffer();
  req_.release();
  settle();
}

void Exchange::checkHeaderLines() {
  if (scanner_.done()) return;
  for (;;) {
    switch (scanner_.scan(unparsed(), consumed_)) {
      case HeaderScanner::Step::emptyLine:
        buffer_.consume(2);
        continue;
      case HeaderScanner::Step::ended:
        // The parser is about to copy the fields beside the read buffer; a
        // large header is charged for them first.
        if (scanner_.checkedTo() > kConnectionReadBytes / 2 &&
            !hold(held() + scanner_.checkedTo())) {
          scanner_.refuse(Refusal::busy);
        }
        return;
      default:
        return;
    }
  }
}

}  // namespace http
