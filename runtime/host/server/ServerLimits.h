// ServerLimits.h - the bounds of the HTTP server: request sizes, time-outs, connection caps and
// its housekeeping.
//
// Every request of the HTTP server comes from outside the program. A limit that is hit ends in a
// refusal (an HTTP status), a closed connection or a cut with a log line, never in a crash, an
// allocation that follows a number from a peer, or a connection held for ever. The values lie far
// beyond what a browser on the served pages needs. Settings that a program may change keep their
// store keys where they are read; only their defaults and bounds are here.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- the request head ----

// The longest request target taken. Our pages post their fields in bodies, so a longer target is
// a client that went wrong or one that probes the parser (414).
inline constexpr size_t kMaxRequestTargetBytes = 8192;
// The largest header block taken: a browser's head is a kilobyte or two; the buffer of a peer that
// never ends its head stops growing here (431).
inline constexpr size_t kMaxHeaderBytes = 16384;
// Bytes a chunk-size line may take with its extensions: a size is a few hex digits (400 beyond).
inline constexpr size_t kMaxChunkLineBytes = 4096;
// Bytes of the trailer section after the last chunk, bounded like a head (431 beyond).
inline constexpr size_t kMaxTrailerBytes = 16384;

// ---- the request body ----

// The largest request body taken, unless "CATALOG.SOCKETSERVER.MAX_REQUEST_BODY" says otherwise:
// a body is held whole in memory, so a client must not make the server reserve what it likes.
inline constexpr int64_t kDefaultMaxRequestBody = 16 * 1024 * 1024;
// A chunked body may take at most twice the body limit plus this allowance in raw bytes (size
// lines, extensions, trailers), so that its framing cannot make the input grow without bound.
inline constexpr uint64_t kChunkFramingAllowance = 65536;

// ---- time-outs ----

// The default of "CATALOG.SOCKETSERVER.HEADER_TIMEOUT": seconds from a request's first byte until
// its head must be complete (408 otherwise). A browser sends its head at once; only a peer that
// holds connections on purpose needs more than a moment.
inline constexpr int kDefaultHeaderTimeoutSeconds = 20;
// The default of "CATALOG.SOCKETSERVER.SOCKET_TIMEOUT" (also taken for a negative value): seconds a
// connection may stay idle, shared out among the connections when many are open.
inline constexpr int kDefaultSocketTimeoutSeconds = 180;
// Seconds a connection that timed out is granted to send its 408 answer before it closes.
inline constexpr int kTimeoutAnswerGraceSeconds = 5;
// How long one send step waits for room in the send buffer before the connection counts as dead:
// a peer that stops reading must not hold a worker.
inline constexpr int kSendStepTimeoutMs = 5000;
// How long the runtime's own internal request may take, answer included.
inline constexpr int kInternalRequestTimeoutMs = 30000;

// ---- connections ----

// The default connection cap keeps room beside the connections for pages, databases, logs and the
// pools: a share of the descriptor limit (a quarter), and at least this many descriptors.
inline constexpr size_t kReservedDescriptorShare = 4;
inline constexpr size_t kMinReservedDescriptors = 32;
// Connections watched at most by default: every pass of the accept loop looks at each of them.
inline constexpr size_t kMaxWatchedConnections = 4096;
// Descriptors kept free below the point where the process ran out, for the files, pages and
// databases the open connections' requests need.
inline constexpr size_t kDescriptorHeadroom = 16;
// How long a connection that has just arrived, or just had its answer, is spared when a full
// server closes waiting connections to make room: it gets that long to send its head. The slow
// heads that fill a server have waited far longer; without it a loop could close a request it
// accepted a moment ago, before its first bytes were read.
inline constexpr int64_t kCapCloseGraceMs = 100;
// Connections accepted in one pass at most, so a flood of them cannot hold up the others' work.
inline constexpr int kAcceptBurst = 32;

// Header nodes a request keeps for the next request's headers (a browser sends a dozen or two),
// so that a peer that once sent thousands of headers does not leave them all held.
inline constexpr size_t kKeptHeaderNodes = 64;

// ---- static files kept in memory ----

// The largest file whose contents the server keeps for the next requests of it: the small files a
// page loads (style sheets, scripts, pictures), which cost more in opening and reading than in
// sending.
inline constexpr uint64_t kMaxKeptFileBytes = 65536;
// All kept contents together at most, and at most this many files: the kept files are dropped
// together once one more would not fit, so that a site of many files cannot make the server hold
// more than this.
inline constexpr uint64_t kMaxKeptFilesBytes = 16 * 1024 * 1024;
inline constexpr size_t kMaxKeptFiles = 4096;
// Kept files a thread remembers having found, until anything kept changes (what it remembers of
// files dropped meanwhile goes with its next request).
inline constexpr size_t kThreadKeptFiles = 8;

// ---- housekeeping ----

// The longest time between two clean-ups the accept loop posts, whatever
// "CATALOG.SOCKETSERVER.CLEANUP_TIMER" says: page files and idle sessions must go soon after their
// time-out also while no request comes to run a clean-up, so that an idle program does not keep
// what a flood of requests left.
inline constexpr int kMaxCleanUpTimerSeconds = 60;
// An access log above this size (4 MiB) is moved aside before the next line.
inline constexpr int64_t kAccessLogRotateSize = 4194304;
