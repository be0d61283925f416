// TextEncodings.cpp - Base64 over OpenSSL's block coder, the lenient decoder, and HTML escaping.
#include "foundation/web/TextEncodings.h"

#include <cstddef>
#include <cstdint>

#include "foundation/internal/CryptoLibrary.h"
#include "foundation/web/GuiText.h"

namespace {

// One output line: 768 input bytes give exactly 1,024 characters, after which the line feed is
// due. Encoding whole lines with the block coder gives the same layout as counting characters.
constexpr size_t kBase64LineInputBytes = 768;
constexpr size_t kBase64LineChars = 1024;

// The 6-bit value of a Base64 character, -1 for a character outside the alphabet.
int Base64CharValue(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

}  // namespace

void Base64Encode(const QNMemBuffer<char>& buffer, CLunexString& out) {
  out.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.GetData());
  const size_t length = buffer.GetLength();
  if (bytes == nullptr || length == 0) return;
  const SCryptoLibrary* crypto = CryptoLibrary();
  if (crypto == nullptr) return;
  const size_t fullLines = length / kBase64LineInputBytes;
  out.reserve((length + 2) / 3 * 4 + fullLines);
  unsigned char line[kBase64LineChars + 1];
  for (size_t offset = 0; offset < length; offset += kBase64LineInputBytes) {
    const size_t count = length - offset < kBase64LineInputBytes ? length - offset : kBase64LineInputBytes;
    const int written = crypto->EncodeBlock(line, bytes + offset, static_cast<int>(count));
    out.append(reinterpret_cast<const char*>(line), static_cast<size_t>(written));
    if (count == kBase64LineInputBytes) out += '\n';
  }
}

bool Base64Decode(const CLunexString& text, QNMemBuffer<char>& buffer) {
  // Every four characters give at most three bytes; the skipped ones only make this generous.
  const size_t capacity = text.size() / 4 * 3 + 3;
  if (capacity > UINT32_MAX - 64 || buffer.Alloc(static_cast<uint32_t>(capacity)) == nullptr) {
    buffer.Free(0);
    return false;
  }
  char* out = buffer.GetData();
  uint32_t length = 0;
  uint32_t group = 0;
  int groupChars = 0;
  for (const char ch : text) {
    if (ch == '=') break;
    const int value = Base64CharValue(ch);
    if (value < 0) continue;
    group = (group << 6) | static_cast<uint32_t>(value);
    if (++groupChars == 4) {
      out[length++] = static_cast<char>(group >> 16);
      out[length++] = static_cast<char>(group >> 8);
      out[length++] = static_cast<char>(group);
      group = 0;
      groupChars = 0;
    }
  }
  if (groupChars == 2) {
    out[length++] = static_cast<char>(group >> 4);
  } else if (groupChars == 3) {
    out[length++] = static_cast<char>(group >> 10);
    out[length++] = static_cast<char>(group >> 2);
  }
  buffer.SetLength(length);
  return true;
}

void EscapeHtmlEntities(CLunexString& text) {
  text.Replace("&", "&amp;");
  text.Replace("\"", "&amp;quot;");
  text.Replace("<", "&amp;lt;");
  text.Replace(">", "&amp;gt;");
  text.Replace("$", "&amp;#x24;");
  text.Replace("~", "&amp;#x7e;");
  RestoreGuiFormattingTags(text);
}
