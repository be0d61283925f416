// TextHelpers.h - small replace, trim, split and field helpers on the framework string.
//
// Free functions without state, used mostly by the text databases. Functions that take a
// `CString&` change the caller's string in place; the others return a new string. Indexes
// are clipped and a null text counts as empty; none of them raises on ordinary input.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/CString.h"

// Every occurrence of pattern replaced, left to right, the scan continuing after each inserted
// replacement (so a replacement that contains the pattern is not replaced again). Case-sensitive;
// an empty pattern changes nothing.
void ReplaceText(CString& text, const char* pattern, const char* replacement);
// Every occurrence of ch replaced by the replacement text.
void ReplaceCharByText(CString& text, char ch, const char* replacement);
// Every occurrence of pattern replaced by ch.
void ReplaceTextByChar(CString& text, const char* pattern, char ch);
// Each of the leading repetitions of ch replaced by the replacement text.
void ReplaceLeadingChar(CString& text, char ch, const char* replacement);
// Each of the trailing repetitions of ch replaced by the replacement text.
void ReplaceTrailingChar(CString& text, char ch, const char* replacement);
// Removes every trailing ";".
void TrimTrailingSemicolons(CString& text);
// Only when the text holds a "." or ",": removes trailing "0" characters, then a trailing "."
// or ",". "12.500" gives "12.5", "3.000" gives "3", "100" stays "100".
void StripTrailingZeros(CString& text);

// A text of n "0" characters; empty for n <= 0.
CString ZeroString(int n);
// A lower-case copy. ASCII letters are folded; the bytes of multi-byte UTF-8 sequences are
// never touched, so no character is split or corrupted.
CString LowerCopy(const CString& text);
// The index-th (from 0) ";"-separated field; empty when index is negative or beyond the last
// field.
CString GetSemicolonField(const CString& text, int index);
// Clears the array, then appends every piece that ends at a separator (empty pieces included)
// and the piece after the last separator only when it is not empty. "a;;b;" gives "a", "", "b";
// an empty text gives an empty array.
void SplitToArray(std::vector<CString>& array, const CString& text, char separator);
// UTF-16 to the program's multibyte text (UTF-8). A null text gives an empty string; an unpaired
// surrogate becomes U+FFFD. The pointer form stops at the first 0; the string form converts
// every unit.
CString WideToMultibyte(const char16_t* wide);
CString WideToMultibyte(const std::u16string& wide);
// A one-character string.
CString CharToCString(char ch);
