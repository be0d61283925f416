// FormDecoding.h - decoding of URL-encoded texts and of submitted form bodies into name/value maps.
//
// The web front end hands every submitted body to ParseFormData (a browser form, URL-encoded or
// multipart) or to ParseUrlEncodedForm (the pages' own posts, whose names and values travel as
// hexadecimal pairs). A browser writes a blank in a form field as "+" only where it sends the
// form as application/x-www-form-urlencoded (a POST body of that type, or the query of a form
// sent by GET); there the caller asks ParseFormData to read "+" as a blank, everywhere else a
// "+" is data. Names and values are bytes; nothing here interprets them, so a value is
// only ever data for the caller. A map insert keeps an existing entry: the first occurrence of a
// name wins, except for the "[]" array elements and their counters, which are assigned.
//
// Bodies come from the network, so every parser is bounded (kMaxFormBodySize, kMaxFormFields) and
// reads only inside the body it was given. A body over a limit is refused and logged; the parsers
// then answer false, as they do for a malformed body. The single-text decoders never fail.
#pragma once

#include <cstddef>
#include <map>

#include "foundation/FoundationLimits.h"
#include "foundation/text/CLunexString.h"

// The submitted values of one request: name to value.
using CFormValueMap = std::map<CLunexString, CLunexString>;

// "%" and two hexadecimal digits (either case) give that byte; with plusIsBlank "+" gives a blank,
// otherwise it stays "+"; every other byte, a "%" not followed by two hexadecimal digits included,
// is copied. A "%" with fewer than two bytes after it ends the decoding there, unless
// keepCutEscape is set: then it and the byte after it are copied as they are.
CLunexString UrlDecode(const CLunexString& text, bool plusIsBlank, bool keepCutEscape = false);

// Clears both outputs, then decodes the piece left to right: bytes go to the name until the first
// "=", the rest to the value. "%" and two hexadecimal digits give that byte (a decoded "=" does not
// switch to the value); with plusIsBlank "+" gives a blank, otherwise it stays "+"; a "%" with
// fewer than two bytes after it ends the decoding.
void DecodePercentPair(const CLunexString& piece, CLunexString& name, CLunexString& value,
                       bool plusIsBlank = false);

// Clears both outputs, then reads the piece as hexadecimal pairs, two characters giving one byte:
// into the name until a "=" in place of a pair, then into the value. A single character left at
// the end, or a pair that is not two hexadecimal digits, ends the decoding there.
void DecodeHexPair(const CLunexString& piece, CLunexString& name, CLunexString& value);

// The pages' posts: the body cut at every "&", each piece decoded with DecodeHexPair. A name
// ending in "[]" is an element of the array named by the rest (the base): the first element is
// stored as base "[0]" with the counter base "_COUNT" set to "0", each later one under the next
// index, the counter then holding that index ("2" after three elements). Any other name is
// inserted with its value; an empty piece names nothing and is passed over. False, with a line in
// the process log, when the body is larger than kMaxFormBodySize (nothing is parsed), when it holds
// more than kMaxFormFields pieces (what came before stays), or when an array's counter holds no
// index below kMaxFormFields (a submitted "_COUNT" entry, say); that element is then dropped.
[[nodiscard]] bool ParseUrlEncodedForm(const CLunexString& body, CFormValueMap& values);

// A browser form body. A body of at least three bytes that starts with "--" and either holds no
// "=" or holds its first "=" before its first "\r\n\r\n" is multipart (ParseMultipartForm).
// Any other body is cut at each "&" that is not followed by "#" (so a numeric character reference
// stays inside its value) and each piece is decoded with DecodePercentPair, plusIsBlank passed on,
// and inserted (empty pieces are passed over); a multipart body keeps its "+" whatever the flag.
// False, logged, for a body larger than kMaxFormBodySize (nothing is parsed), for more than
// kMaxFormFields pieces (what came before stays), or when the multipart parser fails.
[[nodiscard]] bool ParseFormData(const CLunexString& body, CFormValueMap& values, bool plusIsBlank = false);

// True when a "Content-Type" value names application/x-www-form-urlencoded: the media type before
// any ";" parameter, blanks and tabs around it ignored, compared without regard to case.
bool IsFormUrlEncodedType(const CLunexString& contentType);
