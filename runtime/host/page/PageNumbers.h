// PageNumbers.h - the numbers a page shows in its language's decimal sign: where a text's leading
// number has its decimal sign, and the text with that sign swapped. The transform's table cells
// and the built-ins numbershape and selectoptions follow these rules.
#pragma once

#include "foundation/text/CLunexString.h"

namespace irr::io {

// Where the number that the text's first limit characters hold has its decimal sign: its index,
// -1 for a number without one, -2 for no number. A number has an optional "+" or "-", digits
// with at most one decimal sign among them (either "." or ",": the selection library writes some
// of its codes with a comma) and optionally an exponent ("e" or "E" after a digit, with a sign of
// its own, not the last character). A character outside ASCII is no number character, so byte
// and character positions agree wherever the answer depends on them.
int PageNumberShape(const CLunexString& text, int limit);

// The text with its leading number (alone, or followed by a blank and more: "0.75 m/s") in the
// decimal sign; any other text (a version "3.1.0", a type code, a name) stays as it is.
CLunexString PageNumberInSign(const CLunexString& text, const CLunexString& sign);

}  // namespace irr::io
