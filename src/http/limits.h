// Every limit and time limit of the HTTP layer, in one place, with its unit in
// its name. ServerOptions starts from these; tests lower them there.
#pragma once

#include <chrono>
#include <cstddef>

namespace http {

// Request line and header fields together.
inline constexpr size_t kMaxHeaderBytes = size_t{1} << 20;
// Header fields of one request; more is answered like too many header bytes,
// since each field costs far more memory than its bytes on the wire.
inline constexpr size_t kMaxHeaderFields = 1000;
// A request body, checked against Content-Length before any of it is read.
inline constexpr size_t kMaxBodyBytes = size_t{10} << 20;
// Parts of one multipart body, file parts included.
inline constexpr size_t kMaxMultipartParts = 1000;
// The header block of one multipart part.
inline constexpr size_t kMaxPartHeaderBytes = size_t{16} << 10;
// Content sniffing looks at no more than this much of a body.
inline constexpr size_t kSniffBytes = 512;
// A connection keeps buffers up to this size for its next request; larger
// ones are released so that one big request does not pin memory.
inline constexpr size_t kMaxRetainedBufferBytes = size_t{256} << 10;
// Idle keep-alive connections hold no read or body buffer: they park them
// with their thread, which keeps up to this many of each for the next
// request of any of its connections.
inline constexpr size_t kParkedBuffersPerThread = 32;

// From the start of a request (its first byte, or the accept on a new
// connection) to the end of its header fields.
inline constexpr std::chrono::seconds kHeaderTimeout{60};
// A keep-alive connection waiting for its next request.
inline constexpr std::chrono::seconds kIdleTimeout{120};
// Receiving a request body once the header fields are in.
inline constexpr std::chrono::seconds kBodyTimeout{60};
// Sending one answer.
inline constexpr std::chrono::seconds kWriteTimeout{60};
// After a rejected request: how long unread input is drained before closing,
// so the client sees the answer instead of a reset.
inline constexpr std::chrono::milliseconds kLingerTimeout{500};

}  // namespace http
