// QNRequestFraming.h - whether a request head is sound, and how long its body is.
//
// A request is framed by its head alone: the request line, then header lines, then an empty line,
// then a body whose end the head must make certain. Every head whose framing two readers could
// understand differently is refused, because the bytes a server takes for the body are the bytes
// a proxy in front of it may take for the next request (request smuggling):
// - a header line without a colon, a name that is not a token (white space before the colon) and
//   a folded continuation line are 400;
// - Content-Length values that differ, or are not plain numbers, are 400;
// - Transfer-Encoding together with Content-Length is 400; chunked as the only coding is decoded
//   by the connection; chunked after another coding is 501 (no other coding is decoded); any
//   Transfer-Encoding whose last coding is not chunked is 400;
// - a version that is not HTTP/1.x is 505, and one that is not "HTTP/" digit "." digit is 400;
// - a request target above kMaxRequestTargetBytes is 414.
// Every refusal is answered and then the connection closes: what follows a refused head cannot
// be told apart from a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/server/ServerLimits.h"

struct CQNRequestFraming {
  int status = 0;              // 0: the head is sound; else the status of its refusal
  bool chunked = false;        // the body comes in the chunked transfer coding
  uint64_t contentLength = 0;  // the body's length when not chunked (no Content-Length: 0)
};

// The first and the last blank or tab of a request line, which part its method, target and
// version; npos when it has none. One look at each byte, where a search for either of the two
// would search the pair for each byte.
inline size_t FindFirstLineBlank(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == ' ' || line[i] == '\t') return i;
  return std::string_view::npos;
}
inline size_t FindLastLineBlank(std::string_view line) {
  for (size_t i = line.size(); i > 0; --i)
    if (line[i - 1] == ' ' || line[i - 1] == '\t') return i - 1;
  return std::string_view::npos;
}

// Checks the head: the request line and the header lines, each with its "\r\n", without the
// empty line that ends the head.
CQNRequestFraming CheckRequestFraming(std::string_view head);

// The status for a head that did not end within limit bytes: 414 when its request line did not
// end within kMaxRequestTargetBytes either, else 431.
int OverlongHeadStatus(std::string_view input);

// The state of a chunked body read as its bytes arrive. Feed it the bytes after the head (all of
// them each time, as they grow); it decodes each chunk once.
class CQNChunkedBody {
public:
  enum class EState { NeedMore, Complete, Failed };

  // Decodes what input holds beyond what was decoded before; maxBody bounds the decoded body.
  // Complete: GetBody holds the body and GetConsumed the bytes it took of input (trailers
  // included). Failed: GetStatus is 400 (malformed), 413 (too large) or 431 (trailers too long).
  EState Feed(std::string_view input, uint64_t maxBody);
  std::string_view GetBody() const { return m_body; }
  size_t GetConsumed() const { return m_offset; }
  int GetStatus() const { return m_status; }
  void Reset();

private:
  EState Fail(int status) {
    m_status = status;
    return EState::Failed;
  }

  std::string m_body;
  size_t m_offset = 0;  // input bytes decoded so far
  size_t m_trailerBytes = 0;
  bool m_inTrailers = false;
  int m_status = 0;
};
