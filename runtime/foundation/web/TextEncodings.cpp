// TextEncodings.cpp - Base64, the lenient decoder, and HTML escaping.
#include "foundation/web/TextEncodings.h"

#include <cstddef>
#include <cstdint>

#include "foundation/web/GuiText.h"

namespace {

// One output line: 768 input bytes give exactly 1,024 characters, after which the line feed is
// due.
constexpr size_t kBase64LineInputBytes = 768;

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
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.GetData());
  const size_t length = buffer.GetLength();
  if (bytes == nullptr || length == 0) return;
  out.reserve((length + 2) / 3 * 4 + length / kBase64LineInputBytes);
  for (size_t offset = 0; offset < length; offset += 3) {
    const size_t count = length - offset < 3 ? length - offset : 3;
    const uint32_t group = uint32_t{bytes[offset]} << 16 |
                           (count > 1 ? uint32_t{bytes[offset + 1]} << 8 : 0) |
                           (count > 2 ? uint32_t{bytes[offset + 2]} : 0);
    out += kAlphabet[group >> 18 & 0x3F];
    out += kAlphabet[group >> 12 & 0x3F];
    out += count > 1 ? kAlphabet[group >> 6 & 0x3F] : '=';
    out += count > 2 ? kAlphabet[group & 0x3F] : '=';
    // A line is full after 768 input bytes, a multiple of three, so it ends on a group.
    if ((offset + count) % kBase64LineInputBytes == 0) out += '\n';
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
