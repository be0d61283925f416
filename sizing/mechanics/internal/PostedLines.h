// PostedLines.h - the reader of a data-line array a mechanics page posts back.
#pragma once

#include "foundation/text/CLunexString.h"

class MechanicsDataLines;

// The elements of the page's array (below its mechanics variables) into the lines of their ids:
// value and unit from the technical value at "ATTRIBUTE", its number from the text typed into
// the value field ("TYPED") when the page posted one, else the text at "TYPED" or at
// "ATTRIBUTE.VALUE"; without "ATTRIBUTE" but with "VALUE", the text at "ACTIVITY". With choices,
// an id holding "MID_CHOICE_" addresses the choice line without it and "ACTIVITY" is its
// selected index. At most as many elements are read as the array holds; a unit that is not
// offered for the line's value is ignored (logged). A typed text the line's limits refuse
// (MechanicsInputLimits.h) leaves the line as it was and sets refused; the first refusal's
// message becomes the page's. False, nothing read, when the page holds no count.
[[nodiscard]] bool ReadPostedLines(MechanicsDataLines& lines, const CLunexString& page, const char* arrayName,
                                   const char* countName, bool choices, bool& refused);
