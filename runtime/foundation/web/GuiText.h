// GuiText.h - escaping of texts for the GUI description, and the small name helpers of the pages.
//
// A translated or expanded catalogue text ends up in a GUI description that is read twice: once
// as XML, when the description is turned into HTML, and once by the browser. A text that must
// appear literally is therefore escaped twice, while a few formatting tags of the GUI (line
// breaks, sub- and superscript, bold, italics, headings, lists, comments) pass through as real
// markup. The markers "$" and "~" become character references, so that a later expansion pass
// over the generated text does not read them as placeholders. Every function changes the text in
// place.
#pragma once

#include <cstddef>

#include "foundation/text/CLunexString.h"

// The modes of EscapeGuiText.
inline constexpr int kGuiTextEscapeXml = 0;
inline constexpr int kGuiTextEscapeScript = 1;

// The screen-encoding switch, one for the process: while it is on, EscapeGuiTextDouble and
// EscapeXmlText first repair the text to valid UTF-8 (MakeValidUtf8). Set by the page builder
// when the catalogue's screen encoding is UTF-8; off until then.
void SetGuiTextUtf8Screen(bool on);
bool IsGuiTextUtf8Screen();

// Mode kGuiTextEscapeScript: EscapeJsText; any other mode: EscapeGuiTextDouble.
void EscapeGuiText(int mode, CLunexString& text);

// For the inside of a double-quoted JavaScript string literal: a backslash before every
// backslash and double quote, and before every line end (CR LF, a lone LF or a lone CR), so the
// text can neither end the literal early nor break it across lines.
void EscapeJsText(CLunexString& text);

// For a GUI-description attribute whose text becomes HTML text: "&amp;" is kept, every other "&"
// becomes "&amp;"; the double quote, "<", ">", "$" and "~" are escaped twice ("<" becomes
// "&amp;lt;"); then the formatting tags br, sub, sup, b, h1 to h6, i, ul, ol, li (opening and
// closing) are turned back into "&lt;tag&gt;", and comment brackets into "<!--" and "-->".
void EscapeGuiTextDouble(CLunexString& text);

// For a GUI-description attribute shown as it is: "&amp;" is kept, every other "&" becomes
// "&amp;"; the double quote, "<", ">", "$" and "~" become "&quot;", "&lt;", "&gt;", "&#x24;" and
// "&#x7e;"; then "&lt;br&gt;" becomes "<br>".
void EscapeXmlText(CLunexString& text);

// Undoes the marker escapes of EscapeGuiTextDouble: "&amp;#x24;" becomes "$", "&amp;#x7e;" "~".
void UnescapeMarkers(CLunexString& text);

// After a text was escaped twice, turns the escaped formatting tags of EscapeGuiTextDouble back
// into singly escaped ones and the escaped comment brackets into "<!--" and "-->".
void RestoreGuiFormattingTags(CLunexString& text);

// "=" becomes "&amp;equal;", so a display text cannot split an item of an item list.
void EscapeEqualSign(CLunexString& text);

// A file path made usable in a url: a blank becomes "%20", and each of the letters ä, ö, ü, Ä,
// Ö, Ü, ß, à, á, â, è, é and ç (UTF-8) "%" and its upper-case Latin-1 code ("ä": "%E4").
void UrlEncodeLatin1(CLunexString& text);

// A text made usable as a file name or element id: backslash, "/" and ":" become "_", blanks and
// points are removed, and ä, Ä, ö, Ö, ü, Ü, è, é, ç (UTF-8) become "ae", "AE", "oe", "OE", "ue",
// "UE", "egrave", "eegue" and "ccedil".
void MakeFileNameSafe(CLunexString& text);

// True when both texts hold the same bytes (the comparison callback of the table builders).
bool EqualsText(const CLunexString& text, const CLunexString& other);

// Cuts the text to the length, or pads it with zero bytes up to it.
void ResizeText(CLunexString& text, size_t length);

// Inserts the piece before the byte at position; a position beyond the end throws
// std::out_of_range (the string's range error).
void InsertText(CLunexString& text, size_t position, const CLunexString& piece);
