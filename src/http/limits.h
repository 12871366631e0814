// Every limit, time limit and tuning constant of the HTTP layer, in one place,
// each with its unit in its name (a time's unit is its std::chrono type).
// ServerOptions starts from the limits; tests lower them there.
//
// The request limits follow what the routes need and what nginx keeps by
// default: its large_client_header_buffers (4 buffers of 8 KiB) bound a
// request line and each header line to 8 KiB and a header to 32 KiB, and its
// client_body_buffer_size (16 KiB on 64-bit machines) is what it keeps of a
// body in memory before it spools the rest to disk. This server spools
// nothing, and no route takes a body of more than a few hundred bytes, so
// 16 KiB is the whole body limit.
#pragma once

#include <chrono>
#include <cstddef>

namespace http {

// The request line ("GET /target HTTP/1.1"): 414 beyond.
inline constexpr size_t kMaxRequestLineBytes = size_t{8} << 10;
// One header field line, name, value and line end: 431 beyond.
inline constexpr size_t kMaxHeaderLineBytes = size_t{8} << 10;
// Request line and header fields together: 431 beyond.
inline constexpr size_t kMaxHeaderBytes = size_t{32} << 10;
// Empty lines (CRLF) passed over before a request line: 400 beyond. One is
// what some clients send after a body; a few cost nothing to allow.
inline constexpr size_t kMaxEmptyLinesBeforeRequest = 16;
// Header fields of one request: 431 beyond. Browsers send a dozen or two;
// Apache httpd's LimitRequestFields is 100 too.
inline constexpr size_t kMaxHeaderFields = 100;
// A request body, checked against Content-Length before any of it is read,
// and against each chunk as it is announced: 413 beyond.
inline constexpr size_t kMaxBodyBytes = size_t{16} << 10;
// Parts of one multipart body, file parts included.
inline constexpr size_t kMaxMultipartParts = 1000;
// The header block of one multipart part.
inline constexpr size_t kMaxPartHeaderBytes = size_t{16} << 10;
// Content sniffing looks at no more than this much of a body.
inline constexpr size_t kSniffBytes = 512;

// Request input (read buffers, header fields, bodies) that the whole server
// holds at once. A request that would take it past this is answered 503 with
// Retry-After, so many connections each holding a large unfinished request
// cannot add up: 64 MiB is some 1,300 requests of the largest size at once.
inline constexpr size_t kMaxBufferedInputBytes = size_t{64} << 20;
// A connection's read buffer: the room it reads into first, enough for a
// browser's whole request, and the most it keeps between requests.
inline constexpr size_t kConnectionReadBytes = size_t{4} << 10;
// What each connection holds of its own before it draws on that budget: its
// read buffer and the request's copy of what it read (target, fields), with
// what that copy kept from the connection's last request. Ordinary requests
// never touch the budget, so a full one does not lock them out; what
// connections hold this way is bounded by how many there can be.
inline constexpr size_t kConnectionInputBytes = 2 * kConnectionReadBytes;
// How long a client refused for a full budget is asked to wait.
inline constexpr std::chrono::seconds kBusyRetryAfter{5};

// A connection keeps buffers up to this size for its next request; larger
// ones are released so that one big request does not pin memory.
inline constexpr size_t kMaxRetainedBufferBytes = size_t{256} << 10;
// Idle keep-alive connections hold no body buffer: they park it with their
// thread, which keeps up to this many read buffers and as many bodies for
// the next request of any of its connections.
inline constexpr size_t kParkedBuffersPerThread = 32;
// Idle keep-alive connections of one thread that keep their read buffer and
// wait with a read into it; the rest park it too.
inline constexpr size_t kIdleReadersPerThread = 32;
// A body buffer this small stays with its connection when it idles.
inline constexpr size_t kSmallBodyBytes = 64;
// A read asks for at least this much room, and a connection's first read for
// its whole free share of input.
inline constexpr size_t kMinReadBytes = 512;
// Descriptors the server keeps for itself (per thread an acceptor, its event
// queue and timers, a connection waiting for room; standard streams) when it
// sets its connection cap from the open-file limit.
inline constexpr size_t kReservedFilesPerThread = 5;
inline constexpr size_t kReservedFiles = 16;
// After a failed accept, before the next one.
inline constexpr std::chrono::milliseconds kAcceptRetryDelay{50};
// After asking another thread to close one of its idle connections, before
// the new client is started.
inline constexpr std::chrono::milliseconds kEvictRetryDelay{5};
// How often the server looks whether load has fallen enough to hand freed
// memory back to the system, and by how much it must have fallen from its
// peak: in connections, or in bytes of request input held.
inline constexpr std::chrono::seconds kTrimInterval{1};
inline constexpr size_t kTrimAfterDroppedConnections = 1000;
inline constexpr size_t kTrimAfterInputDropBytes = size_t{8} << 20;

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
