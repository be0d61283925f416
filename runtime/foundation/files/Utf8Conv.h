// Utf8Conv.h - conversions between the byte forms of texts and UTF-16, and UTF-8 repair.
//
// Inside the program every file name, path and text is a CLunexString holding UTF-8, or 8-bit
// Latin-1 text where a caller has not converted. The repair below turns such mixed texts into
// valid UTF-8 before they cross into the system or into a page.
#pragma once

#include "foundation/text/CLunexString.h"

// Repairs a text of uncertain encoding in place. Bytes below 0x80 and the byte sequences taken as
// UTF-8 stay as they are: a lead byte 110xxxxx followed by a continuation byte (10xxxxxx), or any
// byte from 0x80 followed by two continuation bytes (the lead byte is not checked, and a four-byte
// sequence passes as three bytes plus a byte judged on its own). Every other byte from 0x80 is
// taken as Latin-1 and written as its two-byte UTF-8 form. Returns true when the text was changed;
// a text without such bytes is left untouched and costs no allocation.
bool MakeValidUtf8(CLunexString& text);
