// CodeCellText.h - the codes that let a text-database cell hold line ends, tabs, blanks and ";".
//
// A row of a text database is one line of ";"-separated fields, so a cell cannot hold a line end
// or a ";" as it is, and blanks or tabs at its edges would be lost to trimming. Such characters
// are written as two-character codes. Decoding knows every code, in upper or lower case; encoding
// writes only the codes it needs. The coding is not a strict round trip for texts that already
// contain a code: decoding turns any backslash followed by n, r or t into a control character.
#pragma once

#include "platform/framework/CString.h"

// Changes the text in place. Decoding replaces each code by its character, in this order and
// each code first as written, then in lower case: "\N" line feed, "\R" carriage return, "\T" tab,
// "@T" tab, "@L" blank, "@K" ",", "@P" ".", "@G" "#", "@D" ":", "@S" ";", "@@" "@". Encoding, in
// this order: line feeds become "\N", carriage returns "\R", each leading and each trailing blank
// "@L", each leading and each trailing tab "\T", each ";" "@S".
void CodeCellText(CString& text, bool decode);
