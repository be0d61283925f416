// TextEncodings.h - Base64 and the HTML escaping of texts for the GUI pages.
//
// Base64 carries binary data (pictures, files) through the pages and the script built-ins;
// EscapeHtmlEntities makes a text safe for an XML text node of a page while letting a small set of
// formatting tags through. Neither reads or writes outside the given text or buffer.
#pragma once

#include "foundation/text/CLunexString.h"
#include "foundation/text/QNMemBuffer.h"

// RFC 4648 Base64 of the buffer's bytes (alphabet A-Z, a-z, 0-9, "+", "/", "=" padding) into out.
// A line feed follows every 1,024 characters, so a line carries 768 input bytes and an input of
// exactly 768 bytes ends with a line feed. An empty buffer gives an empty text.
void Base64Encode(const QNMemBuffer<char>& buffer, CLunexString& out);

// Decodes Base64 into the buffer: characters other than letters, digits, "+" and "/" are skipped
// (line breaks, blanks), the decoding stops at the first "=", and a final group of n characters (2
// or 3) gives n - 1 bytes (a single one gives none). False, with the buffer empty, only when the
// buffer cannot be allocated.
[[nodiscard]] bool Base64Decode(const CLunexString& text, QNMemBuffer<char>& buffer);

// Escapes the text for an XML text node that is unescaped once on its way to the page. In this
// order "&" becomes "&amp;", the double quote "&amp;quot;", "<" "&amp;lt;", ">" "&amp;gt;", "$"
// "&amp;#x24;" and "~" "&amp;#x7e;" (so once unescaped they still show as the characters and can
// start neither a tag nor a placeholder); then the allowed mark-up comes back single-escaped
// ("&amp;lt;br&amp;gt;" becomes "&lt;br&gt;"): br, sub, sup, b, h1 to h6, i, ul, ol, li and their
// closing tags, and "&amp;lt;!--" and "--&amp;gt;" become "<!--" and "-->".
// "<br>$" gives "&lt;br&gt;&amp;#x24;".
void EscapeHtmlEntities(CLunexString& text);
