// QNMultipartRewrite.cpp - the Base64 rewriting of multipart parts.
#include "host/server/QNMultipartRewrite.h"

#include <strings.h>

#include "foundation/text/QNMemBuffer.h"
#include "foundation/web/TextEncodings.h"

namespace {

// The Content-Type value of the part's header lines, empty when there is none.
std::string MultipartPartContentType(const std::string& body, size_t start, size_t end) {
  static constexpr char kName[] = "Content-Type:";
  constexpr size_t kNameLength = sizeof(kName) - 1;
  while (start < end) {
    size_t lineEnd = body.find("\r\n", start);
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    if (lineEnd - start >= kNameLength && strncasecmp(body.c_str() + start, kName, kNameLength) == 0) {
      size_t value = start + kNameLength;
      while (value < lineEnd && (body[value] == ' ' || body[value] == '\t')) ++value;
      return body.substr(value, lineEnd - value);
    }
    start = lineEnd + 2;
  }
  return {};
}

}  // namespace

bool RewriteMultipartBody(const std::string& body, std::string& out) {
  if (body.size() < 2 || body.compare(0, 2, "--") != 0) return false;
  const size_t firstLineEnd = body.find("\r\n");
  if (firstLineEnd == std::string::npos) return false;
  const std::string delimiter = "\r\n" + body.substr(0, firstLineEnd);
  std::string rewritten;
  size_t kept = 0;  // bytes of the body before this position are in rewritten already
  bool changed = false;
  size_t boundaryEnd = firstLineEnd;  // just behind the current boundary line
  while (boundaryEnd < body.size() && body[boundaryEnd] != '-') {
    if (body.compare(boundaryEnd, 2, "\r\n") != 0) break;
    const size_t partStart = boundaryEnd + 2;
    const size_t headerEnd = body.find("\r\n\r\n", partStart);
    if (headerEnd == std::string::npos) break;
    const size_t contentStart = headerEnd + 4;
    const size_t next = body.find(delimiter, contentStart);
    if (next == std::string::npos) break;
    const std::string type = MultipartPartContentType(body, partStart, headerEnd);
    if (!type.empty() && next > contentStart) {
      const bool text = strncasecmp(type.c_str(), "text/", 5) == 0;
      rewritten.append(body, kept, headerEnd + 2 - kept);
      rewritten += text ? "Content-Encoding: \r\n\r\n" : "Content-Encoding: base64\r\n\r\n";
      if (text) {
        rewritten.append(body, contentStart, next - contentStart);
      } else {
        QNMemBuffer<char> content;
        CLunexString encoded;
        if (content.Alloc(static_cast<uint32_t>(next - contentStart)) != nullptr)
          body.copy(content.GetData(), next - contentStart, contentStart);
        Base64Encode(content, encoded);
        rewritten += encoded;
      }
      kept = next;
      changed = true;
    }
    boundaryEnd = next + delimiter.size();
  }
  if (!changed) return false;
  rewritten.append(body, kept, std::string::npos);
  out = std::move(rewritten);
  return true;
}
