// RTFText.h - text operations on RTF documents that need no template: Unicode escapes, brace
// checks, the body of a document and the marked middle part of a template file.
//
// Documents are byte texts; the operations work on bytes and never interpret RTF beyond the
// markers and keywords they name.
#pragma once

#include "foundation/text/CLunexString.h"

// The text repaired as UTF-8 (MakeValidUtf8) with every character from U+0080 written as the
// RTF escape "\u<n>'", n being the UTF-16 code unit as a signed 16-bit number (U+00E4 gives
// "\u228'", U+8000 "\u-32768'"). A character beyond U+FFFF (a well-formed four-byte sequence)
// gives two escapes, one for each of its UTF-16 surrogates. ASCII bytes pass unchanged.
CLunexString Utf8ToRtfEscapes(const CLunexString& text);

// Rewrites each hexadecimal character escape "\'hh" as "\u<n>'" with the decimal value of the
// digits (0x80, the euro sign of the Windows code page, gives 8364). An escape without two
// hexadecimal digits stays. The scan stops at the first escape preceded by a backslash, or at
// one with fewer than two characters after it; the rest is copied unchanged.
void RtfCharCodesToUnicode(CLunexString& text);

// Counts the "{" and the "}" of the text. When the counts differ, logs
// "[RTFTemplate: syntax error: '<text>']", turns every brace into a blank and returns false.
[[nodiscard]] bool RtfCheckAndCorrectSyntax(CLunexString& text);

// The document without its frame, ready to be put inside another document: line breaks (CR LF)
// removed, the closing brace dropped, the header groups (fonts, colours, style sheet, headers,
// footers, list text) and everything before the first "\pard\plain" cut away.
CLunexString GetRtfBody(const CLunexString& document);

// Rewrites each "$*$" as "$*:$", the marker form of an unnamed row iterator.
void MarkRowIterators(CLunexString& document);

// What cutting a template file down to its marked middle part found.
enum class ERTFTemplateCut {
  Cut,            // the document is now the text between the marker groups
  NoStartMarker,  // no "$__start__$": the document stays whole
  NoGroupEnd,     // no "}" after the start marker: the document stays whole
  NoEndMarker,    // no "$__end__$": the document stays whole
  NoGroupStart,   // no "{" before the end marker: the document stays whole
};

// Keeps only the text strictly between the "}" that closes the group of "$__start__$" and the
// "{" that opens the group of "$__end__$" (empty when the end group opens before the start
// group closes). Any other result leaves the document as it was.
ERTFTemplateCut CutTemplateBody(CLunexString& document);
