// Unicode.h - the one UTF-8 / UTF-16 codec every layer converts texts with.
//
// Decoding is strict: overlong forms, encoded surrogates, code points above U+10FFFF and
// sequences cut off by the end are not UTF-8. The whole-text conversions put U+FFFD in place of
// each byte or unpaired surrogate that does not decode, so they never fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t kUnicodeReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// The code point of a high and a low surrogate.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends the code point (at most U+10FFFF) as one to four UTF-8 bytes. A surrogate is written
// in the three-byte form like any other code point below U+10000.
void AppendCodePointUtf8(std::string& out, char32_t code);
// Appends the code point as one UTF-16 unit, or as a surrogate pair above U+FFFF.
void AppendCodePointUtf16(std::u16string& out, char32_t code);
// Decodes the UTF-8 sequence at pos into code and moves pos past it. False, with pos and code
// unchanged, when the bytes at pos are not valid UTF-8.
[[nodiscard]] bool DecodeUtf8CodePoint(std::string_view text, size_t& pos, char32_t& code);
// Decodes the code point at pos and moves pos past it; a byte that starts no valid sequence gives
// U+FFFD and moves pos by that one byte.
char32_t DecodeUtf8CodePointOrReplacement(std::string_view text, size_t& pos);

// The upper- and lower-case form of a code point by the character tables of the C.UTF-8 locale,
// without touching the process locale; the code point itself when the system lacks the tables.
// The tables are loaded at the first use and freed when the program or the library holding this
// copy of the layer is unloaded.
char32_t UnicodeUpperCase(char32_t code);
char32_t UnicodeLowerCase(char32_t code);

// Whether every byte or unit is below 0x80: such a text has one unit per character in both forms.
bool IsAsciiText(std::string_view text);
bool IsAsciiText(std::u16string_view text);

// UTF-8 to and from UTF-16. Invalid UTF-8 bytes become U+FFFD one for one; unpaired surrogates
// likewise.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The unchecked conversions of texts that must read back as the scripts' host platform wrote
// them; neither ever puts U+FFFD in.
// Each sequence is read by its lead byte alone: below 0x80 one byte, below 0xE0 two, from 0xF0
// four (written as a surrogate pair), else three; the bytes that follow are taken as they are
// (of the second byte of a two-byte sequence the low seven bits), and a sequence cut off by the
// end reads zero bits for what is missing.
std::u16string Utf8ToUtf16Unchecked(std::string_view text);
// A surrogate unit takes the unit after it as its low half, whatever that unit is, and one at
// the end is written in the three-byte form.
std::string Utf16ToUtf8Unchecked(std::u16string_view text);
