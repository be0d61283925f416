// Utf8Conv.cpp - conversions between the byte forms of texts and UTF-16, and UTF-8 repair.
#include "foundation/files/Utf8Conv.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Work buffers of up to this many bytes live on the stack; larger ones come from the heap.
constexpr size_t kUtf8ConvStackBufferSize = 8192;

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence accepted as valid UTF-8 at pos (1 for a byte below 0x80), or 0 when
// the byte at pos is invalid.
size_t AcceptedUtf8SequenceLength(const unsigned char* text, size_t length, size_t pos) {
  unsigned char lead = text[pos];
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0 && pos + 1 < length && IsUtf8Continuation(text[pos + 1])) return 2;
  // A 110xxxxx lead gets here only when its next byte is missing or no continuation, so it fails
  // this test too. A stray continuation byte passes as a lead: 80 80 80 counts as one sequence.
  if (pos + 2 < length && IsUtf8Continuation(text[pos + 1]) && IsUtf8Continuation(text[pos + 2])) return 3;
  return 0;
}

// The unchecked decoding shared by Utf8ToRtf and Utf8ToWideString: a lead byte 110xxxxx takes one
// more byte, every other byte from 0x80 two more. Returns the bytes the sequence wants; the caller
// tells a sequence cut off at the end by comparing with what is left.
size_t UncheckedUtf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  return (lead & 0xE0) == 0xC0 ? 2 : 3;
}

// Needs at least one byte. Missing bytes count as zero bits, so a cut-off E2 82 gives 0x2000 |
// 0x80 = 0x2080. The result never exceeds 0xFFFF, so it fits one UTF-16 unit.
uint32_t DecodeUncheckedUtf8(const unsigned char* bytes, size_t available) {
  unsigned char lead = bytes[0];
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    return available >= 2 ? ((lead & 0x1Fu) << 6) | (bytes[1] & 0x3Fu) : (lead & 0x1Fu) << 6;
  }
  uint32_t code = (lead & 0x0Fu) << 12;
  if (available >= 2) code |= (bytes[1] & 0x3Fu) << 6;
  if (available >= 3) code |= bytes[2] & 0x3Fu;
  return code;
}

// Strict UTF-8 to UTF-16; false at the first sequence that is not valid UTF-8.
bool DecodeStrictUtf8(std::string_view text, std::u16string& out) {
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t code = 0;
    // The call moves pos past the sequence it read, which is what ends the loop. On failure out
    // keeps the characters decoded so far, and the caller has to clear them.
    if (!DecodeUtf8CodePoint(text, pos, code)) return false;
    AppendCodePointUtf16(out, code);
  }
  return true;
}

// The value 0 to 15, or -1 for any other character; callers must test the sign before combining
// digits.
int HexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

bool MakeValidUtf8(CLunexString& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();

  size_t pos = 0;
  size_t sequence = 0;
  while (pos < length && (sequence = AcceptedUtf8SequenceLength(bytes, length, pos)) != 0) pos += sequence;
  // Also the way out for an empty text. From here on at least one byte, the one at pos, is known
  // to need rewriting.
  if (pos == length) return false;

  // Each invalid byte becomes two bytes, so twice the length plus the terminator always suffices.
  const size_t bufferSize = 2 * length + 1;
  char stackBuffer[kUtf8ConvStackBufferSize];
  std::unique_ptr<char[]> heapBuffer;
  char* out = stackBuffer;
  if (bufferSize > kUtf8ConvStackBufferSize) {
    heapBuffer.reset(new char[bufferSize]);
    out = heapBuffer.get();
  }

  // The first loop has already accepted everything before pos, so that part is copied in one go
  // and the scan resumes at the invalid byte.
  std::memcpy(out, bytes, pos);
  size_t outLength = pos;
  while (pos < length) {
    sequence = AcceptedUtf8SequenceLength(bytes, length, pos);
    if (sequence != 0) {
      std::memcpy(out + outLength, bytes + pos, sequence);
      outLength += sequence;
      pos += sequence;
      continue;
    }
    // Only this one byte is consumed, and the next is judged afresh. Example: a lone E4 gives C0 |
    // 3 = C3 and 80 | 24 = A4, the UTF-8 form of U+00E4.
    unsigned char latin1 = bytes[pos++];
    out[outLength++] = static_cast<char>(0xC0 | (latin1 >> 6));
    out[outLength++] = static_cast<char>(0x80 | (latin1 & 0x3F));
  }
  out[outLength] = '\0';
  // bytes points into text's own storage, so text may be overwritten only now, after the last
  // read.
  text.assign(out, outLength);
  return true;
}

void Latin1ToUtf8(const CLunexString& text, CLunexString& out) {
  CLunexString converted;
  converted.reserve(text.size());
  for (char ch : text) {
    // Without the unsigned cast a char such as E4 could be negative and would turn into a huge
    // code point.
    auto byte = static_cast<unsigned char>(ch);
    if (byte == 0) break;
    AppendCodePointUtf8(converted, byte);
  }
  // The result is built apart and moved in last, so text and out may be the same object.
  out = std::move(converted);
}

bool Utf8ToLatin1(const CLunexString& text, CLunexString& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  CLunexString converted;
  converted.reserve(length);
  bool allLatin1 = true;
  size_t pos = 0;
  while (pos < length) {
    unsigned char lead = bytes[pos];
    uint32_t code = 0;
    if (lead < 0x80) {
      code = lead;
      pos += 1;
    } else if ((lead & 0xE0) == 0xC0 && pos + 1 < length) {
      // The second byte is masked but not checked, so C3 41 decodes to 0xC1 instead of counting as
      // malformed.
      code = ((lead & 0x1Fu) << 6) | (bytes[pos + 1] & 0x3Fu);
      pos += 2;
    } else if ((lead & 0xF0) == 0xE0 && pos + 2 < length && IsUtf8Continuation(bytes[pos + 2])) {
      code = ((lead & 0x0Fu) << 12) | ((bytes[pos + 1] & 0x3Fu) << 6) | (bytes[pos + 2] & 0x3Fu);
      pos += 3;
    } else {
      out = text;  // malformed: the caller keeps the text as it came
      return true;
    }
    if (code > 0xFF) allLatin1 = false;
    // Decoding goes on after a character that does not fit: U+20AC is stored as AC, and only the
    // false result tells of the loss.
    converted += static_cast<char>(code & 0xFF);
  }
  out = std::move(converted);
  return allLatin1;
}

void Utf8ToRtf(CLunexString& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();
  size_t pos = 0;
  while (pos < length && bytes[pos] < 0x80) ++pos;
  // A pure ASCII text returns here without a copy being made.
  if (pos == length) return;

  CLunexString converted(text.data(), pos);
  while (pos < length) {
    unsigned char lead = bytes[pos];
    if (lead < 0x80) {
      converted += static_cast<char>(lead);
      ++pos;
      continue;
    }
    // Limits the step to what is left, so a sequence cut off at the end is still written as an
    // escape and pos stops exactly at length.
    size_t available = std::min(UncheckedUtf8SequenceLength(lead), length - pos);
    auto unit = static_cast<int16_t>(static_cast<uint16_t>(DecodeUncheckedUtf8(bytes + pos, available)));
    char escape[16];
    int written = std::snprintf(escape, sizeof escape, "\\u%d'", static_cast<int>(unit));
    converted.append(escape, static_cast<size_t>(written));
    pos += available;
  }
  text = std::move(converted);
}

int Utf8ToWideString(const CLunexString& text, std::u16string& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t length = std::strlen(text.c_str());  // up to the first NUL
  std::u16string converted;
  converted.reserve(length);
  size_t pos = 0;
  while (pos < length) {
    size_t wanted = UncheckedUtf8SequenceLength(bytes[pos]);
    // Unlike Utf8ToRtf, a cut-off sequence ends the decoding, so DecodeUncheckedUtf8 gets all the
    // bytes it wants here.
    if (wanted > length - pos) break;
    converted += static_cast<char16_t>(DecodeUncheckedUtf8(bytes + pos, wanted));
    pos += wanted;
  }
  out = std::move(converted);
  return static_cast<int>(out.size());
}

void WideToUtf8String(const char16_t* text, int count, CLunexString& out) {
  CLunexString converted;
  if (text != nullptr && count > 0) {
    converted.reserve(static_cast<size_t>(count));
    // The count is tested before the unit is read, so a buffer of exactly count units needs no
    // NUL.
    for (int i = 0; i < count && text[i] != 0; ++i) AppendCodePointUtf8(converted, text[i]);
  }
  out = std::move(converted);
}

void WideToUtf8String(const char16_t* text, CLunexString& out) {
  CLunexString converted;
  if (text != nullptr) {
    for (const char16_t* unit = text; *unit != 0; ++unit) AppendCodePointUtf8(converted, *unit);
  }
  out = std::move(converted);
}

std::unique_ptr<char16_t[]> Utf8OrAnsiToWideAlloc(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::u16string wide;
  wide.reserve(length);
  if (!DecodeStrictUtf8(std::string_view(text, length), wide)) {
    // Drops what the strict decoder appended before it failed; otherwise the valid start of the
    // text would appear twice.
    wide.clear();
    // One invalid sequence switches the whole text to Latin-1, so a valid C3 A4 elsewhere in it
    // becomes two characters, U+00C3 and U+00A4.
    for (size_t i = 0; i < length; ++i) wide += static_cast<char16_t>(bytes[i]);
  }
  auto copy = std::make_unique<char16_t[]>(wide.size() + 1);
  std::memcpy(copy.get(), wide.data(), wide.size() * sizeof(char16_t));
  copy[wide.size()] = 0;
  return copy;
}

void BytesToHex(int length, const unsigned char* bytes, CLunexString& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  CLunexString hex;
  if (bytes != nullptr && length > 0) {
    hex.reserve(2 * static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
      // High half first: the byte AF gives "a", then "f". The unsigned type keeps the index within
      // 0 to 15.
      hex += kDigits[bytes[i] >> 4];
      hex += kDigits[bytes[i] & 0x0F];
    }
  }
  out = std::move(hex);
}

bool HexToBytes(const CLunexString& text, std::unique_ptr<unsigned char[]>& buffer, int& length) {
  // One byte per pair plus the NUL: "abc" gives a capacity of 2, holding AB and the NUL.
  const size_t capacity = text.size() / 2 + 1;
  buffer = std::make_unique<unsigned char[]>(capacity);
  size_t count = 0;
  bool complete = true;
  // Written as pos + 1 < size because size - 1 would wrap around for an empty text.
  for (size_t pos = 0; pos + 1 < text.size(); pos += 2) {
    int high = HexDigitValue(text[pos]);
    int low = HexDigitValue(text[pos + 1]);
    if (high < 0 || low < 0) {
      complete = false;
      break;
    }
    buffer[count++] = static_cast<unsigned char>((high << 4) | low);
  }
  // count is at most half the text's size, so this index is always inside the block. After a bad
  // pair the bytes before it stay: "12zz" leaves the byte 12, length 1 and a false result.
  buffer[count] = 0;
  length = static_cast<int>(count);
  return complete;
}

// ---- CUtf8Conv ----

CUtf8Conv::CUtf8Conv(const CLunexString& utf8, bool repair) { SetUtf8(utf8, repair); }

CUtf8Conv::CUtf8Conv(const char16_t* wide) {
  // For null the member defaults stand: both forms are empty and both count as present, so neither
  // getter converts anything.
  if (wide != nullptr) SetWide(std::u16string(wide));
}

CUtf8Conv::CUtf8Conv(const std::u16string& wide) { SetWide(wide); }

CUtf8Conv::~CUtf8Conv() = default;

const CLunexString& CUtf8Conv::GetUtf8() const {
  // At least one form is present at any time, since each setter marks its own form before clearing
  // the other's flag. A missing UTF-8 form can therefore be made from m_wide.
  if (!m_hasUtf8) {
    // Goes through the NUL-terminated overload, so a wide text with a NUL inside gives only the
    // part before it.
    WideToUtf8String(m_wide.c_str(), m_utf8);
    m_hasUtf8 = true;
  }
  return m_utf8;
}

const std::u16string& CUtf8Conv::GetWide() const {
  // The first request writes the mutable members although the method is const, so threads sharing
  // one object must not rely on const alone.
  if (!m_hasWide) {
    Utf8ToWideString(m_utf8, m_wide);
    m_hasWide = true;
  }
  return m_wide;
}

void CUtf8Conv::SetUtf8(const CLunexString& utf8, bool repair) {
  m_utf8 = utf8;
  // Repairs the object's own copy; the caller's text stays as it was.
  if (repair) MakeValidUtf8(m_utf8);
  m_hasUtf8 = true;
  m_wide.clear();
  // Needed along with the clear: with the flag still set, GetWide would return the emptied text
  // instead of converting the new one.
  m_hasWide = false;
}

void CUtf8Conv::SetWide(const std::u16string& wide) {
  m_wide = wide;
  m_hasWide = true;
  m_utf8.clear();
  m_hasUtf8 = false;
}
