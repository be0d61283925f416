// Multipart.h - the parser of multipart form bodies (file uploads and browser forms).
//
// The body's first line is its boundary line; a part ends at the next "\r\n" followed by that
// line. A part's header ends at its blank line ("\r\n\r\n"), its value runs from there to the next
// delimiter. Values are kept byte for byte (NUL bytes and all), so an uploaded file arrives whole.
// The parser only ever looks inside the body: a delimiter, a header end or a quote it needs and
// does not find inside the current part makes that part count as malformed instead of being
// looked for further on.
#pragma once

#include "foundation/text/CLunexString.h"
#include "foundation/web/FormDecoding.h"

// Parses a multipart body into the map (inserts keep an existing entry).
//  1. The body must be at least two bytes long, start with "--" and hold "\r\n"; otherwise
//     nothing is parsed and the result is false. Its first line is the boundary line.
//  2. After each delimiter a "-" marks the closing delimiter and ends the parsing; otherwise "\r\n"
//     must follow, else that occurrence is no delimiter and the search goes on behind it.
//  3. Of the part's header lines: one starting with "Content-Disposition:" (letters compared
//     ignoring case) gives the field name, the text between `name="` (not preceded by a letter, so
//     `filename="` does not count) and the next double quote, and the file name between
//     `filename="` and the next double quote; one starting with "Content-Encoding:" (ignoring
//     case) gives the encoding, the rest of the line without leading blanks.
//  4. A part with a field name adds the name with its value, the name followed by "__filename"
//     with the file name when one was given, the name followed by "__encoding" with the encoding
//     when a Content-Encoding line was present.
// A part without a blank line before its end is skipped. A last part that no delimiter closes adds
// its name with an empty value. The result is true when the body ended with its closing delimiter
// within the limits of FormDecoding.h; false, with a line in the process log, when the body is
// too large (nothing is parsed), when it would add more than kMaxFormFields entries (what came
// before stays), when it is not multipart, or when it ends before its closing delimiter.
[[nodiscard]] bool ParseMultipartForm(const CLunexString& body, CFormValueMap& values);
