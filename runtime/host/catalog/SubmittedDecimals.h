// SubmittedDecimals.h - the numbers a page posted, read back to the decimal point.
//
// A page in a language whose decimal sign is not the point shows its numbers with that sign, and
// its user types them so. The page transform leaves below the session the sign of the page it
// made (PANTRA.DECIMAL_SIGN) and the names of its fields that post a number (PANTRA.DECIMAL_FIELDS,
// each name after a "|"). Before the posted values reach the store, each value of such a field
// that is a number in that sign is written with the point instead, so that the store, the files
// and every reader of a page value keep the one form with the point. Other fields, and values that
// are no number in the page's sign (a number typed with the point, a word), pass as posted.
#pragma once

#include "foundation/text/CLunexString.h"
#include "foundation/web/FormDecoding.h"

// The number text with the point in place of the sign: an optional "+" or "-", digits with at
// most one sign among them (at least one digit), optionally an exponent ("e" or "E", an optional
// "+" or "-" and digits). False, the number untouched, for any other text.
[[nodiscard]] bool ReadDecimalText(const CLunexString& text, char sign, CLunexString& number);

// Rewrites the values of the session's number fields as described above. Nothing happens when the
// session's sign is absent, is the point or is more than one character.
void NormalizeSubmittedDecimals(CFormValueMap& values, const CLunexString& sessionPath);
