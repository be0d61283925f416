// HostLimits.h - the bounds of the host library: request sizes, time-outs, connection and session
// caps, and the depths of generated pages.
//
// Every request of the HTTP server comes from outside the program, and every page the host writes
// follows catalogue data that may loop. A limit that is hit ends in a refusal (an HTTP status), a
// closed connection or a cut with a log line, never in a crash, an allocation that follows a
// number from a peer, or a connection held for ever. The values lie far beyond what a browser on
// the catalogue's pages needs. Settings that a catalogue may change keep their store keys where
// they are read; only their defaults and bounds are here.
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

// ---- sessions and files ----

// The default of "CATALOG.SESSION.MAX_SESSIONS": every request without a known session id makes
// a session, so the table is bounded; the limit is far above the users one catalogue serves.
inline constexpr int kDefaultMaxSessions = 1000;
// The default of "CATALOG.SESSION.TIMEOUT_SEC": seconds (three hours) a session may stay idle
// before it times out, so the table of sessions nobody returns to empties.
inline constexpr int kDefaultSessionTimeout = 10800;
// The default of "CATALOG.SESSION.IDLE_TIMEOUT_SEC": seconds (five minutes) a session that holds no
// user's work may stay idle. Every request without a known id makes such a session, so a flood of
// them must leave the table soon; a visitor who comes back later just starts again.
inline constexpr int kDefaultIdleSessionTimeout = 300;
// The default of "CATALOG.CLEANUP.TIMEOUT_SEC": seconds a temporary file is kept before a clean-up
// removes it, long enough for the browser to fetch a page file.
inline constexpr int kDefaultTempFileTimeout = 120;
// The longest time between two clean-ups the accept loop posts, whatever
// "CATALOG.SOCKETSERVER.CLEANUP_TIMER" says: page files and idle sessions must go soon after their
// time-out also while no request comes to run a clean-up, so that an idle program does not keep
// what a flood of requests left.
inline constexpr int kMaxCleanUpTimerSeconds = 60;
// An access log above this size (4 MiB) is moved aside before the next line.
inline constexpr int64_t kAccessLogRotateSize = 4194304;

// ---- generated pages ----

// The bound of the "$" passes: templates nest generated placeholders a few levels deep at most;
// the bound ends a template whose values keep producing placeholders.
inline constexpr int kMaxDollarPasses = 11;
// The nesting levels a tree or menu writes: catalogue hierarchies, store trees and folders come
// from data and may loop (a class that is its own descendant, a folder linked into itself); real
// trees stay far below. A deeper branch is logged and not written further.
inline constexpr int kMaxTreeDepth = 256;
// Levels of a bill of materials: parts lists nest a few assemblies deep, a part that contains
// itself would nest without end.
inline constexpr int kMaxBomDepth = 64;
// The columns a table placeholder uses: descriptions are hand-written catalogue rows, real tables
// stay far below; the bound keeps a runaway description from growing every row.
inline constexpr size_t kMaxDialogTableColumns = 80;
