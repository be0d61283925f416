// QNStaticFile.h - the executor of static files: plain files, script pages and template calls.
#pragma once

#include <cstdint>
#include <mutex>

class QNSocketRequest;

// Serves the request's file (its full path was found by the static-file test): 403 in server-only
// mode for a file outside the permitted folders, 404 when it cannot be opened; a script page or a
// permitted template call through the request host under the server lock; otherwise the file
// with its MIME settings and caching headers, gzip-compressed when its extension allows it; read
// whole when small enough to keep, else sent from its descriptor (or streamed when compressed or
// rate-limited and larger than the send-buffer size). Writes the access-log entry.
void ServeFile(QNSocketRequest& request, std::mutex& serverLock);

// The largest file the accept loop reads into memory to answer it itself.
inline constexpr uint64_t kInPlaceFileBytes = 65536;

// Whether the plain file's body goes out straight from the open file rather than read into an
// answer first: too large to be kept, not compressed, sent directly without a bandwidth limit.
// Each send then only hands the socket what fits, so such an answer never holds a thread.
bool SendsFromOpenFile(const QNSocketRequest& request, uint64_t size);

// Whether the static-file request can be answered on the accept loop's own thread: a GET or HEAD
// without query of a plain file (no script page, no template call, no compression, no bandwidth
// limit) that is small or sent from the open file, whose answer takes no lock and no noticeable
// time.
bool AnswersInPlace(const QNSocketRequest& request);
