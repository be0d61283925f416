// GlobalConversions.h - the global conversion functions of scripts (Number, String, parseInt,
// isNaN, the URI functions ...) and the number conversion they share.
//
// The functions register themselves as built-ins during static initialisation; their names keep
// their case. A conversion that fails gives NaN in ecma mode and the integer 0 otherwise.
#pragma once

namespace QNB {

class OBVal;

// The number conversion of Number and parseFloat (integerFlag off) and of parseInt with one
// argument (on): null 0; booleans and integers their integer; a double as it is (with the flag
// truncated toward zero), an integer when integral within 32 bits; undefined NaN; any other
// value its text read as a number (a number prefix, hexadecimal after a digit and x, no comma),
// truncated with the flag (out of the 32-bit range: -2147483648), NaN when nothing reads.
void ConvertToNumber(const OBVal& value, bool integerFlag, OBVal& result);

// The number of conversion functions registered here; referenced so that a static link keeps
// them.
int LinkGlobalConversions();

}  // namespace QNB
