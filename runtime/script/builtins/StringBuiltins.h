// StringBuiltins.h - the text built-ins: lengths, substrings, searching, trimming, case,
// formatting, encodings, comparing, the script locale, regular expressions and translation.
#pragma once

namespace QNB {

// Registers the string built-ins (once, in the order of their table); the number registered.
int LinkStringBuiltins();

}  // namespace QNB
