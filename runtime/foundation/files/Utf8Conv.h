// Utf8Conv.h - conversions between the byte forms of texts and UTF-16, and UTF-8 repair.
//
// Inside the program every file name, path and text is a CLunexString holding UTF-8, or 8-bit
// Latin-1 text where a caller has not converted. The repair below turns such mixed texts into
// valid UTF-8 before they cross into the system or into a page. Wide text is UTF-16 in char16_t
// units. Where the desktop platform fell back to the "system code page", Latin-1 stands in for it.
//
// The coders follow the byte rules the program's files and pages were written with, not strict
// UTF-8: they know sequences of one to three bytes only, and the wide-to-UTF-8 direction writes
// each UTF-16 unit on its own (surrogates included). Utf8ToWideString reads those texts back
// exactly. Utf8OrAnsiToWideAlloc is the one strict decoder.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "foundation/text/CLunexString.h"

// Repairs a text of uncertain encoding in place. Bytes below 0x80 and the byte sequences taken as
// UTF-8 stay as they are: a lead byte 110xxxxx followed by a continuation byte (10xxxxxx), or any
// byte from 0x80 followed by two continuation bytes (the lead byte is not checked, and a four-byte
// sequence passes as three bytes plus a byte judged on its own). Every other byte from 0x80 is
// taken as Latin-1 and written as its two-byte UTF-8 form. Returns true when the text was changed;
// a text without such bytes is left untouched and costs no allocation.
bool MakeValidUtf8(CLunexString& text);

// Every byte up to the first NUL: below 0x80 as it is, from 0x80 as its two-byte UTF-8 form.
void Latin1ToUtf8(const CLunexString& text, CLunexString& out);

// Decodes sequences of one byte (below 0x80), two bytes (a lead 110xxxxx plus any byte) and three
// bytes (a lead 1110xxxx plus two bytes, the last a continuation byte) and stores the low 8 bits
// of each character. Any other lead byte, a sequence cut off by the end, or a bad third byte make
// the text malformed: out is then the input unchanged and the result true. Otherwise the result
// is false exactly when a character above 0xFF occurred (out then holds the low bits of each).
// An empty text gives an empty out and true.
bool Utf8ToLatin1(const CLunexString& text, CLunexString& out);

// In place: bytes below 0x80 pass unchanged (backslashes and braces included); each sequence from
// a byte 0x80 on (a lead 110xxxxx takes one more byte, every other byte two, without checks; a
// sequence cut off by the end takes what is there) becomes "\u<n>'" with the character as a signed
// 16-bit number, so U+00E4 gives "\u228'" and U+FFFD "\u-3'".
void Utf8ToRtf(CLunexString& text);

// Decodes one-, two- and three-byte sequences without checks (a lead 110xxxxx takes one more byte,
// every other byte from 0x80 two more), up to the first NUL or the end; a sequence cut off there
// is dropped. Returns the number of UTF-16 units in out.
int Utf8ToWideString(const CLunexString& text, std::u16string& out);

// Up to count units or the first NUL: below 0x80 one byte, up to 0x7FF two bytes, every other unit
// (surrogates too, each on its own) three bytes. A null text or a count of 0 or less gives an
// empty out.
void WideToUtf8String(const char16_t* text, int count, CLunexString& out);
// The same for a NUL-terminated text (null gives an empty out).
void WideToUtf8String(const char16_t* text, CLunexString& out);

// A newly allocated NUL-terminated UTF-16 copy of the text: decoded as strict UTF-8 (overlong
// forms, surrogates, values above U+10FFFF and broken sequences rejected; four-byte sequences give
// surrogate pairs); when that fails, every byte taken as Latin-1. Null gives null.
std::unique_ptr<char16_t[]> Utf8OrAnsiToWideAlloc(const char* text);

// Two lower-case hexadecimal digits per byte. A negative length or null bytes give an empty out.
void BytesToHex(int length, const unsigned char* bytes, CLunexString& out);

// Reads two hexadecimal digits (either case) at a time while two characters remain; a single
// last character is ignored. buffer receives a new block of half the text's length plus one
// bytes holding the bytes read and a NUL after them; length their count. The reading stops at
// the first pair that is not two hexadecimal digits, and the result is then false.
[[nodiscard]] bool HexToBytes(const CLunexString& text, std::unique_ptr<unsigned char[]>& buffer,
                              int& length);

// A text held as UTF-8 and as UTF-16. Either form may be missing; it is made from the other on
// first request, so a path given in one form crosses into the other only when it has to.
class CUtf8Conv {
public:
  CUtf8Conv() = default;
  // With repair set, MakeValidUtf8 is applied first.
  CUtf8Conv(const CLunexString& utf8, bool repair);
  // A null text gives an empty text.
  explicit CUtf8Conv(const char16_t* wide);
  explicit CUtf8Conv(const std::u16string& wide);
  CUtf8Conv(const CUtf8Conv&) = default;
  CUtf8Conv& operator=(const CUtf8Conv&) = default;
  virtual ~CUtf8Conv();

  const CLunexString& GetUtf8() const;
  const std::u16string& GetWide() const;

protected:
  // Replace the text; the other form is made again when asked for.
  void SetUtf8(const CLunexString& utf8, bool repair);
  void SetWide(const std::u16string& wide);

private:
  mutable CLunexString m_utf8;
  mutable std::u16string m_wide;
  mutable bool m_hasUtf8 = true;
  mutable bool m_hasWide = true;
};
