// GuiText.h - escaping of texts that catalogue operators hand to the GUI description.
//
// A translated or expanded catalogue text ends up in a GUI description that is read twice: once
// as XML, when the description is turned into HTML, and once by the browser. A text that must
// appear literally is therefore escaped twice, while a few formatting tags of the GUI (line
// breaks, sub- and superscript, bold, italics, headings, lists, comments) pass through as real
// markup. The markers "$" and "~" become character references, so that a later expansion pass
// over the generated text does not read them as placeholders.
#pragma once

#include "foundation/text/CLunexString.h"

// The modes of EscapeGuiText.
inline constexpr int kGuiTextEscapeXml = 0;
inline constexpr int kGuiTextEscapeScript = 1;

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
