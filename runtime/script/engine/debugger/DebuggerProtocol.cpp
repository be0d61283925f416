// DebuggerProtocol.cpp - framing, escaping and breakpoint lists of the debugger protocol.
#include "script/engine/debugger/DebuggerProtocol.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "script/ScriptLimits.h"

namespace QNB {

// Turns message bodies into framed bytes and back, and takes apart the line-based texts inside
// them. The functions keep no state: the parser only reports where a body lies, and the caller
// cuts it out of its own buffer. Since a value's CR and LF are escaped, "\r\n" can serve as the
// line end within a body.
CLunexString FrameDebuggerMessage(const CLunexString& body) {
  CLunexString message(
      "POST ORBISK_DEBUGGER HTTP/1.0\r\nConnection: Keep-Alive\r\nContent-Type: text/plain\r\n");
  message += "Content-Length: ";
  message += std::to_string(body.size());
  message += "\r\n\r\n";
  message += body;
  return message;
}

EDebuggerFrame ParseDebuggerFrame(const CLunexString& buffer, size_t& bodyStart, size_t& bodyLength) {
  const size_t headerEnd = buffer.find("\r\n\r\n");
  if (headerEnd == std::string::npos) {
    // Without this bound a peer that never ends its header would make the buffer grow forever.
    return buffer.size() > kMaxDebuggerHeader ? EDebuggerFrame::Invalid : EDebuggerFrame::Incomplete;
  }
  if (headerEnd > kMaxDebuggerHeader) return EDebuggerFrame::Invalid;
  std::string header(buffer, 0, headerEnd);
  // Header names may come in any case. Only this copy is lower-cased, so the body keeps its bytes.
  for (char& c : header) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr const char kLengthTag[] = "content-length:";
  const size_t tag = header.find(kLengthTag);
  if (tag == std::string::npos) return EDebuggerFrame::Invalid;
  // sizeof counts the closing zero of the tag, hence the -1.
  const char* number = header.c_str() + tag + sizeof(kLengthTag) - 1;
  while (*number == ' ' || *number == '\t') ++number;
  char* end = nullptr;
  // strtoll reports overflow only through errno and leaves it alone on success, so an old value
  // must be cleared first.
  errno = 0;
  const long long length = std::strtoll(number, &end, 10);
  if (end == number || errno == ERANGE || length < 0 || length > kMaxDebuggerBody)
    return EDebuggerFrame::Invalid;
  bodyStart = headerEnd + 4;
  bodyLength = static_cast<size_t>(length);
  // The subtraction cannot wrap, as the blank line was found inside the buffer. With headerEnd 40
  // and length 10 the body starts at 44, and the frame is complete from 54 bytes on.
  return buffer.size() - bodyStart >= bodyLength ? EDebuggerFrame::Complete : EDebuggerFrame::Incomplete;
}

CLunexString EscapeDebuggerText(const CLunexString& text) {
  CLunexString escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

CLunexString UnescapeDebuggerText(const CLunexString& text) {
  CLunexString plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end has no partner and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    // Both characters of a pair are consumed together, so an escaped backslash followed by n gives
    // a backslash and an n, not a line feed.
    const char next = text[++i];
    if (next == '\\') {
      plain += '\\';
    } else if (next == 'n') {
      plain += '\n';
    } else if (next == 'r') {
      plain += '\r';
    } else {
      plain += '\\';
      plain += next;
    }
  }
  return plain;
}

std::vector<CLunexString> SplitDebuggerLines(const CLunexString& text) {
  std::vector<CLunexString> lines;
  size_t start = 0;
  // A text that ends with "\r\n" gives no extra empty line, but an empty line in the middle is
  // kept, which matters where lines are read in pairs.
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

CLunexString DebuggerBodyAfterFirstLine(const CLunexString& body) {
  const size_t end = body.find("\r\n");
  return end == std::string::npos ? CLunexString() : CLunexString(body.substr(end + 2));
}

DebuggerBreakpoints ParseDebuggerBreakpoints(const CLunexString& list, DebuggerScriptKeyOf keyOf,
                                             void* user) {
  DebuggerBreakpoints breakpoints;
  const std::vector<CLunexString> lines = SplitDebuggerLines(list);
  // A script name without a row line after it is dropped.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int32_t key = keyOf(lines[i], user);
    const CLunexString& rows = lines[i + 1];
    size_t start = 0;
    while (start < rows.size()) {
      const size_t blank = rows.find(' ', start);
      if (blank == std::string::npos) break;  // a number must end with its blank
      // Two blanks in a row leave an empty piece, which is skipped.
      if (blank > start) {
        const std::string number = rows.substr(start, blank - start);
        char* end = nullptr;
        const long row = std::strtol(number.c_str(), &end, 10);
        // Only a piece that is a number to its end counts: "3 x7 12 " gives rows 3 and 12.
        // Repeated rows of one script merge in the set.
        if (end != number.c_str() && *end == '\0') breakpoints.emplace(static_cast<int>(row), key);
      }
      start = blank + 1;
    }
  }
  return breakpoints;
}

}  // namespace QNB
