// QNRequestFraming.cpp - checking a request head and decoding a chunked body.
#include "host/server/QNRequestFraming.h"

#include <string>
#include <vector>

#include "platform/text/AsciiText.h"

namespace {

bool IsTokenCharacter(char ch) {
  if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  switch (ch) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

// Whether the text holds a line break or a 0 byte, which no field value may hold.
bool HoldsBreakOrZero(std::string_view text) {
  for (const char ch : text)
    if (ch == '\r' || ch == '\n' || ch == '\0') return true;
  return false;
}

// The optional white space around a field value or a list element: blanks and tabs only.
constexpr std::string_view kFieldBlanks = " \t";

// Splits a comma-separated field value into its trimmed, non-empty elements.
void SplitFieldList(std::string_view value, std::vector<std::string_view>& elements) {
  while (!value.empty()) {
    const size_t comma = value.find(',');
    const std::string_view element = TrimView(value.substr(0, comma), kFieldBlanks);
    if (!element.empty()) elements.push_back(element);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
}

// The status the request line earns: 0, 400, 414 or 505. The target lies between the line's
// first and last white space, the version after the last, as the connection reads them.
int CheckRequestLine(std::string_view line) {
  const size_t blank = FindFirstLineBlank(line);
  const size_t lastBlank = FindLastLineBlank(line);
  if (blank == std::string_view::npos || blank == lastBlank) return 400;
  if (lastBlank - blank - 1 > kMaxRequestTargetBytes) return 414;
  const std::string_view version = line.substr(lastBlank + 1);
  auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (version.size() != 8 || version.compare(0, 5, "HTTP/") != 0 || !isDigit(version[5]) ||
      version[6] != '.' || !isDigit(version[7]))
    return 400;
  // Any 1.x is read as 1.1, the highest minor version of the major one we speak.
  return version[5] == '1' ? 0 : 505;
}

}  // namespace

CQNRequestFraming CheckRequestFraming(std::string_view head) {
  CQNRequestFraming framing;
  const size_t lineEnd = head.find("\r\n");
  if (const int status = CheckRequestLine(head.substr(0, lineEnd)); status != 0) {
    framing.status = status;
    return framing;
  }
  std::vector<std::string_view> lengths, codings;
  bool haveLength = false, haveCoding = false;
  size_t start = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (start < head.size()) {
    const size_t end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? head.size() : end + 2;
    const size_t colon = line.find(':');
    // A folded line starts with white space; a name ends right at its colon.
    if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t') {
      framing.status = 400;
      return framing;
    }
    const std::string_view name = line.substr(0, colon);
    for (char ch : name) {
      if (!IsTokenCharacter(ch)) {
        framing.status = 400;
        return framing;
      }
    }
    const std::string_view value = line.substr(colon + 1);
    if (HoldsBreakOrZero(value)) {
      framing.status = 400;
      return framing;
    }
    if (EqualsNoCaseAscii(name, "Content-Length")) {
      haveLength = true;
      SplitFieldList(value, lengths);
    } else if (EqualsNoCaseAscii(name, "Transfer-Encoding")) {
      haveCoding = true;
      SplitFieldList(value, codings);
    }
  }
  if (haveCoding) {
    if (haveLength || codings.empty() || !EqualsNoCaseAscii(codings.back(), "chunked")) {
      framing.status = 400;
      return framing;
    }
    for (size_t i = 0; i + 1 < codings.size(); ++i) {
      if (EqualsNoCaseAscii(codings[i], "chunked")) {
        framing.status = 400;  // chunked twice frames nothing
        return framing;
      }
    }
    // Another coding before chunked is one we do not decode.
    framing.status = codings.size() > 1 ? 501 : 0;
    framing.chunked = framing.status == 0;
    return framing;
  }
  if (haveLength && lengths.empty()) framing.status = 400;
  for (size_t i = 0; i < lengths.size(); ++i) {
    uint64_t value = 0;
    for (char ch : lengths[i]) {
      if (ch < '0' || ch > '9') {
        framing.status = 400;
        return framing;
      }
      // Beyond 64 bits the value stays at the largest one, which every body limit refuses.
      value = value > (UINT64_MAX - 9) / 10 ? UINT64_MAX : value * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (i > 0 && value != framing.contentLength) {
      framing.status = 400;
      return framing;
    }
    framing.contentLength = value;
  }
  return framing;
}

int OverlongHeadStatus(std::string_view input) {
  const size_t lineEnd = input.find("\r\n");
  const bool lineEnded = lineEnd != std::string_view::npos && lineEnd <= kMaxRequestTargetBytes + 64;
  return lineEnded ? 431 : 414;
}

void CQNChunkedBody::Reset() {
  m_body.clear();
  m_offset = 0;
  m_trailerBytes = 0;
  m_inTrailers = false;
  m_status = 0;
}

CQNChunkedBody::EState CQNChunkedBody::Feed(std::string_view input, uint64_t maxBody) {
  for (;;) {
    const std::string_view rest = input.substr(m_offset);
    const size_t lineEnd = rest.find("\r\n");
    if (m_inTrailers) {
      if (lineEnd == std::string_view::npos)
        return rest.size() + m_trailerBytes > kMaxTrailerBytes ? Fail(431) : EState::NeedMore;
      m_offset += lineEnd + 2;
      if (lineEnd == 0) return EState::Complete;
      // Trailer fields are read over and dropped: nothing here asks for one.
      m_trailerBytes += lineEnd + 2;
      if (m_trailerBytes > kMaxTrailerBytes) return Fail(431);
      continue;
    }
    if (lineEnd == std::string_view::npos)
      return rest.size() > kMaxChunkLineBytes ? Fail(400) : EState::NeedMore;
    if (lineEnd > kMaxChunkLineBytes) return Fail(400);
    uint64_t size = 0;
    size_t digits = 0;
    for (; digits < lineEnd; ++digits) {
      const char ch = rest[digits];
      int value = -1;
      if (ch >= '0' && ch <= '9') value = ch - '0';
      if (ch >= 'a' && ch <= 'f') value = ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') value = ch - 'A' + 10;
      if (value < 0) break;
      if (size > (UINT64_MAX >> 4)) return Fail(413);
      size = size * 16 + static_cast<uint64_t>(value);
    }
    if (digits == 0) return Fail(400);
    // After the size only blanks and chunk extensions (";name=value") may follow.
    const std::string_view after = TrimView(rest.substr(digits, lineEnd - digits), kFieldBlanks);
    if (!after.empty() && after.front() != ';') return Fail(400);
    if (size == 0) {
      m_inTrailers = true;
      m_offset += lineEnd + 2;
      continue;
    }
    if (size > maxBody || m_body.size() + size > maxBody) return Fail(413);
    const size_t dataStart = lineEnd + 2;
    if (rest.size() < dataStart + size + 2) return EState::NeedMore;
    if (rest.compare(dataStart + size, 2, "\r\n") != 0) return Fail(400);
    m_body.append(rest.substr(dataStart, size));
    m_offset += dataStart + size + 2;
  }
}
