// StoreKeys.cpp - building dotted store keys and indexed keys.
#include "foundation/text/StoreKeys.h"

#include <charconv>

namespace {

// Number of bytes of the UTF-8 character that starts at text[pos]: the lead byte and the
// continuation bytes that actually follow it (a cut sequence ends early; a stray continuation
// byte or an invalid byte counts as one character).
int StoreKeyCharLength(const CString& text, int pos) {
  const unsigned char lead = static_cast<unsigned char>(text.GetAt(pos));
  int expected = 1;
  if (lead >= 0xC0 && lead < 0xE0) {
    expected = 2;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    expected = 3;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    expected = 4;
  }
  int length = 1;
  while (length < expected && pos + length < text.GetLength() &&
         (static_cast<unsigned char>(text.GetAt(pos + length)) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

CString JoinKey(const CString& a, const CString& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return a + "." + b;
}

void PrefixKey(const CString& key, CString& path) {
  if (key.IsEmpty()) return;
  if (path.IsEmpty()) {
    path = key;
    return;
  }
  path += '.';
  path += key;
}

CLunexString DotJoin(const CLunexString& a, const CLunexString& b) {
  CLunexString result;
  result.reserve(a.size() + 1 + b.size());
  result += a;
  result += '.';
  result += b;
  return result;
}

CLunexString DotJoin(const char* a, const CLunexString& b) { return DotJoin(CLunexString(a), b); }

CString DotJoin(const CString& a, const CLunexString& b) {
  CString result(a);
  result += '.';
  result += CString(b);
  return result;
}

CLunexString MakeIndexedKey(const CLunexString& key, const CLunexString& index) {
  CLunexString result(key);
  result += '[';
  result += index;
  result += ']';
  return result;
}

CLunexString MakeIndexedKey(const CLunexString& key, int index) {
  char digits[16];
  const auto converted = std::to_chars(digits, digits + sizeof digits, index);
  return MakeIndexedKey(key, CLunexString(digits, static_cast<size_t>(converted.ptr - digits)));
}

CString MakeCString(const char* text) { return CString(text); }

CString MakeEmptyCString() { return CString(); }

CString AppendChar(const CString& text, char ch) {
  CString result(text);
  result += ch;
  return result;
}

int CStringReplaceChar(CString& text, char oldChar, char newChar) {
  if (oldChar == newChar || text.IsEmpty()) return 0;
  int count = 0;
  for (int pos = 0; pos < text.GetLength();) {
    // Measured before the write: the new byte must not change where the next character starts.
    const int charLength = StoreKeyCharLength(text, pos);
    if (text.GetAt(pos) == oldChar) {
      text.SetAt(pos, newChar);
      ++count;
    }
    pos += charLength;
  }
  return count;
}
