// Automation.cpp - class-id texts and COM strings.
#include "platform/automation/Automation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A BSTR block: the 32-bit byte length, then the characters, then a NUL character. The BSTR
// points just past the length.
constexpr size_t kBstrHeaderBytes = sizeof(uint32_t);

// Steps back over the length field to the start of the block. The pointer must be one that
// SysAllocStringLen returned, and callers rule out null first.
uint32_t* BstrHeader(const char16_t* text) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(text) - kBstrHeaderBytes);
}

}  // namespace

std::string GuidToText(const GUID& id) {
  // The text takes 38 characters and a NUL, 39 of the 40 bytes.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(id.Data1), static_cast<unsigned>(id.Data2),
                static_cast<unsigned>(id.Data3), id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return buffer;
}

// ---- COM strings ----

BSTR SysAllocString(const char16_t* text) {
  if (text == nullptr) return SysAllocStringLen(nullptr, 0);
  return SysAllocStringLen(text, static_cast<uint32_t>(std::char_traits<char16_t>::length(text)));
}

BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  // Up to this limit the doubled length still fits the 32-bit header: 0x3FFFFFF0 characters are
  // 0x7FFFFFE0 bytes.
  if (length > kMaxBstrLength) return nullptr;
  // For 3 characters this is 4 + (3 + 1) * 2 = 12 bytes, while the header stores 6: neither itself
  // nor the NUL is counted.
  size_t bytes = kBstrHeaderBytes + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
  void* block = std::malloc(bytes);
  if (block == nullptr) return nullptr;
  auto* header = static_cast<uint32_t*>(block);
  *header = length * static_cast<uint32_t>(sizeof(char16_t));
  auto* characters = reinterpret_cast<char16_t*>(static_cast<unsigned char*>(block) + kBstrHeaderBytes);
  if (text != nullptr) {
    std::memcpy(characters, text, length * sizeof(char16_t));
  } else {
    std::memset(characters, 0, length * sizeof(char16_t));
  }
  characters[length] = u'\0';
  return characters;
}

void SysFreeString(BSTR text) {
  // malloc returned the header's address, not that of the characters, so free must get the header.
  if (text != nullptr) std::free(BstrHeader(text));
}

bool SysReAllocStringLen(BSTR* text, const char16_t* characters, uint32_t length) {
  if (text == nullptr) return false;
  // The new text may be part of the old one, so copy before freeing.
  BSTR replacement = SysAllocStringLen(characters, length);
  if (replacement == nullptr) return false;
  SysFreeString(*text);
  *text = replacement;
  return true;
}

uint32_t SysStringLen(const char16_t* text) {
  return text == nullptr ? 0 : *BstrHeader(text) / static_cast<uint32_t>(sizeof(char16_t));
}

uint32_t SysStringByteLen(const char16_t* text) { return text == nullptr ? 0 : *BstrHeader(text); }

std::u16string_view BstrView(const char16_t* text) {
  return text == nullptr ? std::u16string_view() : std::u16string_view(text, SysStringLen(text));
}

BSTR SysAllocStringFromUtf8(std::string_view text) {
  // An ASCII text, the common case, is widened straight into the new text.
  if (IsAsciiText(text)) {
    if (text.size() > kMaxBstrLength) return nullptr;
    // Each ASCII byte becomes exactly one character, so the byte count is the final length; the
    // zeroed characters are then overwritten.
    BSTR copy = SysAllocStringLen(nullptr, static_cast<uint32_t>(text.size()));
    if (copy != nullptr) std::copy(text.begin(), text.end(), copy);
    return copy;
  }
  // Here the length is known only after conversion, since a sequence of several bytes gives fewer
  // characters: the two bytes C3 A9 become one.
  std::u16string wide = Utf8ToUtf16(text);
  if (wide.size() > kMaxBstrLength) return nullptr;
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

std::string BstrToUtf8(const char16_t* text) { return Utf16ToUtf8(BstrView(text)); }

// ---- CBstr ----

CBstr::CBstr(std::u16string_view text)
    : m_text(text.size() <= kMaxBstrLength
                 ? SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()))
                 : nullptr) {}

CBstr CBstr::FromUtf8(std::string_view text) { return Adopt(SysAllocStringFromUtf8(text)); }

CBstr CBstr::Adopt(BSTR text) {
  CBstr result;
  result.m_text = text;
  return result;
}

// A null source stays null instead of becoming an empty BSTR. Passing the stored length keeps
// embedded NULs; if memory runs out, the copy is null.
CBstr::CBstr(const CBstr& other)
    : m_text(other.m_text != nullptr ? SysAllocStringLen(other.m_text, other.Length()) : nullptr) {}

CBstr::CBstr(CBstr&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }

// The parameter is already a copy or a moved value, so swapping is enough: its destructor frees
// the old text, and self-assignment does no harm.
CBstr& CBstr::operator=(CBstr other) noexcept {
  BSTR old = m_text;
  m_text = other.m_text;
  other.m_text = old;
  return *this;
}

CBstr::~CBstr() { SysFreeString(m_text); }

BSTR CBstr::Detach() {
  BSTR text = m_text;
  m_text = nullptr;
  return text;
}

BSTR* CBstr::Receive() {
  SysFreeString(m_text);
  // Without this, a callee that stores nothing would leave a freed pointer for the destructor to
  // free again.
  m_text = nullptr;
  return &m_text;
}
